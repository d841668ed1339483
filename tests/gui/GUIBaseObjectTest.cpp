// The GUI base object: hit tests, the routing of events through children,
// geometry, alpha, the child list, paths and cells.
#include "core/NamedList.h"
#include "gui/GUIManager.h"
#include "gui/GUITestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

class GUIBaseObjectTest : public GUITest
{
};
}

TEST_F(GUIBaseObjectTest, TheRectangleHitsWithTruncatedEdgesIncluded)
{
    GUIBaseObject object;
    object.SetRect(10.7f, 20.0f, 30.0f, 40.9f);
    struct Row
    {
        int x, y;
        bool inside;
    };
    // The left edge 10.7 truncates to 10, so x 10 hits and 9 misses. The right edge 30 and the
    // bottom 40.9 (truncated to 40) are both inside, so (30, 40) hits, while x 31 or y 41 misses.
    const Row rows[] = {{10, 20, true}, {9, 20, false},  {30, 40, true},
                        {31, 40, false}, {30, 41, false}, {20, 19, false}};
    for (const Row& row : rows) EXPECT_EQ(object.ContainsPoint(row.x, row.y), row.inside) << row.x << ", " << row.y;
}

TEST_F(GUIBaseObjectTest, ChildrenAreAskedFirstInTheirParentsCoordinates)
{
    // The parent's corner (20.9, 10.2) shifts children by (20, 10).
    ProbeObject* parent = AddProbe("P", 20.9f, 10.2f, 100, 100);
    ProbeObject* top = new ProbeObject(&log, "C1", 5, 5, 15, 15);
    ProbeObject* under = new ProbeObject(&log, "C2", 0, 0, 15, 15);
    parent->AddSubObject("C1", top);
    parent->AddSubObject("C2", under);
    struct Row
    {
        const char* what;
        bool topHandles;
        int x, y;
        Log expected;
    };
    // C1 was added first and is asked first. Each entry gives the probe, the event and the point
    // it received: the mouse at (25, 15) minus the corner (20, 10) is (5, 5). At (60, 60) both
    // children are asked at (40, 50), outside their squares, and the event then reaches P at (60,
    // 60).
    const Row rows[] = {
        {"the head child handles", true, 25, 15, {"C1 0 5 5"}},
        {"the head child declines", false, 25, 15, {"C1 0 5 5", "C2 0 5 5"}},
        {"no child under the mouse", true, 60, 60, {"C1 0 40 50", "C2 0 40 50", "P 0 60 60"}},
    };
    for (const Row& row : rows)
    {
        log.clear();
        top->handles = row.topHandles;
        PlaceMouse(row.x, row.y);
        GetGUIManager()->Update(GUI_EVENT_MOUSE_DOWN);
        EXPECT_EQ(log, row.expected) << row.what;
    }
    // A hidden parent's children are never asked.
    log.clear();
    // After Hide, the dispatch reaches neither the parent nor its children, so nothing is logged.
    parent->Hide();
    GetGUIManager()->Update(GUI_EVENT_MOUSE_DOWN);
    EXPECT_TRUE(log.empty());
}

TEST_F(GUIBaseObjectTest, TheTopModalMarksItsSubtreeAndAChildThatHandlesKeepsTheMark)
{
    GUIManager* gui = GetGUIManager();
    ProbeObject* outside = AddProbe("Outside", 0, 0, 240, 180);
    // Outside covers the whole screen but declines, so the event can still travel on. Its mark
    // shows whether it was treated as part of the modal subtree.
    outside->handles = false;
    ProbeObject* modal = AddProbe("Modal", 0, 0, 100, 100);
    ProbeObject* child = new ProbeObject(&log, "Child", 0, 0, 50, 50);
    modal->AddSubObject("Child", child);
    modal->SetModalBlocksInput(true);
    gui->PushModal(modal);
    PlaceMouse(10, 10);

    // The child handles: the mark stays until the next dispatch clears it.
    gui->Update(GUI_EVENT_MOUSE_DOWN);
    EXPECT_FALSE(outside->sawInsideTopModal);
    EXPECT_TRUE(child->sawInsideTopModal);
    EXPECT_TRUE(gui->IsInsideTopModal());

    // The modal object's own reaction: the mark is put back afterwards.
    child->handles = false;
    gui->Update(GUI_EVENT_MOUSE_DOWN);
    EXPECT_TRUE(modal->sawInsideTopModal);
    EXPECT_FALSE(gui->IsInsideTopModal());
    // The mark is off, yet the modal's blocking flag still makes the manager report input as
    // blocked.
    EXPECT_TRUE(gui->IsInputBlocked());
}

