#pragma once

#include "world/RootEvent.h"

// "ControlLock" and "ControlUnlock": adds or removes one of the player's
// control locks in its one update.
class PlayerControlMod : public RootEvent
{
public:
    static constexpr int kNothing = 0;
    static constexpr int kAdd = 1;
    static constexpr int kRemove = 2;

    PlayerControlMod();
    ~PlayerControlMod() override;

    void SetAdd(const char* lockName);
    void SetRemove(const char* lockName);
    int GetMode() const { return mode; }
    const char* GetLockName() const { return lockName; }
    void Execute() override;

private:
    int mode;
    char* lockName;
};
