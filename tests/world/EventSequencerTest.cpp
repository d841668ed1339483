#include "core/NamedList.h"
#include "world/EventSequencer.h"
#include "world/RootEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

// Completes on its n-th step (never when n is 0), logging each step and its
// deletion.
class CountingEvent : public RootEvent
{
public:
    CountingEvent(Log* target, const std::string& eventTag, int steps, bool isBlocker)
        : log(target), tag(eventTag), stepsToComplete(steps)
    {
        SetBlocker(isBlocker);
    }
    ~CountingEvent() override { log->push_back("~" + tag); }
    void Execute() override
    {
        log->push_back(tag);
        if (stepsToComplete > 0 && ++steps >= stepsToComplete) completed = true;
    }

    Log* log;
    std::string tag;
    int stepsToComplete;
    int steps = 0;
};

struct Queued
{
    const char* tag;
    int steps;
    bool blocker;
};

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
        std::vector<Log> updates;  // what each update logs
        std::vector<std::string> left;
    };
    const Row rows[] = {
        {"a timer before a blocker",
         {{"T", 3, false}, {"B", 1, true}, {"X", 0, false}},
         {{"T", "B"}, {"T"}, {"T", "X", "~T", "~B"}, {"X"}},
         {"X"}},
        {"no blocker at all",
         {{"T", 3, false}, {"X", 0, false}},
         {{"T", "X"}, {"T", "X"}, {"T", "X"}, {"X"}},
         {"T", "X"}},
        {"two blockers passed at once",
         {{"B1", 1, true}, {"T", 1, false}, {"B2", 1, true}, {"Y", 0, false}},
         {{"B1", "T", "B2", "Y", "~B1"}, {"Y", "~T", "~B2"}},
         {"Y"}},
        {"a blocker that never completes",
         {{"B", 0, true}, {"B2", 1, true}, {"X", 0, false}},
         {{"B"}, {"B"}},
         {"B", "B2", "X"}},
    };
    for (const Row& row : rows)
    {
        Log log;
        {
            EventSequencer sequencer;
            for (const Queued& q : row.queue)
                sequencer.PushEvent(q.tag, new CountingEvent(&log, q.tag, q.steps, q.blocker));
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
