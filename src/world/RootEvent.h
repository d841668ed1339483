#pragma once

// A queued script event. Each update of the sequencer runs one step of every
// event it reaches until the event completes; a blocker holds back the events
// queued after it until it and everything before it have completed. A plain
// RootEvent completes on its first step: as a blocker it is the "Blocker"
// event of the scripts.
//
// Events are not RootObjects, yet a script holds one as its active object
// while it configures it. Every event therefore records itself as live while
// it exists, and tells the DataLibrary when it dies, so that neither the
// active object, its saved stack nor the pointer index keeps a freed event.
class RootEvent
{
public:
    RootEvent();
    virtual ~RootEvent();

    RootEvent(const RootEvent&) = delete;
    RootEvent& operator=(const RootEvent&) = delete;

    // One step; called only while the event is not completed.
    virtual void Execute();

    bool IsBlocker() const { return blocker; }
    bool IsCompleted() const { return completed; }
    void SetBlocker(bool on) { blocker = on; }

protected:
    bool blocker;
    bool completed;
};

// List deleter for queued events.
void DeleteRootEvent(void* data);

// The untyped pointer as a live event, else NULL. Script functions use it to
// recognise an event among the kinds of object that may be active.
RootEvent* AsLiveEvent(void* object);
