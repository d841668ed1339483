// The scroll bars: drags, values, the executors they trigger, own or borrow,
// and the vertical bar's factor.
#include "engine/EngineRecord.h"
#include "gui/GUIManager.h"
#include "gui/GUIScrollBarH.h"
#include "gui/GUIScrollBarV.h"
#include "gui/GUITestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

// Fixture with a horizontal bar spanning x 10 to 110 under the key "Bar". Each of its three
// executors is an owned RecordingExecutor, so the log shows every trigger by its tag and every
// deletion as "~tag".
class GUIScrollBarTest : public GUITest
{
protected:
    void SetUp() override
    {
        GUITest::SetUp();
        bar = new GUIScrollBarH();
        // A width of 100 from x 10 puts x 60 at (60 - 10) / 100 = 0.5.
        bar->SetRect(10, 0, 110, 10);
        GetGUIManager()->AddObject("Bar", bar);
        // Passing true hands ownership to the bar; the executor-replacement test relies on the
        // "~change" that its deletion writes.
        bar->SetOnChange(new RecordingExecutor(&log, "change"), true);
        bar->SetOnPress(new RecordingExecutor(&log, "press"), true);
        bar->SetOnRelease(new RecordingExecutor(&log, "release"), true);
    }

    // Places the mouse and sends one event; every event these tests send is expected to come back
    // unconsumed.
    void At(int event, int x, int y)
    {
        PlaceMouse(x, y);
        EXPECT_FALSE(GetGUIManager()->Update(event));
    }

    GUIScrollBarH* bar = nullptr;
};
}

TEST_F(GUIScrollBarTest, DraggingPastTheRightEdgeHoldsAtOneAndReportsEveryTick)
{
    At(GUI_EVENT_MOUSE_DOWN, 50, 5);
    EXPECT_TRUE(bar->IsDragging());
    // Press at 50, tick at 60: the value is (60 - 10) / 100 = 0.5, logged as the first "change".
    At(GUI_EVENT_TICK, 60, 5);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.5f);
    At(GUI_EVENT_TICK, 300, 5);
    // A second tick at the same clamped position still logs a "change", so a tick while dragging
    // reports even when the value stays at 1.
    At(GUI_EVENT_TICK, 300, 5);
    EXPECT_EQ(bar->GetValue(), 1.0f);
    At(GUI_EVENT_MOUSE_UP, 300, 5);
    // A tick at x 0 would give 0 if the drag were still on. The value stays 1 and nothing more is
    // logged, so the release ended the drag.
    At(GUI_EVENT_TICK, 0, 5);
    EXPECT_EQ(bar->GetValue(), 1.0f);
    EXPECT_EQ(log, Log({"press", "change", "change", "change", "release"}));
}

TEST_F(GUIScrollBarTest, APressOutsideStartsNoDragAndAReleaseWithoutOneTriggersNothing)
{
    // x 200 is right of the bar's edge at 110.
    At(GUI_EVENT_MOUSE_DOWN, 200, 5);
    At(GUI_EVENT_TICK, 60, 5);
    At(GUI_EVENT_MOUSE_UP, 60, 5);
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_TRUE(log.empty());

    // Nor while a blocking modal object elsewhere is on top.
    GUIBaseObject* modal = new GUIBaseObject();
    // With a blocking modal pushed on top, a press inside the bar at 50 must start no drag.
    modal->SetModalBlocksInput(true);
    GetGUIManager()->AddObject("Modal", modal);
    GetGUIManager()->PushModal(modal);
    At(GUI_EVENT_MOUSE_DOWN, 50, 5);
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_TRUE(log.empty());
}

TEST(ScrollBarValue, HorizontalDragsAreTruncatedOffsetsOverTheWidth)
{
    struct Row
    {
        int x;
        float left, right, value;
    };
    const Row rows[] = {
        {9, 10, 110, 0.0f},     {111, 10, 110, 1.0f}, {60, 10, 110, 0.5f},
        {20, 10.5f, 110.5f, 0.09f},  // trunc(9.5) = 9 of 100
        {10, 10, 10, 0.0f},     // a bar of no width
    };
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(ScrollBarValueH(row.x, row.left, row.right), row.value) << row.x << " over " << row.left;
}

