// The GUI manager: dispatch order, lookup, reordering, the modal stack and
// input blocking, the screen fade, the animations and the listings.
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "gui/GUIAnimation.h"
#include "gui/GUIManager.h"
#include "gui/GUITestSupport.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

class GUIManagerTest : public GUITest
{
};

// Names of a list's entries, in list order.
std::vector<std::string> Keys(NamedList* list)
{
    std::vector<std::string> keys;
    for (int i = 0; i < list->GetCount(); i++) keys.push_back(list->GetNameAt(i));
    return keys;
}
}

TEST_F(GUIManagerTest, TheHeadIsOfferedEveryEventFirstAndTheFirstHandlerEndsTheDispatch)
{
    // A (the head) and B overlap from (30, 30) to (50, 50).
    struct Row
    {
        const char* what;
        bool aVisible;
        bool aHandles;
        int mouseX, mouseY;
        Log expected;
        bool handled;
    };
    // A probe ends the dispatch only when it handles and the mouse is over it. Otherwise every
    // visible object is offered the event, whatever the mouse position. When none takes it, Update
    // returns false.
    const Row rows[] = {
        {"both under the mouse", true, true, 40, 40, {"A 0 40 40"}, true},
        {"the head declines", true, false, 40, 40, {"A 0 40 40", "B 0 40 40"}, true},
        {"a hidden head is passed over", false, true, 40, 40, {"B 0 40 40"}, true},
        {"only B under the mouse", true, true, 60, 60, {"A 0 60 60", "B 0 60 60"}, true},
        {"nothing under the mouse", true, true, 5, 5, {"A 0 5 5", "B 0 5 5"}, false},
    };
    ProbeObject* a = AddProbe("A", 10, 10, 50, 50);
    AddProbe("B", 30, 30, 70, 70);
    for (const Row& row : rows)
    {
        log.clear();
        a->SetVisible(row.aVisible);
        a->handles = row.aHandles;
        PlaceMouse(row.mouseX, row.mouseY);
        EXPECT_EQ(GetGUIManager()->Update(GUI_EVENT_MOUSE_DOWN), row.handled) << row.what;
        EXPECT_EQ(log, row.expected) << row.what;
        // 0 is the mouse-down event, which the probes log as their second field.
        EXPECT_EQ(GetGUIManager()->GetLastEvent(), 0);
        // A hidden object still records where the mouse was.
        EXPECT_EQ(a->IsMouseOver(), row.mouseX <= 50 && row.mouseX >= 10) << row.what;
    }
}

TEST_F(GUIManagerTest, LookupIsPreOrderAndFirstMatchByKey)
{
    GUIManager* gui = GetGUIManager();
    ProbeObject* a = AddProbe("A", 0, 0, 1, 1);
    ProbeObject* child = new ProbeObject(&log, "child", 0, 0, 1, 1);
    a->AddSubObject("X", child);
    AddProbe("X", 0, 0, 1, 1);
    ProbeObject* secondX = AddProbe("X", 0, 0, 1, 1);

    // Pre-order: the child X under A is found before the top-level X objects added later.
    EXPECT_EQ(gui->FindObject("X"), child);
    EXPECT_EQ(gui->FindObject("A"), a);
    EXPECT_EQ(gui->FindObject("Missing"), nullptr);
    EXPECT_EQ(gui->FindObject(nullptr), nullptr);

    // Removal by key takes the first top-level match; detaching hands it back.
    gui->DeleteObject("X");
    EXPECT_EQ(log, Log({"X ~"}));
    // Detaching returns the object undestroyed, with no new log line. Only A is left, and the test
    // deletes secondX itself.
    EXPECT_EQ(gui->DetachObject("X"), secondX);
    EXPECT_EQ(gui->GetObjects()->GetCount(), 1);
    EXPECT_EQ(log, Log({"X ~"}));
    gui->DeleteObject("Missing");
    delete secondX;
}

