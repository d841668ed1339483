#pragma once

#include "world/RootEvent.h"

// "Timer": completes in its n-th update.
class WaitTicksEvent : public RootEvent
{
public:
    WaitTicksEvent();
    ~WaitTicksEvent() override;

    // A count of 0 or less completes the event at once.
    void SetCount(int n);
    int GetCount() const { return count; }
    void Execute() override;

private:
    int count;
};
