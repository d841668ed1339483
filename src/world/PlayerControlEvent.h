#pragma once

#include "world/IPlayerEmulator.h"
#include "world/RootEvent.h"

// "EmulateControl": holds one of the player's controls down. It installs
// itself as the player's emulator in its first n-1 updates and clears the
// player's emulator (whichever is installed) in its n-th, so the control
// reads as held in the first n-1 ticks.
class PlayerControlEvent : public RootEvent, public IPlayerEmulator
{
public:
    PlayerControlEvent();
    ~PlayerControlEvent() override;

    // A count of 0 or less completes the event at once.
    void SetCount(int n);
    int GetCount() const { return count; }
    void SetControl(const char* name);
    const char* GetControlName() const { return controlName; }
    void Execute() override;
    void EmulateInput() override;

private:
    int count;
    char* controlName;
};