TEST_F(GUIManagerTest, ReorderingMovesWithinTheParentsList)
{
    GUIManager* gui = GetGUIManager();
    ProbeObject* a = AddProbe("A", 0, 0, 1, 1);
    AddProbe("B", 0, 0, 1, 1);
    ProbeObject* c = AddProbe("C", 0, 0, 1, 1);
    // Bringing C to the front makes it the head. Sending A back makes it the tail.
    gui->BringToFront(c);
    EXPECT_EQ(Keys(gui->GetObjects()), std::vector<std::string>({"C", "A", "B"}));
    a->SendToBack();
    EXPECT_EQ(Keys(gui->GetObjects()), std::vector<std::string>({"C", "B", "A"}));

    ProbeObject* first = new ProbeObject(&log, "1", 0, 0, 1, 1);
    ProbeObject* second = new ProbeObject(&log, "2", 0, 0, 1, 1);
    a->AddSubObject("1", first);
    a->AddSubObject("2", second);
    // The child's own BringToFront reorders only A's children. The top-level order stays C, B, A.
    second->BringToFront();
    EXPECT_EQ(Keys(a->GetChildren()), std::vector<std::string>({"2", "1"}));
    EXPECT_EQ(Keys(gui->GetObjects()), std::vector<std::string>({"C", "B", "A"}));

    // Not in its list (never added): nothing moves, nothing is deleted.
    ProbeObject stray(&log, "stray", 0, 0, 1, 1);
    gui->SendToBack(&stray);
    gui->BringToFront(nullptr);
    EXPECT_EQ(gui->GetObjects()->GetCount(), 3);
    stray.log = nullptr;
}

TEST_F(GUIManagerTest, ModalHooksRunOncePerPushAndPop)
{
    GUIManager* gui = GetGUIManager();
    ProbeObject* a = AddProbe("A", 0, 0, 1, 1);
    // Popping an empty stack or pushing null changes nothing and runs no hook.
    gui->PopModal();
    gui->PushModal(nullptr);
    EXPECT_EQ(gui->GetModalCount(), 0);
    EXPECT_TRUE(log.empty());

    // Pushing the same object twice stacks it twice and runs its push hook each time. After one
    // pop it is still modal.
    gui->PushModal(a);
    gui->PushModal(a);
    EXPECT_EQ(gui->GetModalCount(), 2);
    EXPECT_TRUE(gui->IsTopModal(a));
    gui->PopModal();
    EXPECT_EQ(log, Log({"A push", "A push", "A pop"}));
    EXPECT_TRUE(gui->IsModal(a));
    EXPECT_FALSE(gui->IsTopModal(nullptr));
}

TEST_F(GUIManagerTest, InputIsBlockedOnlyOutsideABlockingTopModal)
{
    GUIManager* gui = GetGUIManager();
    ProbeObject* blocking = AddProbe("Blocking", 0, 0, 1, 1);
    blocking->SetModalBlocksInput(true);
    ProbeObject* open = AddProbe("Open", 0, 0, 1, 1);
    struct Row
    {
        const char* what;
        GUIBaseObject* top;
        bool inside;
        bool blocked;
    };
    const Row rows[] = {
        {"no modal object", nullptr, false, false},
        {"a modal object that does not block", open, false, false},
        {"a blocking modal object", blocking, false, true},
        {"inside the blocking object's subtree", blocking, true, false},
    };
    for (const Row& row : rows)
    {
        while (gui->GetModalCount() > 0) gui->PopModal();
        gui->PushModal(row.top);
        gui->SetInsideTopModal(row.inside);
        EXPECT_EQ(gui->IsInputBlocked(), row.blocked) << row.what;
    }
}

TEST_F(GUIManagerTest, DeletingAModalOrAnimatedObjectLeavesNoPointerBehind)
{
    GUIManager* gui = GetGUIManager();
    ProbeObject* a = AddProbe("A", 0, 0, 10, 10);
    AddProbe("B", 0, 0, 10, 10);
    gui->PushModal(a);
    gui->AddMoveAnimation("move", 50, 50, 1.0f, a);
    // Deleting A also takes it off the modal stack and drops its animation. Afterwards the tick
    // reaches only B, logged with event -1. The PopModal on the empty stack adds no "A pop".
    gui->DeleteObjectPtr(a);
    EXPECT_EQ(gui->GetModalCount(), 0);
    EXPECT_TRUE(gui->HasNoAnimations());
    gui->Update(GUI_EVENT_TICK);
    gui->PopModal();
    EXPECT_EQ(log, Log({"A push", "A ~", "B -1 0 0"}));
}

