// The soak run: the whole game played round and round by scripted input
// over the real game, for a million ticks by default (PELLU_SOAK_TICKS sets
// another count; the loop under way is always finished). Each loop is the
// whole-game run: "New Game" on the title menu, the tutorial, the hub, the
// sixteen levels, the credits and the ending, which closes into the level
// select, whose title menu starts the next loop. The random numbers start
// again from the seed at the start of each loop, so every loop meets the
// levels as the first did. Any error line fails it, and so does memory
// that grows after the first loop. It is disabled in the suite:
// scripts/soak runs it alone in the sanitizer build, where the leak checker
// looks at the heap at exit.
#include "support/Playthrough.h"
#include "world/LevelScripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{
const long long kDefaultTicks = 1000000;
// Drawing takes most of a tick's time under the software renderer; a frame
// in 32 ticks still draws every screen the route shows, transitions
// included, at a quarter of the harness's usual cost.
const int kFrameInterval = 32;
// How far memory may grow after the first loop, in KiB. Resident memory
// moves by up to 15 MiB from one loop to the next as the sanitizer's
// allocator takes and gives back pages and its quarantine of freed blocks
// (capped at 64 MiB by scripts/soak) turns over: the median of the last
// five loops is held to 24 MiB above the first loop's. The heap in use
// (allocated, not yet freed) has no such noise beyond Lua's garbage
// waiting to be collected: it is held to 2 MiB. A leak of 80 KiB a loop
// (one typed character kept for each key press) grew it 6.7 MiB over the
// run, and a level's worth a loop (megabytes) breaks both bounds.
const long kResidentToleranceKiB = 24 * 1024;
const long kHeapToleranceKiB = 2 * 1024;

long long SoakTicks()
{
    const char* text = getenv("PELLU_SOAK_TICKS");
    if (!text || !*text) return kDefaultTicks;
    char* end = nullptr;
    long long ticks = strtoll(text, &end, 10);
    return (*end || ticks < 1) ? kDefaultTicks : ticks;
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// The heap in use in KiB: the blocks allocated and not yet freed, which the
// resident size hides among the allocator's caches and its quarantine; -1
// without the address sanitizer.
long HeapInUseKiB()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    return -1;
#endif
}

// This process's resident size in KiB, from /proc; 0 when unknown.
long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0) return strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

class DemoSoakTest : public PlaythroughFixture
{
};
}

using namespace LevelScripts;

TEST_F(DemoSoakTest, DISABLED_PlaysTheDemoRoundAndRound)
{
    const long long target = SoakTicks();
    const auto started = std::chrono::steady_clock::now();
    SetFrameInterval(kFrameInterval);
    ASSERT_TRUE(BootRealGame());

    std::vector<long> residents;
    long heapAfterFirstLoop = 0;
    long heap = 0;
    for (int loop = 1;; loop++)
    {
        // The title menu as right after start-up.
        if (loop > 1) srand(kRandomSeed);
        ASSERT_TRUE(Play(kTutorial)) << "loop " << loop;
        ASSERT_TRUE(Play(kForest1)) << "loop " << loop;
        for (size_t i = 0; i < kStoryLevelCount; i++)
        {
            const StoryLevel& level = kStoryLevels[i];
            ASSERT_TRUE(Play(level.enteredByItsTest ? ThroughTheTallyFromTheSeedInto(level.name)
                                                    : ThroughTheTallyInto(level.name)))
                << "loop " << loop << ", into " << level.name;
            ASSERT_TRUE(Play(level.script)) << "loop " << loop << ", playing " << level.name;
        }
        ASSERT_TRUE(Play(kEndingToLevelSelect)) << "loop " << loop;
        ASSERT_EQ(NewErrors(), std::vector<std::string>()) << "loop " << loop;

        long resident = ResidentKiB();
        heap = HeapInUseKiB();
        residents.push_back(resident);
        if (loop == 1) heapAfterFirstLoop = heap;
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        printf("soak: loop %d, %lld ticks, %.0f s, resident %ld KiB, heap in use %ld KiB\n", loop,
               static_cast<long long>(TicksRun()), seconds, resident, heap);
        fflush(stdout);
        if (TicksRun() >= target) break;
    }
    ASSERT_GT(residents.front(), 0) << "no resident size in /proc/self/status";
    if (residents.size() < 2) return;
    std::vector<long> last(residents.end() - std::min<long>(5, static_cast<long>(residents.size()) - 1),
                           residents.end());
    std::sort(last.begin(), last.end());
    const long median = last[last.size() / 2];
    printf("soak: resident after the first loop %ld KiB, at the end (median of the last %zu loops) %ld KiB\n",
           residents.front(), last.size(), median);
    EXPECT_LE(median - residents.front(), kResidentToleranceKiB)
        << "resident memory grew from " << residents.front() << " KiB after the first loop to " << median << " KiB";
    if (heap >= 0)
    {
        EXPECT_LE(heap - heapAfterFirstLoop, kHeapToleranceKiB)
            << "the heap in use grew from " << heapAfterFirstLoop << " KiB after the first loop to " << heap << " KiB";
    }
}
