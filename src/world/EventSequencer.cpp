/*
 * Runs queued script events group by group. Each Update executes unfinished events up to the first
 * blocker that still has work pending before or at it. Once a blocker is reached with everything
 * up to it complete, the events through that blocker are dropped.
 */
#include "world/EventSequencer.h"

#include "core/NamedList.h"
#include "world/RootEvent.h"

EventSequencer::EventSequencer() : queue(new NamedList(true))
{
}

EventSequencer::~EventSequencer()
{
    delete queue;
}

void EventSequencer::PushEvent(const char* name, RootEvent* event)
{
    if (!name || !event) return;
    queue->PushBack(name, event, DeleteRootEvent);
}

void EventSequencer::Update()
{
    bool passed = false;
    bool allDone = true;
    // Nested iteration: an event's step may queue further events, which this
    // walk then reaches.
    for (void* data = queue->Begin(); data; data = queue->Next())
    {
        RootEvent* event = static_cast<RootEvent*>(data);
        if (!event->IsCompleted()) event->Execute();
        if (!event->IsCompleted()) allDone = false;
        if (event->IsBlocker())
        {
            if (!allDone)
            {
                queue->EndIteration();
                break;
            }
            passed = true;
        }
    }
    if (!passed) return;

    // Only the group of the first passed blocker is dropped per Update. A later group passed in
    // the same walk is popped on the next tick, and its completed events are not executed again.
    while (queue->GetCount() > 0)
    {
        bool blocker = static_cast<RootEvent*>(queue->GetFirst())->IsBlocker();
        queue->PopFront();
        if (blocker) break;
    }
}
