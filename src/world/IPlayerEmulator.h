#pragma once

// Something installed on the player that holds controls down for it: the
// player calls EmulateInput once per tick, after reading its controls and
// applying its control locks.
class IPlayerEmulator
{
public:
    IPlayerEmulator() = default;
    virtual void EmulateInput() = 0;

protected:
    // Never deleted through the interface: the object's owner deletes it.
    ~IPlayerEmulator() = default;
};