TEST_F(GUIManagerTest, TheScreenFadeMovesOnEveryDispatch)
{
    GUIManager* gui = GetGUIManager();
    gui->StartFade(0, 4, 1, Color{1.0f, 0.0f, 0.0f, 0.0f});
    const int events[] = {GUI_EVENT_MOUSE_DOWN, GUI_EVENT_MOUSE_UP, GUI_EVENT_TICK};
    // Alpha is counter / length. The counter moves on any dispatch, whether mouse down, mouse up
    // or tick.
    const float alphas[] = {0.25f, 0.5f, 0.75f};
    for (int i = 0; i < 3; i++)
    {
        gui->Update(events[i]);
        EXPECT_TRUE(gui->IsFading());
        EXPECT_FLOAT_EQ(gui->GetFadeColour().a, alphas[i]) << "dispatch " << i + 1;
    }
    // The counter reaches the length: the fade ends, its colour as it was.
    gui->Update(GUI_EVENT_MOUSE_DOWN);
    EXPECT_FALSE(gui->IsFading());
    EXPECT_FLOAT_EQ(gui->GetFadeColour().a, 0.75f);

    // Running down below 0 ends it too.
    gui->StartFade(1, 4, -1, Color{0.0f, 0.0f, 0.0f, 0.0f});
    gui->Update(GUI_EVENT_TICK);
    EXPECT_TRUE(gui->IsFading());
    EXPECT_FLOAT_EQ(gui->GetFadeColour().a, 0.0f);
    gui->Update(GUI_EVENT_TICK);
    EXPECT_FALSE(gui->IsFading());
}

TEST_F(GUIManagerTest, AnimationsLandOnTheirTargets)
{
    // Positions (x, y) after each tick; the last lands exactly. The slide
    // covers distance x sin(t x 3.14159256 / 2) at t = count / ticks, plus
    // 0.05, truncated: 100 x 0.3827 = 38, 100 x 0.7071 = 70, 100 x 0.9239 = 92;
    // on the diagonal to (30, 40), 50 x 0.7071 = 35.36 along (0.6, 0.8).
    struct Row
    {
        const char* what;
        int kind;  // 0 move, 1 slide
        int targetX, targetY;
        float speedOrTicks;
        std::vector<std::pair<int, int>> path;
    };
    const Row rows[] = {
        {"move at 4 a tick", 0, 10, 0, 4.0f, {{4, 0}, {8, 0}, {10, 0}}},
        {"move at a negative speed", 0, 10, 0, -6.0f, {{6, 0}, {10, 0}}},
        {"slide of 4 ticks", 1, 100, 0, 4, {{38, 0}, {70, 0}, {92, 0}, {100, 0}}},
        {"slide on a diagonal", 1, 30, 40, 2, {{21, 28}, {30, 40}}},
        {"slide of 1 tick", 1, 100, 0, 1, {{100, 0}}},
        {"slide of 0 ticks", 1, 100, 0, 0, {{100, 0}}},
        {"slide of -3 ticks", 1, 100, 0, -3, {{100, 0}}},
    };
    GUIManager* gui = GetGUIManager();
    for (const Row& row : rows)
    {
        // Each row adds a new probe at the origin and deletes it at the end, so the rows never
        // share a position.
        ProbeObject* object = AddProbe("Moving", 0, 0, 10, 10);
        object->handles = false;
        if (row.kind == 0) gui->AddMoveAnimation("a", row.targetX, row.targetY, row.speedOrTicks, object);
        else gui->AddSlideAnimation("a", row.targetX, row.targetY, static_cast<int>(row.speedOrTicks), object);
        for (size_t tick = 0; tick < row.path.size(); tick++)
        {
            EXPECT_TRUE(gui->HasAnimation("a")) << row.what << ", tick " << tick + 1;
            gui->Update(GUI_EVENT_TICK);
            EXPECT_EQ(object->GetLeft(), row.path[tick].first) << row.what << ", tick " << tick + 1;
            EXPECT_EQ(object->GetTop(), row.path[tick].second) << row.what << ", tick " << tick + 1;
            // Animations move the object but never resize it.
            EXPECT_EQ(object->GetWidth(), 10.0f);
        }
        EXPECT_FALSE(gui->HasAnimation("a")) << row.what;
        gui->DeleteObjectPtr(object);
    }
}

TEST_F(GUIManagerTest, FadesSetTheObjectsOwnAlpha)
{
    // (ticks, alphas after each tick) fading from the effective alpha 1.0 x
    // 0.5 of a child towards 1.0.
    struct Row
    {
        int ticks;
        std::vector<float> alphas;
    };
    const Row rows[] = {
        {4, {0.625f, 0.75f, 0.875f, 1.0f}},
        {0, {1.0f}},
        {-2, {1.0f}},
    };
    GUIManager* gui = GetGUIManager();
    ProbeObject* parent = AddProbe("Parent", 0, 0, 10, 10);
    parent->SetAlpha(0.5f);
    ProbeObject* child = new ProbeObject(&log, "child", 0, 0, 1, 1);
    parent->AddSubObject("child", child);
    for (const Row& row : rows)
    {
        // The child's alpha is reset each row, so every fade starts again from the effective 0.5.
        child->SetAlpha(1.0f);
        gui->AddFadeAnimation("fade", 1.0f, row.ticks, child);
        for (float alpha : row.alphas)
        {
            gui->Update(GUI_EVENT_TICK);
            EXPECT_FLOAT_EQ(child->GetAlpha(), alpha) << row.ticks << " ticks";
        }
        EXPECT_TRUE(gui->HasNoAnimations()) << row.ticks << " ticks";
    }
}

