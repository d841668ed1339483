#pragma once

#include "world/RootEvent.h"

// "EmulateAnimation": forces one of the player's animation slots in its
// first n-1 updates and lets go in its n-th.
class PlayerEmulateAnimation : public RootEvent
{
public:
    PlayerEmulateAnimation();
    ~PlayerEmulateAnimation() override;

    // A count of 0 or less completes the event at once.
    void SetCount(int n);
    int GetCount() const { return count; }
    void SetAnimation(int index) { animation = index; }
    int GetAnimation() const { return animation; }
    void Execute() override;

private:
    int count;
    int animation;
};