TEST_F(GUIBaseObjectTest, GeometryVisibilityAndAlpha)
{
    GUIBaseObject parent, child;
    parent.SetRect(10, 20, 50, 60);
    EXPECT_EQ(parent.GetWidth(), 40.0f);
    float cx = 0, cy = 0;
    parent.GetRect(nullptr, nullptr, nullptr, nullptr, &cx, &cy);
    // The centre is the midpoint of (10, 20)-(50, 60), so (30, 40).
    EXPECT_EQ(cx, 30.0f);
    EXPECT_EQ(cy, 40.0f);
    parent.MoveTo(100, 200);
    EXPECT_EQ(parent.GetRight(), 140.0f);
    // MoveTo keeps the 40 by 40 size, so the right edge is 100 + 40 and the bottom is 200 + 40.
    EXPECT_EQ(parent.GetBottom(), 240.0f);
    parent.SetSize(5, 6);
    EXPECT_EQ(parent.GetLeft(), 100.0f);
    // SetSize keeps the corner, so the bottom is 200 + 6.
    EXPECT_EQ(parent.GetBottom(), 206.0f);

    child.SetParent(&parent);
    parent.SetAlpha(0.5f);
    child.SetAlpha(0.5f);
    // An inherited alpha multiplies by the parent's: 0.5 * 0.5 = 0.25. With inheritance off, only
    // the child's own 0.5 counts.
    EXPECT_FLOAT_EQ(child.GetEffectiveAlpha(), 0.25f);
    child.SetInheritAlpha(false);
    EXPECT_FLOAT_EQ(child.GetEffectiveAlpha(), 0.5f);

    parent.ToggleVisible();
    EXPECT_TRUE(child.GetOwnVisible());
    // The child's own flag stays set; it is invisible only because its parent is hidden.
    EXPECT_FALSE(child.IsVisible());
    parent.SetVisible(true);
    EXPECT_TRUE(child.IsVisible());
    // The child was linked with SetParent only, not added as a sub-object, and the link is cleared
    // before both stack objects go.
    child.SetParent(nullptr);
}

TEST_F(GUIBaseObjectTest, ChildrenAreFoundByKeyAndNamedAfterIt)
{
    ProbeObject* root = AddProbe("Root", 0, 0, 1, 1);
    ProbeObject* a = new ProbeObject(&log, "a", 0, 0, 1, 1);
    ProbeObject* b = new ProbeObject(&log, "b", 0, 0, 1, 1);
    ProbeObject* deep = new ProbeObject(&log, "deep", 0, 0, 1, 1);
    root->AddSubObject("A", a);
    root->AddSubObject("B", b);
    a->AddSubObject("Deep", deep);
    GUIBaseObject refused;
    // A null key is refused, so the count stays at the two keyed children.
    root->AddSubObject(nullptr, &refused);
    EXPECT_EQ(root->GetChildren()->GetCount(), 2);

    EXPECT_STREQ(deep->GetName(), "Deep");
    EXPECT_EQ(deep->GetParent(), a);
    // The search from root goes below its direct children and finds deep under A.
    EXPECT_EQ(root->FindSubObject("Deep"), deep);
    // Keys, not entity names.
    deep->SetName("Renamed");
    EXPECT_EQ(root->FindSubObject("Renamed"), nullptr);
    EXPECT_EQ(root->FindSubObject("Deep"), deep);

    char path[256] = "";
    deep->AppendPath(path, sizeof path);
    // The path joins each ancestor's name from the top down, each followed by a slash. It uses
    // deep's current name, not its key.
    EXPECT_STREQ(path, "Unnamed GUI Object/A/Renamed/");

    // Detaching hands back b with its parent cleared and does not destroy it, so the test deletes
    // b itself.
    EXPECT_EQ(root->DetachSubObjectPtr(b), b);
    EXPECT_EQ(b->GetParent(), nullptr);
    root->RemoveSubObject("A");
    // Removing A destroys it together with its child deep, parent first.
    EXPECT_EQ(log, Log({"a ~", "deep ~"}));
    delete b;
}

TEST_F(GUIBaseObjectTest, LocalPointsReachTheScreenThroughEveryAncestor)
{
    GUIBaseObject parent;
    GUIBaseObject* child = new GUIBaseObject();
    parent.SetRect(20.9f, 10, 100, 100);
    child->SetRect(5.5f, 3, 10, 10);
    parent.AddSubObject("child", child);
    // x: 1 + 5.5 = 6.5 -> 6, 6 + 20.9 = 26.9 -> 26; y: 1 + 3 + 10.
    int x = 1, y = 1;
    child->LocalToScreen(&x, &y);
    EXPECT_EQ(x, 26);
    EXPECT_EQ(y, 14);
}

TEST_F(GUIBaseObjectTest, CellsLinkWithinTheirArray)
{
    GUIBaseObject object;
    object.SetCellCount(3);
    // Cell 0's four links: cell 1, cell 2, nothing for -1, and nothing for 3, which is past the
    // three cells.
    object.LinkCells(0, 1, 2, -1, 3);
    NavCell* first = object.GetCell(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->links[0], object.GetCell(1));
    EXPECT_EQ(first->links[1], object.GetCell(2));
    EXPECT_EQ(first->links[2], nullptr);
    EXPECT_EQ(first->links[3], nullptr);
    // Index 3 is past the three cells; the call must leave the cells unharmed.
    object.LinkCells(3, 0, 0, 0, 0);
    object.SetCurrentCell(object.GetCell(2));
    EXPECT_EQ(object.GetCurrentCellIndex(), 2);
    NavCell elsewhere = {};
    // A cell outside the object's array reads back as index 0.
    object.SetCurrentCell(&elsewhere);
    EXPECT_EQ(object.GetCurrentCellIndex(), 0);
    object.SetCellCount(0);
    // With no cells left, every lookup gives null.
    EXPECT_EQ(object.GetCell(0), nullptr);
}