TEST_F(GUIManagerTest, AnimationsWaitTheirDelayHideWhenDoneAndRunOnlyOnTicks)
{
    GUIManager* gui = GetGUIManager();
    ProbeObject* object = AddProbe("A", 0, 0, 10, 10);
    GUIAnimation* slide = gui->AddSlideAnimation("s", 10, 0, 1, object);
    slide->delay = 2;
    slide->hideWhenDone = true;
    // The mouse-down does not count toward the delay. The two ticks spend the delay, and the third
    // runs the one-tick slide to 10 and then hides the object.
    gui->Update(GUI_EVENT_MOUSE_DOWN);
    gui->Update(GUI_EVENT_TICK);
    gui->Update(GUI_EVENT_TICK);
    EXPECT_EQ(object->GetLeft(), 0.0f);
    EXPECT_TRUE(object->GetOwnVisible());
    gui->Update(GUI_EVENT_TICK);
    EXPECT_EQ(object->GetLeft(), 10.0f);
    EXPECT_FALSE(object->GetOwnVisible());
    EXPECT_TRUE(gui->HasNoAnimations());
}

TEST_F(GUIManagerTest, SlidesAndFadesReplaceTheirNameWhileMovesAddBeside)
{
    GUIManager* gui = GetGUIManager();
    ProbeObject* object = AddProbe("A", 0, 0, 10, 10);
    gui->AddMoveAnimation("n", 1, 1, 1.0f, object);
    // Two moves under one name both stay. The slide under "n" replaces every "n", leaving one, and
    // the fade under "n" replaces that one again.
    gui->AddMoveAnimation("n", 1, 1, 1.0f, object);
    EXPECT_EQ(gui->GetAnimations()->GetCount(), 2);
    gui->AddSlideAnimation("n", 5, 5, 3, object);
    EXPECT_EQ(gui->GetAnimations()->GetCount(), 1);
    gui->AddFadeAnimation("n", 0.0f, 3, object);
    gui->AddFadeAnimation("other", 0.0f, 3, object);
    EXPECT_EQ(Keys(gui->GetAnimations()), std::vector<std::string>({"n", "other"}));
    // A null name or a null object adds nothing and returns null.
    EXPECT_EQ(gui->AddMoveAnimation(nullptr, 1, 1, 1.0f, object), nullptr);
    EXPECT_EQ(gui->AddSlideAnimation("n", 1, 1, 1, nullptr), nullptr);
    EXPECT_FALSE(gui->HasAnimation(nullptr));
}

TEST_F(GUIManagerTest, ListingsPrintPathsOfEntityNames)
{
    GUIManager* gui = GetGUIManager();
    // The top object prints as "Top", the name it was given, not its key "KeyOfTop".
    ProbeObject* top = AddProbe("KeyOfTop", 0, 0, 1, 1);
    top->SetName("Top");
    ProbeObject* child = new ProbeObject(&log, "c", 0, 0, 1, 1);
    top->AddSubObject("Child", child);
    child->AddSubObject("Grandchild", new ProbeObject(&log, "g", 0, 0, 1, 1));
    top->AddSubObject("Second", new ProbeObject(&log, "s", 0, 0, 1, 1));
    // Names far longer than the 256-byte line: cut short, never overrun.
    ProbeObject* longName = AddProbe("Long", 0, 0, 1, 1);
    longName->SetName(std::string(300, 'n').c_str());

    StderrCapture err;
    // The flat listing prints only the top-level objects. The recursive one walks each subtree in
    // pre-order.
    gui->ListObjects();
    gui->ListObjectsRecursive();
    // 300 n's are cut to 255 plus the newline, filling the 256-byte line exactly.
    std::string longLine = std::string(255, 'n') + "\n";
    EXPECT_EQ(err.Text(), "GUI Object listing:\nTop/\n" + longLine +
                              "GUI Recursive Object listing:\nTop/\nTop/Child/\nTop/Child/Grandchild/\nTop/Second/\n" +
                              longLine);
}
