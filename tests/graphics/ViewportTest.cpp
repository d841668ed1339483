/*
 * Checks that ComputeViewport fits a window to the 240 by 180 logical screen. By default it
 * letterboxes to that 4:3 shape; in direct mode it uses a whole multiple of it, centred even when
 * that overflows the window. It also checks that MapScreenToLogical undoes the placement for the
 * mouse, and that UpdateViewport takes the window size and the ForceDirectAspectRatios option from
 * the engine record and writes the output size back.
 */
#include "core/OptionsManager.h"
#include "engine/EngineRecord.h"
#include "graphics/Viewport.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

TEST(Viewport, LetterboxAndDirectModes)
{
    struct Case
    {
        int w, h;
        bool direct;
        Viewport expected;
        int outW, outH;
    } cases[] = {
        {800, 600, false, {0, 0, 800, 600}, 800, 600},
        {1000, 600, false, {100, 0, 800, 600}, 800, 600},
        {800, 700, false, {0, 50, 800, 600}, 800, 600},
        {800, 600, true, {40, 30, 720, 540}, 720, 540},
        {480, 360, true, {120, 90, 240, 180}, 240, 180},
        {200, 100, true, {-20, -40, 240, 180}, 240, 180},
    };
    for (const Case& c : cases)
    {
        // Every field starts at 9, so a field the function fails to write shows up as a mismatch.
        Viewport v = {9, 9, 9, 9};
        int outW = 0, outH = 0;
        // For 1000 by 600 the box is 800 by 600, centred at x (1000 - 800) / 2 = 100. Direct 800
        // by 600 takes 3 times 240 by 180, which is 720 by 540 at (40, 30). Direct 480 by 360 gets
        // 240 by 180, and 200 by 100 still gets 240 by 180, at (-20, -40).
        ComputeViewport(c.w, c.h, 240, 180, c.direct, &v, &outW, &outH);
        EXPECT_EQ(v.x, c.expected.x) << c.w << "x" << c.h << (c.direct ? " direct" : "");
        EXPECT_EQ(v.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.width, c.expected.width) << c.w << "x" << c.h;
        EXPECT_EQ(v.height, c.expected.height) << c.w << "x" << c.h;
        EXPECT_EQ(outW, c.outW);
        EXPECT_EQ(outH, c.outH);
    }
}

TEST(Viewport, ZeroWidthWindowKeepsThePreviousViewport)
{
    Viewport v = {1, 2, 3, 4};
    int outW = 0, outH = 0;
    // A zero width leaves the viewport as it was, but the output size is still the window size.
    ComputeViewport(0, 600, 240, 180, false, &v, &outW, &outH);
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.width, 3);
    EXPECT_EQ(outW, 0);
    EXPECT_EQ(outH, 600);
}

TEST(Viewport, MouseMapsIntoLogicalCoordinates)
{
    struct Case
    {
        Viewport v;
        float x, y, lx, ly;
    } cases[] = {
        {{100, 0, 800, 600}, 500, 300, 120, 90},
        {{40, 30, 720, 540}, 400, 300, 120, 90},
        {{0, 0, 0, 0}, 17, 23, 17, 23},
    };
    for (const Case& c : cases)
    {
        float x = c.x, y = c.y;
        // With the first case, (500 - 100) * 240 / 800 = 120 and 300 * 180 / 600 = 90; a
        // zero-sized viewport returns the point unchanged.
        MapScreenToLogical(c.v, 240, 180, &x, &y);
        EXPECT_FLOAT_EQ(x, c.lx);
        EXPECT_FLOAT_EQ(y, c.ly);
    }
}

class ViewportEngineTest : public EngineTest
{
};

TEST_F(ViewportEngineTest, UpdateViewportReadsTheWindowAndTheOption)
{
    EngineRecord* e = GetEngineRecord();
    e->windowWidth = 1000;
    e->windowHeight = 600;
    UpdateViewport();
    EXPECT_EQ(GetViewport().x, 100);
    EXPECT_EQ(e->outputWidth, 800);
    float x = 500, y = 300;
    ScreenToLogical(&x, &y);
    EXPECT_FLOAT_EQ(x, 120);
    EXPECT_FLOAT_EQ(y, 90);

    // With the option set, the same call switches to direct mode: 800 by 600 becomes 720 by 540 at
    // x 40.
    GetOptionsManager()->SetBool("ForceDirectAspectRatios", true);
    e->windowWidth = 800;
    UpdateViewport();
    EXPECT_EQ(GetViewport().x, 40);
    EXPECT_EQ(e->outputHeight, 540);
}
