#pragma once

class PlayerTarrow;

// Something installed on the player that holds controls down for it: the
// player calls EmulateInput once per tick, after reading its controls and
// applying its control locks.
class IPlayerEmulator
{
public:
    IPlayerEmulator() = default;
    // A copy is not installed anywhere.
    IPlayerEmulator(const IPlayerEmulator&) {}
    IPlayerEmulator& operator=(const IPlayerEmulator&) { return *this; }
    virtual void EmulateInput() = 0;

protected:
    // Never deleted through the interface: the object's owner deletes it.
    // One destroyed while installed (a goal post deleted by a map load while
    // it holds the player) takes itself off the player first, so the player
    // never calls a destroyed emulator.
    ~IPlayerEmulator();

private:
    friend class PlayerTarrow;
    // The player this is installed on; kept by PlayerTarrow::SetEmulator.
    PlayerTarrow* installedOn = nullptr;
};
