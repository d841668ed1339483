// Renderables ordered by depth through the list's comparator sort.
#include "core/NamedList.h"
#include "gui/IRenderable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A renderable with a fixed depth and a tag to name it in the sorted order.
class Layer : public IRenderable
{
public:
    Layer(const char* tag, float depth) : tag(tag), depth(depth) {}
    float GetDepth() override { return depth; }
    std::string tag;
    float depth;
};

int Compare(IRenderable* a, IRenderable* b)
{
    // CompareRenderDepth takes list nodes, so each renderable goes into a zeroed node's data.
    NamedListNode na = {}, nb = {};
    na.data = a;
    nb.data = b;
    return CompareRenderDepth(&na, &nb);
}
}

TEST(IRenderable, DepthsCompareWithATolerance)
{
    struct Row
    {
        float a, b;
        int result;
    };
    const Row rows[] = {
        {0.5f, 0.6f, -1}, {0.6f, 0.5f, 1}, {0.1f, 0.10000005f, 0}, {-2.0f, -2.0f, 0}, {-0.5f, -0.52f, 1},
    };
    for (const Row& row : rows)
    {
        Layer a("a", row.a), b("b", row.b);
        EXPECT_EQ(Compare(&a, &b), row.result) << row.a << " against " << row.b;
    }
    IRenderable plain;
    // A plain IRenderable has depth 0.
    EXPECT_EQ(plain.GetDepth(), 0.0f);
}

TEST(IRenderable, ARenderListSortsByAscendingDepthKeepingEqualsInOrder)
{
    Layer back("back", -0.75f), player("player", -0.5f), front("front", -0.25f), letter("letter", -0.5f),
        near("near", -0.50000003f);
    NamedList list(false);
    // Each layer adds itself under the name "X".
    for (Layer* layer : {&front, &player, &back, &letter, &near}) layer->AddToRenderList(&list);
    EXPECT_STREQ(list.GetNameAt(0), "X");
    list.SortWith(CompareRenderDepth);
    std::vector<std::string> order;
    for (int i = 0; i < list.GetCount(); i++) order.push_back(static_cast<Layer*>(list.GetAt(i))->tag);
    // player, letter and near are all about -0.5 and keep the order they were added in, between
    // back at -0.75 and front at -0.25.
    EXPECT_EQ(order, std::vector<std::string>({"back", "player", "letter", "near", "front"}));
    // Relinked both ways.
    EXPECT_EQ(list.CursorLast(), &front);
    EXPECT_EQ(list.CursorPrev(), &near);
    // A null comparator leaves the order as it is.
    list.SortWith(nullptr);
    EXPECT_EQ(list.GetFirst(), &back);
}
