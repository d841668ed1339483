// The GUI button: clicks, looks, sheet frames, blocking, hit areas and the
// executors it owns or borrows.
#include "engine/EngineRecord.h"
#include "gui/GUIButton.h"
#include "gui/GUIManager.h"
#include "gui/GUIScrollBarH.h"
#include "gui/GUITestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

class GUIButtonTest : public GUITest
{
protected:
    void SetUp() override
    {
        GUITest::SetUp();
        button = new GUIButton();
        button->SetRect(10, 10, 50, 30);
        GetGUIManager()->AddObject("Button", button);
        // Passing false gives ownership to the button: ClearExecutors or deleting the button
        // destroys these executors, which logs "~first" and "~second".
        button->AddExecutor(new RecordingExecutor(&log, "first"), false);
        button->AddExecutor(new RecordingExecutor(&log, "second"), false);
    }

    // One GUI dispatch with the mouse at (x, y); its result.
    bool At(int event, int x, int y)
    {
        PlaceMouse(x, y);
        return GetGUIManager()->Update(event);
    }

    GUIButton* button = nullptr;
};

// One dispatch: its event, the mouse position, and whether the manager is expected to report it
// handled.
struct Step
{
    int event;
    int x, y;
    bool handled;
};
}

TEST_F(GUIButtonTest, AClickIsAPressAndAReleaseBothOverTheButton)
{
    struct Row
    {
        const char* what;
        std::vector<Step> steps;
        Log executed;
    };
    // A tick moves the mouse without clicking; D and U press and release the button.
    const int T = GUI_EVENT_TICK, D = GUI_EVENT_MOUSE_DOWN, U = GUI_EVENT_MOUSE_UP;
    // Executors run only when a press that the button handled is followed by a release over it.
    // Ticks in between are never reported handled. A release outside, or a second release, is not
    // handled and runs nothing.
    const Row rows[] = {
        {"press and release over it", {{D, 20, 20, true}, {U, 20, 20, true}}, {"first", "second"}},
        {"off and back between them",
         {{D, 20, 20, true}, {T, 100, 100, false}, {T, 20, 20, false}, {U, 20, 20, true}},
         {"first", "second"}},
        {"pressed outside", {{D, 100, 100, false}, {U, 20, 20, false}}, {}},
        {"released outside", {{D, 20, 20, true}, {U, 100, 100, false}}, {}},
        {"released twice", {{D, 20, 20, true}, {U, 20, 20, true}, {U, 20, 20, false}}, {"first", "second"}},
    };
    for (const Row& row : rows)
    {
        log.clear();
        for (const Step& step : row.steps)
            EXPECT_EQ(At(step.event, step.x, step.y), step.handled) << row.what << ", event " << step.event;
        EXPECT_EQ(log, row.executed) << row.what;
        // Each row must end with the press state cleared, or it would carry into the next row.
        EXPECT_FALSE(button->IsPressedInside()) << row.what;
    }
}

TEST_F(GUIButtonTest, LooksFollowTheMouseTheToggleAndTheDisabledFlag)
{
    EXPECT_EQ(button->GetCurrentLook(), GUIButton::LOOK_IDLE);
    At(GUI_EVENT_TICK, 20, 20);
    EXPECT_EQ(button->GetCurrentLook(), GUIButton::LOOK_HOVER);
    At(GUI_EVENT_MOUSE_DOWN, 20, 20);
    EXPECT_EQ(button->GetCurrentLook(), GUIButton::LOOK_PRESSED);
    // The pressed look stays until the release reaches the button.
    At(GUI_EVENT_TICK, 100, 100);
    EXPECT_EQ(button->GetCurrentLook(), GUIButton::LOOK_PRESSED);
    At(GUI_EVENT_MOUSE_UP, 100, 100);
    EXPECT_EQ(button->GetCurrentLook(), GUIButton::LOOK_IDLE);

    // A toggle shows pressed while set and idle otherwise, never hover.
    button->SetToggle(true, false);
    At(GUI_EVENT_TICK, 20, 20);
    EXPECT_EQ(button->GetCurrentLook(), GUIButton::LOOK_IDLE);
    At(GUI_EVENT_MOUSE_DOWN, 20, 20);
    At(GUI_EVENT_MOUSE_UP, 20, 20);
    EXPECT_TRUE(button->GetToggleState());
    // A click over a toggle sets its state, and the set state shows as pressed.
    EXPECT_EQ(button->GetCurrentLook(), GUIButton::LOOK_PRESSED);

    // Disabled: no reaction, no frame counting, the disabled look.
    log.clear();
    button->SetDisabled(true);
    // The count is read before the disabled dispatches so that the tick at 20, 20 can be shown not
    // to advance it.
    int ticks = button->GetFrameTicks();
    EXPECT_FALSE(At(GUI_EVENT_MOUSE_DOWN, 20, 20));
    EXPECT_FALSE(At(GUI_EVENT_MOUSE_UP, 20, 20));
    At(GUI_EVENT_TICK, 20, 20);
    EXPECT_EQ(button->GetFrameTicks(), ticks);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(button->GetCurrentLook(), GUIButton::LOOK_DISABLED);
}

