/*
 * Tests the LoadInterrupt loading screen, which is driven through TextureUploadHook. The fixture
 * boots a screen on the engine record, gives it a fake clock through SetClock, and calls
 * Begin(77). Upload(dt) then moves the clock forward and calls the hook once. The tests check
 * upload counts, redraws limited by frame time, icon frames, progress, suppression, and, on a real
 * display, that drawing leaves the GL stacks at their depths.
 */
#include "engine/EngineRecord.h"
#include "graphics/DrawFixture.h"
#include "graphics/LoadInterrupt.h"
#include "graphics/TextureSettings.h"
#include "support/EngineFixture.h"
#include "support/StderrCapture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace
{
// The fake time in seconds. Only the tests move it forward.
double gNow = 0.0;
double TestClock()
{
    return gNow;
}

// A booted loading screen on the engine record, timed by TestClock.
class LoadInterruptTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(EnsureAllegroSystem());
        gNow = 100.0;
        screen = new LoadInterrupt();
        GetEngineRecord()->loadInterrupt = screen;
        screen->SetClock(TestClock);
        screen->Boot();
        screen->Begin(77);
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        // The hook that the setup left installed is cleared, so later tests do not upload through
        // a screen that is gone.
        TextureUploadHook = nullptr;
    }
    // One upload, dt seconds after the last.
    void Upload(double dt)
    {
        gNow += dt;
        TextureUploadHook();
    }
    LoadInterrupt* screen = nullptr;
};
}

TEST_F(LoadInterruptTest, RedrawsAtMostOncePerFrame)
{
    EXPECT_TRUE(screen->IsActive());
    EXPECT_EQ(TextureUploadHook, &LoadInterruptHook);
    // Uploads 1 ms apart do not redraw. The first redraw comes after 0.022 s in total, and the
    // next only once 0.0167 s have passed since that redraw. The 0.01 s gap alone is not enough,
    // which shows the gap is measured from the last redraw, not from the last upload.
    Upload(0.001);
    Upload(0.001);
    EXPECT_EQ(screen->GetUploadCount(), 2);
    EXPECT_EQ(screen->GetRedrawCount(), 0);
    Upload(0.02);
    EXPECT_EQ(screen->GetRedrawCount(), 1);
    Upload(0.01);
    EXPECT_EQ(screen->GetRedrawCount(), 1);
    Upload(0.0067);
    EXPECT_EQ(screen->GetRedrawCount(), 2);
    EXPECT_EQ(screen->GetUploadCount(), 5);
}

TEST_F(LoadInterruptTest, IconFramesAndAFullBar)
{
    // Each row gives a redraw count and the icon frame shown after it. The frame steps up every 8
    // redraws and wraps after 8 frames: redraw 63 gives 63 / 8 = 7, and redraw 64 gives 8 mod 8 =
    // 0.
    const int frameAt[][2] = {{1, 0}, {7, 0}, {8, 1}, {15, 1}, {16, 2}, {63, 7}, {64, 0}};
    int redraws = 0;
    for (const auto& row : frameAt)
    {
        while (redraws < row[0])
        {
            // A 0.02 s gap is longer than the frame gap, so every upload here redraws and the
            // upload count equals the redraw count.
            Upload(0.02);
            redraws++;
        }
        EXPECT_EQ(screen->GetIconFrame(), row[1]) << "redraw " << row[0];
    }
    EXPECT_EQ(screen->GetUploadCount(), 64);
    // Progress is uploads over the expected count, here 64 / 77.
    EXPECT_NEAR(screen->GetProgress(), 64 / 77.0f, 1e-5);
    while (screen->GetUploadCount() < 100) Upload(0.02);
    // Past the expected count, progress holds at 1: 100 / 77 gives 1, not 1.3.
    EXPECT_EQ(screen->GetProgress(), 1.0f);

    StderrCapture capture;
    screen->PrintSummary();
    // The summary prints the raw counter, which may exceed the expected count.
    EXPECT_EQ(capture.Text(), "[Load Interrupt]\n Completed loading action!\n Counter was 100/77\n");
}

TEST_F(LoadInterruptTest, SuppressedUploadsAreNotCounted)
{
    // While suppressed, even uploads 0.5 s apart are neither counted nor redrawn.
    screen->suppressed = true;
    Upload(0.5);
    Upload(0.5);
    EXPECT_EQ(screen->GetUploadCount(), 0);
    EXPECT_EQ(screen->GetRedrawCount(), 0);
    screen->suppressed = false;
    Upload(0.5);
    EXPECT_EQ(screen->GetUploadCount(), 1);
    // Begin(0) restarts the counter and raises the expected count to 1.
    screen->Begin(0);
    EXPECT_EQ(screen->GetExpected(), 1);
    EXPECT_EQ(screen->GetUploadCount(), 0);
}

class LoadInterruptDrawTest : public DrawTest
{
};

TEST_F(LoadInterruptDrawTest, DrawingKeepsTheStacksBalanced)
{
    // The screen lives on the stack. The record and the hook are cleared at the end, before the
    // screen goes out of scope.
    LoadInterrupt screen;
    GetEngineRecord()->loadInterrupt = &screen;
    screen.SetClock(TestClock);
    gNow = 5.0;
    screen.Boot();
    screen.Begin(4);
    GLint model = 0, attributes = 0, projection = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &model);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attributes);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projection);
    // Each 0.02 s step forces a redraw, so 20 real draws run between the two readings of the stack
    // depths.
    for (int i = 0; i < 20; i++)
    {
        gNow += 0.02;
        LoadInterruptHook();
    }
    EXPECT_EQ(screen.GetRedrawCount(), 20);
    GLint after = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    EXPECT_EQ(after, model);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &after);
    EXPECT_EQ(after, attributes);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &after);
    EXPECT_EQ(after, projection);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GetEngineRecord()->loadInterrupt = nullptr;
    TextureUploadHook = nullptr;
}
