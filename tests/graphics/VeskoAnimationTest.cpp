#include "graphics/VeskoAnimation.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{
// Stand-ins for frame textures: only their addresses are compared.
Texture* Frame(int i)
{
    static char frames[8];
    return reinterpret_cast<Texture*>(&frames[i]);
}
}

TEST(VeskoAnimation, FixedTicksPerFrame)
{
    VeskoAnimation anim;
    EXPECT_EQ(anim.GetTypeId(), 101);
    anim.SetTicksPerFrame(1.5f);
    anim.SetFrameCount(4);
    for (int i = 0; i < 4; i++) anim.SetFrame(i, Frame(i));
    anim.SetFrame(5, Frame(5));  // outside the count: nothing
    EXPECT_EQ(anim.GetLoopTicks(), 6);
    const int expected[] = {0, 0, 1, 2, 2, 3, 0};
    for (int tick = 0; tick < 7; tick++) EXPECT_EQ(anim.GetFrameAtTick(tick), Frame(expected[tick])) << tick;
    EXPECT_EQ(anim.GetFrameAtTick(-1), nullptr);
    EXPECT_EQ(anim.GetFrame(4), nullptr);

    anim.SetTicksPerFrame(0);  // 0 means 1
    EXPECT_EQ(anim.GetTicksPerFrame(), 1.0f);
    EXPECT_EQ(anim.GetLoopTicks(), 4);
}

TEST(VeskoAnimation, ManualTiming)
{
    VeskoAnimation anim;
    anim.SetFrameCount(3);
    anim.SetManualTiming(true);
    // Switched on with nothing timed: one tick each.
    EXPECT_EQ(anim.GetDuration(0), 1);
    EXPECT_EQ(anim.GetDuration(2), 1);
    EXPECT_EQ(anim.GetLoopTicks(), 3);

    anim.SetFrameTimed(0, Frame(0), 3);
    anim.SetFrameTimed(1, Frame(1), 1);
    anim.SetFrameTimed(2, Frame(2), 2);
    anim.SetFrameTimed(3, Frame(3), 9);  // outside: nothing
    EXPECT_EQ(anim.GetLoopTicks(), 6);
    const int expected[] = {0, 0, 0, 1, 2, 2, 0};
    for (int tick = 0; tick < 7; tick++) EXPECT_EQ(anim.GetFrameAtTick(tick), Frame(expected[tick])) << tick;
}

TEST(VeskoAnimation, MoreFramesUnderManualTimingRebuildTheDurations)
{
    VeskoAnimation anim;
    anim.SetFrameCount(2);
    anim.SetManualTiming(true);
    anim.SetFrameTimed(1, Frame(1), 4);
    anim.SetFrameCount(5);
    // The durations cover the new count (the sanitizer sees any write past).
    anim.SetFrameTimed(4, Frame(4), 2);
    EXPECT_EQ(anim.GetDuration(1), 4);
    EXPECT_EQ(anim.GetDuration(3), 1);
    EXPECT_EQ(anim.GetLoopTicks(), 1 + 4 + 1 + 1 + 2);
    EXPECT_EQ(anim.GetFrameAtTick(8), Frame(4));

    // Manual timing switched on before any frames exist.
    VeskoAnimation early;
    early.SetManualTiming(true);
    early.SetFrameCount(2);
    early.SetFrameTimed(1, Frame(1), 3);
    EXPECT_EQ(early.GetLoopTicks(), 4);
    EXPECT_EQ(early.GetFrameAtTick(3), Frame(1));
}

TEST(VeskoAnimation, EmptyLoopGivesNoFrame)
{
    VeskoAnimation half;
    half.SetTicksPerFrame(0.5f);
    half.SetFrameCount(1);
    half.SetFrame(0, Frame(0));
    EXPECT_EQ(half.GetLoopTicks(), 0);
    EXPECT_EQ(half.GetFrameAtTick(0), nullptr);
    EXPECT_EQ(half.GetFrameAtTick(7), nullptr);

    VeskoAnimation zero;
    zero.SetFrameCount(2);
    zero.SetManualTiming(true);
    zero.SetFrameTimed(0, Frame(0), 0);
    zero.SetFrameTimed(1, Frame(1), 0);
    EXPECT_EQ(zero.GetLoopTicks(), 0);
    EXPECT_EQ(zero.GetFrameAtTick(3), nullptr);
}

// A loop length that cannot be an int (no number, infinite, or past the
// int range) is held at the nearest one it can be, or 0 for no number.
TEST(VeskoAnimation, TimingsPastTheIntRangeGiveADefinedLoop)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float ticksPerFrame;
        int loopTicks;
        int tick;
        int frame;  // -1: no frame
    } cases[] = {
        {std::nanf(""), 0, 5, -1},
        {inf, INT_MAX, 5, 0},
        {inf, INT_MAX, INT_MAX - 1, 0},
        {-inf, INT_MIN, 5, -1},
        {1e30f, INT_MAX, 100, 0},
        {-1e30f, INT_MIN, 100, -1},
    };
    for (const auto& c : cases)
    {
        // Set before and after the frame count: both work the loop out.
        VeskoAnimation after, before;
        after.SetFrameCount(4);
        after.SetTicksPerFrame(c.ticksPerFrame);
        before.SetTicksPerFrame(c.ticksPerFrame);
        before.SetFrameCount(4);
        for (VeskoAnimation* anim : {&after, &before})
        {
            for (int i = 0; i < 4; i++) anim->SetFrame(i, Frame(i));
            EXPECT_EQ(anim->GetLoopTicks(), c.loopTicks) << c.ticksPerFrame;
            EXPECT_EQ(anim->GetFrameAtTick(c.tick), c.frame < 0 ? nullptr : Frame(c.frame)) << c.ticksPerFrame;
        }
    }

    const struct
    {
        int durations[3];
        int loopTicks;
        int tick;
        int frame;
    } timed[] = {
        {{INT_MAX, INT_MAX, 1}, INT_MAX, INT_MAX - 1, 0},
        {{1, INT_MAX, 1}, INT_MAX, INT_MAX - 1, 1},
        {{INT_MIN, INT_MIN, 0}, INT_MIN, 3, -1},
        // The sum fits, but walking the frames passes the int range.
        {{INT_MIN + 1, INT_MAX, INT_MAX}, INT_MAX, INT_MAX - 1, 2},
    };
    for (const auto& c : timed)
    {
        VeskoAnimation anim;
        anim.SetFrameCount(3);
        anim.SetManualTiming(true);
        for (int i = 0; i < 3; i++) anim.SetFrameTimed(i, Frame(i), c.durations[i]);
        EXPECT_EQ(anim.GetLoopTicks(), c.loopTicks) << c.durations[0];
        EXPECT_EQ(anim.GetFrameAtTick(c.tick), c.frame < 0 ? nullptr : Frame(c.frame)) << c.durations[0];
    }
}