TEST(ScrollBarValue, VerticalDragsScaleTheTravelByARealFactor)
{
    // The expected factor for these arguments is 0.425.
    EXPECT_FLOAT_EQ(ScrollBarDragFactor(180, 800), 0.425f);
    // (y, startY, startValue, height): travel (y - startY) x 0.425 truncated.
    struct Row
    {
        int y, startY;
        float startValue, height, value;
    };
    const Row rows[] = {
        {90, 50, 0.2f, 100, 0.37f},   // 17 of 100 on top of 0.2
        {10, 50, 0.2f, 100, 0.03f},   // -17
        {400, 50, 0.2f, 100, 1.0f},   // 148 is past the height
        {-100, 5, 0.5f, 100, 0.0f},   // -44 is above the start
        {60, 50, 0.5f, 0, 1.0f},      // 4 past a bar of no height
        {50, 50, 0.5f, 0, 0.0f},      // no travel over no height
    };
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(ScrollBarValueV(row.y, row.startY, row.startValue, row.height, 0.425f), row.value)
            << row.y << " from " << row.startY;
}

TEST_F(GUIScrollBarTest, ValuesAreClampedAndSilentSetsTriggerNothing)
{
    bar->SetValue(1.5f);
    EXPECT_EQ(bar->GetValue(), 1.0f);
    bar->SetValue(-2.0f);
    EXPECT_EQ(bar->GetValue(), 0.0f);
    bar->SetValueSilently(0.25f);
    EXPECT_EQ(bar->GetValue(), 0.25f);
    // Only the two SetValue calls log; SetValueSilently changes the value without running the
    // executor.
    EXPECT_EQ(log, Log({"change", "change"}));
}

TEST_F(GUIScrollBarTest, ReplacingAnExecutorDeletesItOnlyWhenOwnedAndNotHandedInAgain)
{
    RecordingExecutor borrowed(&log, "borrowed");
    // Replacing the owned "change" executor deletes it, which writes "~change"; the borrowed one
    // is not owned.
    bar->SetOnChange(&borrowed, false);
    EXPECT_EQ(log, Log({"~change"}));
    RecordingExecutor* owned = new RecordingExecutor(&log, "owned");
    // Replacing a borrowed executor deletes nothing.
    bar->SetOnChange(owned, true);
    EXPECT_EQ(log, Log({"~change"}));
    // Handing in the same owned pointer again must not delete it, or "~owned" would precede
    // "owned" below.
    bar->SetOnChange(owned, true);
    bar->SetValue(0.5f);
    EXPECT_EQ(log, Log({"~change", "owned"}));
    log.clear();
    // Deleting the bar deletes its owned executors in the order change, press, release.
    GetGUIManager()->DeleteObject("Bar");
    EXPECT_EQ(log, Log({"~owned", "~press", "~release"}));
    // With the log cleared, the stack executor's destructor writes no "~borrowed" entry.
    borrowed.log = nullptr;
}

TEST_F(GUIScrollBarTest, AVerticalBarIgnoresTicksAtTheTopRow)
{
    GUIScrollBarV* vertical = new GUIScrollBarV();
    // Spans y 10 to 110, a height of 100, at x 200 to 210, clear of the horizontal bar.
    vertical->SetRect(200, 10, 210, 110);
    GetGUIManager()->AddObject("V", vertical);
    GetGUIManager()->BringToFront(vertical);
    vertical->SetValueSilently(0.2f);
    At(GUI_EVENT_MOUSE_DOWN, 205, 50);
    ASSERT_TRUE(vertical->IsDragging());
    // A tick at y 0 leaves the value where the silent set put it.
    At(GUI_EVENT_TICK, 205, 0);
    EXPECT_FLOAT_EQ(vertical->GetValue(), 0.2f);
    At(GUI_EVENT_TICK, 205, 90);
    // From the press at y 50, the tick at y 90 gives the same 0.37 as the first ScrollBarValueV
    // row: 17 of 100 on top of 0.2.
    EXPECT_FLOAT_EQ(vertical->GetValue(), 0.37f);
}
