/*
 * Tests the hit-test helpers: rectangle overlap and point tests whose edges are inclusive and
 * truncated to integers, nesting checks, and convex polygons given as a count followed by x, y
 * pairs. It also covers separate-array polygons, distances, separating-axis polygon overlap and
 * the overlapped fraction of a rectangle.
 */
#include "core/Geometry.h"

#include <gtest/gtest.h>

namespace
{
// Builds a hitbox from left, top, right and bottom and leaves every other field zero.
Hitbox Box(float l, float t, float r, float b)
{
    Hitbox h = {};
    h.left = l;
    h.top = t;
    h.right = r;
    h.bottom = b;
    return h;
}
}

// Each case table entry is checked with both the integer and the float overlap function, and both
// are expected to give the same answer.
TEST(Geometry, RectanglesWithInclusiveTruncatedEdges)
{
    struct Case
    {
        Hitbox a, b;
        bool overlap;
    } cases[] = {
        {Box(10, 10, 20, 20), Box(20, 10, 30, 20), true},    // touching edges overlap
        {Box(10, 10, 19.9f, 20), Box(20, 10, 30, 20), false}, // 19.9 is taken as 19
        {Box(-0.5f, 0, 5, 5), Box(-3, 0, -1, 5), false},      // -0.5 is taken as 0
        {Box(0, 0, 100, 100), Box(40, 40, 50, 50), true},     // nested
        {Box(40, 40, 50, 50), Box(0, 0, 100, 100), true},
        {Box(0, 0, 10, 10), Box(0, 11, 10, 20), false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(HitboxesOverlap(c.a, c.b), c.overlap) << c.a.left << "," << c.a.right << " vs " << c.b.left;
        EXPECT_EQ(HitboxesOverlapF(c.a, c.b), c.overlap);
    }
    // Rectangles that share only the corner point 5, 5 still count as overlapping.
    EXPECT_TRUE(HitboxOverlapsRect(Box(0, 0, 5, 5), 5, 5, 9, 9));
}

TEST(Geometry, PointsAndNesting)
{
    // Edges are inclusive, so x 10 lies inside a rectangle whose right edge is 10, but x 11 does
    // not.
    EXPECT_TRUE(IsPointInRect(10, 10, 0, 0, 10, 10));
    EXPECT_FALSE(IsPointInRect(11, 10, 0, 0, 10, 10));
    EXPECT_TRUE(IsPointInRectF(10, 10, 0, 0, 10.7f, 10.2f));
    // Identical rectangles count as nested.
    EXPECT_TRUE(RectsNested(0, 0, 5, 5, 0, 0, 5, 5));
    EXPECT_TRUE(RectsNested(0, 0, 10, 10, 2, 2, 4, 4));
    EXPECT_FALSE(RectsNested(0, 0, 10, 10, 5, 5, 15, 15));
    // The right and bottom edges 2.9 truncate to 2, so the hitbox fits exactly inside 1, 1, 2, 2.
    EXPECT_TRUE(HitboxRectNested(Box(1, 1, 2.9f, 2.9f), 1, 1, 2, 2));
}

TEST(Geometry, ConvexPolygonClockwiseOnScreen)
{
    // A square listed clockwise on a y-down screen.
    const float square[] = {4, 0, 0, 10, 0, 10, 10, 0, 10};
    EXPECT_TRUE(IsPointInConvexPolygon(5, 5, square));
    // A point on the left edge counts as inside.
    EXPECT_TRUE(IsPointInConvexPolygon(0, 5, square));
    EXPECT_FALSE(IsPointInConvexPolygon(-1, 5, square));
    EXPECT_FALSE(IsPointInConvexPolygon(11, 5, square));
    EXPECT_FALSE(IsPointInConvexPolygon(5, -1, square));
    EXPECT_FALSE(IsPointInConvexPolygon(5, 11, square));
    // A null polygon contains nothing, while a vertex count of zero gives no edge that could
    // reject the point.
    EXPECT_FALSE(IsPointInConvexPolygon(5, 5, nullptr));
    const float none[] = {0};
    EXPECT_TRUE(IsPointInConvexPolygon(99, 99, none));

    const float xs[] = {0, 10, 10, 0};
    const float ys[] = {0, 0, 10, 10};
    // The x and y coordinates come in separate arrays, with the vertex count given explicitly.
    EXPECT_TRUE(IsPointInPolygonXY(5, 5, 4, xs, ys));
}

TEST(Geometry, DistancesTakeCoordinatesAxisByAxis)
{
    // Arguments run x1, x2, y1, y2 (then z1, z2), so the first call measures from 0, 0 to 3, 4,
    // giving 5. The second measures deltas 2, 3 and 6, giving 7.
    EXPECT_FLOAT_EQ(Distance2D(0, 3, 0, 4), 5.0f);
    EXPECT_FLOAT_EQ(Distance3D(0, 2, 0, 3, 0, 6), 7.0f);
}

TEST(Geometry, SeparatingAxisAndOverlapFraction)
{
    const float a[] = {4, 0, 0, 10, 0, 10, 10, 0, 10};
    const float b[] = {3, 5, 5, 20, 5, 5, 20};
    const float c[] = {4, 20, 20, 30, 20, 30, 30, 20, 30};
    // b is a triangle with a corner at 5, 5 inside a, while c is a square from 20 to 30 that is
    // clear of a.
    EXPECT_TRUE(PolygonsOverlap(a, b));
    EXPECT_FALSE(PolygonsOverlap(a, c));
    const float xs[] = {12, 20, 20, 12};
    const float ys[] = {0, 0, 10, 10};
    // The polygon spans x 12 to 20, so a hitbox ending at 10 misses it and one widened to 15
    // reaches it.
    EXPECT_FALSE(HitboxOverlapsPolygon(Box(0, 0, 10, 10), 4, xs, ys));
    EXPECT_TRUE(HitboxOverlapsPolygon(Box(0, 0, 15, 10), 4, xs, ys));

    // The intersection 5..10 by 0..10 has area 50, half of the first rectangle's 100, so the
    // fraction is taken relative to the first rectangle. A zero-width first rectangle yields 0.
    EXPECT_FLOAT_EQ(RectOverlapFraction(0, 0, 10, 10, 5, 0, 20, 10), 0.5f);
    EXPECT_FLOAT_EQ(RectOverlapFraction(0, 0, 10, 10, 50, 50, 60, 60), 0.0f);
    EXPECT_FLOAT_EQ(RectOverlapFraction(0, 0, 0, 10, 0, 0, 10, 10), 0.0f);
}
