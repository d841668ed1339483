/*
 * Counts down once per Execute and completes the event when the count reaches zero or below.
 */
#include "world/WaitTicksEvent.h"

WaitTicksEvent::WaitTicksEvent() : count(0)
{
}

WaitTicksEvent::~WaitTicksEvent()
{
}

void WaitTicksEvent::SetCount(int n)
{
    count = n;
    completed = n <= 0;
}

void WaitTicksEvent::Execute()
{
    count--;
    if (count <= 0) completed = true;
}
