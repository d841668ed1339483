#include "core/NamedList.h"
#include "world/DialogueAction.h"
#include "world/EventSequencer.h"
#include "world/RootEvent.h"
#include "world/WaitTicksEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

// One of the queue's own event classes, logging each of its steps and its
// deletion around the class's own behaviour.
template <typename Base> class Logged : public Base
{
public:
    Logged(Log* target, const std::string& eventTag) : log(target), tag(eventTag) {}
    ~Logged() override { log->push_back("~" + tag); }
    void Execute() override
    {
        log->push_back(tag);
        Base::Execute();
    }
    Log* log;
    std::string tag;
};

// Completes on its n-th step (never when n is 0).
class CountingEvent : public Logged<RootEvent>
{
public:
    CountingEvent(Log* target, const std::string& eventTag, int steps, bool isBlocker)
        : Logged<RootEvent>(target, eventTag), stepsToComplete(steps)
    {
        SetBlocker(isBlocker);
    }
    void Execute() override
    {
        log->push_back(tag);
        if (stepsToComplete > 0 && ++steps >= stepsToComplete) completed = true;
    }
    int stepsToComplete;
    int steps = 0;
};

enum Kind
{
    COUNTING,  // n steps to complete, 0 never
    BLOCKER,   // the scripts' "Blocker"
    TIMER,     // "Timer" n
    UNTYPED,   // a "DialogueAction" never given its action
};

struct Queued
{
    Kind kind;
    const char* tag;
    int n;
};

RootEvent* Make(const Queued& q, Log* log)
{
    switch (q.kind)
    {
    case BLOCKER:
    {
        RootEvent* event = new Logged<RootEvent>(log, q.tag);
        event->SetBlocker(true);
        return event;
    }
    case TIMER:
    {
        WaitTicksEvent* event = new Logged<WaitTicksEvent>(log, q.tag);
        event->SetCount(q.n);
        return event;
    }
    case UNTYPED:
        return new Logged<DialogueAction>(log, q.tag);
    default:
        return new CountingEvent(log, q.tag, q.n, false);
    }
}

std::vector<std::string> QueueNames(EventSequencer& sequencer)
{
    std::vector<std::string> names;
    NamedList* queue = sequencer.GetQueue();
    for (int i = 0; i < queue->GetCount(); i++) names.push_back(queue->GetNameAt(i));
    return names;
}
}

TEST(EventSequencer, BlockersHoldBackWhatFollowsThem)
{
    struct Row
    {
        const char* what;
        std::vector<Queued> queue;
        std::vector<Log> updates;  // what each update logs, in order
        std::vector<std::string> left;
    };
    const Row rows[] = {
        // X runs first in the third update, in which the timer completes;
        // the timer and the blocker go at the end of that update.
        {"a timer before a blocker",
         {{TIMER, "T", 3}, {BLOCKER, "B", 0}, {COUNTING, "X", 0}},
         {{"T", "B"}, {"T"}, {"T", "X", "~T", "~B"}, {"X"}},
         {"X"}},
        // Without a blocker nothing is ever deleted: the completed timer
        // stays, skipped.
        {"no blocker at all",
         {{TIMER, "T", 3}, {COUNTING, "X", 0}},
         {{"T", "X"}, {"T", "X"}, {"T", "X"}, {"X"}, {"X"}},
         {"T", "X"}},
        // Both blockers pass in the first update, but only the first is
        // deleted in it.
        {"two blockers passed at once",
         {{BLOCKER, "B1", 0}, {TIMER, "T", 1}, {BLOCKER, "B2", 0}, {COUNTING, "Y", 0}},
         {{"B1", "T", "B2", "Y", "~B1"}, {"Y", "~T", "~B2"}, {"Y"}},
         {"Y"}},
        // Counts of 0 or less are complete before they run.
        {"timers of 0 and -5",
         {{TIMER, "T0", 0}, {TIMER, "T-5", -5}, {BLOCKER, "B", 0}, {COUNTING, "X", 0}},
         {{"B", "X", "~T0", "~T-5", "~B"}},
         {"X"}},
        {"a blocker that never completes",
         {{COUNTING, "X", 0}, {BLOCKER, "B", 0}, {BLOCKER, "B2", 0}, {COUNTING, "Y", 0}},
         {{"X", "B"}, {"X"}, {"X"}},
         {"X", "B", "B2", "Y"}},
        // A dialogue action that never gets its type stalls the queue at
        // the next blocker for good.
        {"an untyped dialogue action",
         {{UNTYPED, "D", 0}, {TIMER, "T", 2}, {BLOCKER, "B", 0}, {COUNTING, "X", 0}},
         {{"D", "T", "B"}, {"D", "T"}, {"D"}, {"D"}},
         {"D", "T", "B", "X"}},
    };
    for (const Row& row : rows)
    {
        Log log;
        {
            EventSequencer sequencer;
            for (const Queued& q : row.queue) sequencer.PushEvent(q.tag, Make(q, &log));
            for (size_t i = 0; i < row.updates.size(); i++)
            {
                log.clear();
                sequencer.Update();
                EXPECT_EQ(log, row.updates[i]) << row.what << ", update " << i + 1;
            }
            EXPECT_EQ(QueueNames(sequencer), row.left) << row.what;
            log.clear();
        }
        // What is left goes with the sequencer.
        EXPECT_EQ(log.size(), row.left.size()) << row.what;
    }
}

TEST(EventSequencer, NothingIsQueuedWithoutANameOrAnEvent)
{
    EventSequencer sequencer;
    RootEvent* event = new RootEvent();
    sequencer.PushEvent(nullptr, event);
    sequencer.PushEvent("a", nullptr);
    EXPECT_EQ(sequencer.GetQueue()->GetCount(), 0);
    delete event;

    // A plain event is a blocker that completes on its first step.
    RootEvent* blocker = new RootEvent();
    blocker->SetBlocker(true);
    sequencer.PushEvent("Blocker", blocker);
    sequencer.Update();
    EXPECT_EQ(sequencer.GetQueue()->GetCount(), 0);
}

TEST(EventSequencer, OnlyLiveEventsAreRecognised)
{
    RootEvent* event = new WaitTicksEvent();
    int notAnEvent = 0;
    EXPECT_EQ(AsLiveEvent(event), event);
    EXPECT_EQ(AsLiveEvent(&notAnEvent), nullptr);
    EXPECT_EQ(AsLiveEvent(nullptr), nullptr);
    void* gone = event;
    delete event;
    EXPECT_EQ(AsLiveEvent(gone), nullptr);
}
