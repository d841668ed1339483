#pragma once

class NamedList;
class RootEvent;

// The queue of script events, run once per entity update. Events before the
// first blocker run side by side; passing a blocker deletes the events up to
// and including it. The queue is not tied to a map: only passing a blocker
// (or the sequencer's end) deletes events.
class EventSequencer
{
public:
    EventSequencer();
    ~EventSequencer();

    EventSequencer(const EventSequencer&) = delete;
    EventSequencer& operator=(const EventSequencer&) = delete;

    // Appends the event, owned; a NULL name or event does nothing.
    void PushEvent(const char* name, RootEvent* event);
    void Update();

    NamedList* GetQueue() const { return queue; }

private:
    NamedList* queue;
};