TEST_F(GUIButtonTest, ABlockingModalElsewhereStopsTheButtonButNotItsFrameCount)
{
    GUIBaseObject* modal = new GUIBaseObject();
    // The modal covers (200, 0)-(240, 40), so the mouse at (20, 20) is outside it and over the
    // button.
    modal->SetRect(200, 0, 240, 40);
    modal->SetModalBlocksInput(true);
    GetGUIManager()->AddObject("Modal", modal);
    GetGUIManager()->PushModal(modal);
    int ticks = button->GetFrameTicks();
    EXPECT_FALSE(At(GUI_EVENT_MOUSE_DOWN, 20, 20));
    EXPECT_FALSE(At(GUI_EVENT_MOUSE_UP, 20, 20));
    At(GUI_EVENT_TICK, 20, 20);
    // Input is blocked, yet each of the three dispatches still advances the count, and the button
    // stays idle, without even a hover.
    EXPECT_EQ(button->GetFrameTicks(), ticks + 3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(button->GetCurrentLook(), GUIButton::LOOK_IDLE);
}

TEST_F(GUIButtonTest, TheFrameCountRestartsWhenTheLookChanges)
{
    At(GUI_EVENT_TICK, 100, 100);
    At(GUI_EVENT_TICK, 100, 100);
    EXPECT_EQ(button->GetFrameTicks(), 2);
    At(GUI_EVENT_TICK, 20, 20);
    // Two ticks off the button count 2. Moving over it changes the look from idle to hover, and on
    // that same dispatch the count goes back to 0.
    EXPECT_EQ(button->GetFrameTicks(), 0);
    At(GUI_EVENT_TICK, 20, 20);
    EXPECT_EQ(button->GetFrameTicks(), 1);
}

TEST(ButtonSheetFrame, RangesStepHoldAndLoop)
{
    struct Row
    {
        const char* what;
        ButtonFrameRange range;
        std::vector<int> frames;  // at 0, 1, 2, ... dispatches
    };
    // In a range, the first two numbers are the first and last frame. Looping 2..5 at tick 6 runs
    // 6 mod 4 = 2 frames past the first, so it shows frame 4. At 2 ticks per frame, tick 4 is
    // frame 4 / 2 = 2, which mod 2 is frame 0. When the last frame is below the first, looping
    // shows the first frame and holding shows the last.
    const Row rows[] = {
        {"2..5 looping", {2, 5, 1.0f, false}, {2, 3, 4, 5, 2, 3, 4, 5, 2}},
        {"2..5 holding", {2, 5, 1.0f, true}, {2, 3, 4, 5, 5, 5}},
        {"one frame", {3, 3, 1.0f, false}, {3, 3, 3, 3}},
        {"0 ticks per frame means 1", {0, 1, 0.0f, false}, {0, 1, 0, 1}},
        {"2 ticks per frame", {0, 1, 2.0f, false}, {0, 0, 1, 1, 0, 0}},
        {"last below first", {5, 2, 1.0f, false}, {5, 5, 5}},
        {"last below first, holding", {5, 2, 1.0f, true}, {2, 2, 2}},
    };
    for (const Row& row : rows)
        for (size_t ticks = 0; ticks < row.frames.size(); ticks++)
            EXPECT_EQ(ButtonSheetFrame(row.range, static_cast<int>(ticks)), row.frames[ticks])
                << row.what << " at " << ticks;
}

TEST_F(GUIButtonTest, HitOffsetsAndPolygonsShapeTheHitArea)
{
    // The rectangle (10, 10)-(50, 30) grown by 5 on each side.
    button->SetHitOffsets(-5, -5, 5, 5);
    // The offsets move the edges to (5, 5)-(55, 35), and both corners count as inside.
    EXPECT_TRUE(button->ContainsPoint(5, 5));
    EXPECT_TRUE(button->ContainsPoint(55, 35));
    EXPECT_FALSE(button->ContainsPoint(56, 35));
    button->SetHitOffsets(0, 0, 0, 0);

    // A triangle in the button's own coordinates, clockwise on a y-down
    // screen: its hypotenuse runs from (0, 0) to (40, 20).
    button->SetPolygonPointCount(3);
    button->SetPolygonPoint(0, 0, 0);
    button->SetPolygonPoint(1, 40, 20);
    button->SetPolygonPoint(2, 0, 20);
    // Index 3 is past the count of 3, and the checks below still see the triangle.
    button->SetPolygonPoint(3, 99, 99);
    // (45, 12) is local (35, 2). The hypotenuse is at y 17.5 there, so the point is above it and
    // misses. (12, 28) is local (2, 18), below the line's 1, so it hits.
    EXPECT_FALSE(At(GUI_EVENT_MOUSE_DOWN, 45, 12));  // in the rectangle, above the hypotenuse
    // The release ends the declined press before the real click is tried.
    At(GUI_EVENT_MOUSE_UP, 45, 12);
    EXPECT_TRUE(At(GUI_EVENT_MOUSE_DOWN, 12, 28));
    EXPECT_TRUE(At(GUI_EVENT_MOUSE_UP, 12, 28));
    // Only the click inside the triangle ran the executors, once each, in the order they were
    // added.
    EXPECT_EQ(log, Log({"first", "second"}));

    // Fewer than 3 points: the rectangle again.
    button->SetPolygonPointCount(2);
    // With two points, the rectangle decides: (45, 12) lies inside (10, 10)-(50, 30).
    EXPECT_TRUE(At(GUI_EVENT_MOUSE_DOWN, 45, 12));
}

TEST_F(GUIButtonTest, PrefixesTooLongForAPathFindNothing)
{
    std::string prefix(300, 'p');
    button->SetImagePrefix(prefix.c_str(), true);
    // A 300-character prefix leaves every look without an image.
    for (int look = 0; look < 4; look++) EXPECT_EQ(button->GetStateImage(look), nullptr);
    button->SetImagePrefix(nullptr, false);
    GUIScrollBarH bar;
    bar.SetImagesByPrefix(prefix.c_str(), "Track", "Knob", "Pressed");
    // The scroll bar given the same prefix gets no images, so its width stays 0.
    EXPECT_EQ(bar.GetWidth(), 0.0f);
}

TEST_F(GUIButtonTest, OwnedExecutorsGoWithTheButtonBorrowedOnesStay)
{
    RecordingExecutor borrowed(&log, "borrowed");
    GUIButton* other = new GUIButton();
    // Passing true means the button only borrows this executor and leaves its destruction to its
    // owner.
    other->AddExecutor(&borrowed, true);
    other->AddExecutor(new RecordingExecutor(&log, "owned"), false);
    // A null executor is not added, so only the two real ones count.
    other->AddExecutor(nullptr, false);
    EXPECT_EQ(other->GetExecutorCount(), 2);
    EXPECT_EQ(other->GetExecutor(0), &borrowed);
    other->RunExecutors();
    // RunExecutors calls them in the order they were added, borrowed before owned.
    EXPECT_EQ(log, Log({"borrowed", "owned"}));
    log.clear();
    delete other;
    // Deleting the button destroys only the executor it owns; the borrowed one logs nothing.
    EXPECT_EQ(log, Log({"~owned"}));

    log.clear();
    button->ClearExecutors();
    EXPECT_EQ(log, Log({"~first", "~second"}));
    borrowed.log = nullptr;
}
