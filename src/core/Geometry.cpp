/*
 * Answers hit and overlap questions for rectangles, hitboxes and convex polygons. Rectangle tests
 * work on int edges with both ends inclusive, so float edges are truncated first and touching
 * edges overlap. Point-in-polygon compares each edge's heading with the heading from the point to
 * that edge's end vertex. Polygon overlap projects both polygons onto each edge normal of either,
 * and optionally onto a diagonal per edge; any axis where the two ranges do not meet proves them
 * apart.
 */
#include "core/Geometry.h"

#include "core/Truncate.h"

#include <cmath>
#include <cstdlib>

namespace
{
bool Within(int v, int lo, int hi)
{
    return lo <= v && v <= hi;
}

// One axis of RectsOverlap: an end of the first inside the second, or the
// second inside the first (the first inside the second is already covered).
bool AxisOverlap(int a1, int a2, int b1, int b2)
{
    // Example: [0,10] against [3,5] fails both end tests but passes the last one; [0,10] against
    // [10,20] overlaps because 10 lies in both.
    return Within(a1, b1, b2) || Within(a2, b1, b2) || (Within(b1, a1, a2) && Within(b2, a1, a2));
}

bool RectInside(int l1, int t1, int r1, int b1, int l2, int t2, int r2, int b2)
{
    // Also requires the first rectangle to be well formed, left not past right and top not below
    // bottom.
    return l2 <= l1 && l1 <= r1 && r1 <= r2 && t2 <= t1 && t1 <= b1 && b1 <= b2;
}

float CoveredSpan(int a1, int a2, int b1, int b2)
{
    // When the second reaches past the first's far end, the span runs from the second's start to
    // the first's end, else from the first's start to the second's end: [0,10] against [4,20]
    // gives 6.
    return static_cast<float>(b2 >= a2 ? a2 - b1 : b2 - a1);
}

// Degrees per radian.
const float kDegrees = 57.29578f;

float AngleDegrees(float fromX, float fromY, float toX, float toY)
{
    // atan2f yields -180 to 180 degrees; the loop keeps the result at or above -180.
    float angle = atan2f(toY - fromY, toX - fromX) * kDegrees;
    while (angle < -180.0f) angle += 360.0f;
    return angle;
}

struct Projection
{
    float lo;
    float hi;
};

Projection Project(int count, const float* xs, const float* ys, float ax, float ay)
{
    // An empty vertex list leaves lo above hi, which SeparatedOnAxis reads as apart.
    Projection p = {INFINITY, -INFINITY};
    for (int i = 0; i < count; i++)
    {
        float d = xs[i] * ax + ys[i] * ay;
        if (d < p.lo) p.lo = d;
        if (d > p.hi) p.hi = d;
    }
    return p;
}

bool SeparatedOnAxis(int countA, const float* xa, const float* ya, int countB, const float* xb,
                     const float* yb, float ax, float ay)
{
    Projection pa = Project(countA, xa, ya, ax, ay);
    Projection pb = Project(countB, xb, yb, ax, ay);
    return pa.hi < pb.lo || pb.hi < pa.lo;
}

// Tests the normals of one polygon's edges (and, when asked, the direction
// halfway between each edge and its normal) as separating axes.
bool EdgesSeparate(int count, const float* xs, const float* ys, int countA, const float* xa,
                   const float* ya, int countB, const float* xb, const float* yb, bool diagonals)
{
    // Fewer than three vertices offer no edge to test, so this polygon proves nothing apart.
    if (count < 3) return false;
    for (int i = 0; i < count; i++)
    {
        int j = (i + 1) % count;
        float ex = xs[j] - xs[i];
        float ey = ys[j] - ys[i];
        // (-ey, ex) is the edge turned a quarter turn; for edge (1, 0) the normal is (0, 1) and
        // the diagonal, edge plus normal, is (1, 1).
        float nx = -ey;
        float ny = ex;
        if (SeparatedOnAxis(countA, xa, ya, countB, xb, yb, nx, ny)) return true;
        if (diagonals && SeparatedOnAxis(countA, xa, ya, countB, xb, yb, ex + nx, ey + ny)) return true;
    }
    return false;
}

bool PolygonsApart(int countA, const float* xa, const float* ya, int countB, const float* xb,
                   const float* yb, bool diagonals)
{
    return EdgesSeparate(countA, xa, ya, countA, xa, ya, countB, xb, yb, diagonals) ||
           EdgesSeparate(countB, xb, yb, countA, xa, ya, countB, xb, yb, diagonals);
}

void SplitPolygon(const ConvexPolygon* polygon, int* count, float** xs, float** ys)
{
    *count = TruncateToInt(polygon[0]);
    // A negative count becomes 0; the extra slot keeps each allocation nonzero even then. The
    // caller frees both arrays.
    if (*count < 0) *count = 0;
    *xs = static_cast<float*>(malloc(sizeof(float) * (*count + 1)));
    *ys = static_cast<float*>(malloc(sizeof(float) * (*count + 1)));
    for (int i = 0; i < *count; i++)
    {
        (*xs)[i] = polygon[1 + 2 * i];
        (*ys)[i] = polygon[2 + 2 * i];
    }
}
}

bool IsPointInRect(int x, int y, int left, int top, int right, int bottom)
{
    return Within(x, left, right) && Within(y, top, bottom);
}

bool IsPointInRectF(int x, int y, float left, float top, float right, float bottom)
{
    // Edges truncate: a left of 2.9 becomes 2, so x = 2 is inside.
    return IsPointInRect(x, y, TruncateToInt(left), TruncateToInt(top), TruncateToInt(right),
                         TruncateToInt(bottom));
}

bool RectsOverlap(int l1, int t1, int r1, int b1, int l2, int t2, int r2, int b2)
{
    return AxisOverlap(l1, r1, l2, r2) && AxisOverlap(t1, b1, t2, b2);
}

bool HitboxOverlapsRect(Hitbox box, int left, int top, int right, int bottom)
{
    return RectsOverlap(TruncateToInt(box.left), TruncateToInt(box.top), TruncateToInt(box.right),
                        TruncateToInt(box.bottom), left, top, right, bottom);
}

bool HitboxesOverlap(Hitbox a, Hitbox b)
{
    return HitboxOverlapsRect(a, TruncateToInt(b.left), TruncateToInt(b.top), TruncateToInt(b.right),
                              TruncateToInt(b.bottom));
}

bool HitboxesOverlapF(Hitbox a, Hitbox b)
{
    return HitboxesOverlap(a, b);
}

bool RectsNested(int l1, int t1, int r1, int b1, int l2, int t2, int r2, int b2)
{
    return RectInside(l1, t1, r1, b1, l2, t2, r2, b2) || RectInside(l2, t2, r2, b2, l1, t1, r1, b1);
}

bool HitboxRectNested(Hitbox box, int left, int top, int right, int bottom)
{
    return RectsNested(TruncateToInt(box.left), TruncateToInt(box.top), TruncateToInt(box.right),
                       TruncateToInt(box.bottom), left, top, right, bottom);
}

bool IsPointInConvexPolygon(float x, float y, const ConvexPolygon* polygon)
{
    if (!polygon) return false;
    // A count of 0 or less runs no edge test and reads as inside.
    int count = TruncateToInt(polygon[0]);
    for (int i = 0; i < count; i++)
    {
        int j = (i + 1) % count;
        float xi = polygon[1 + 2 * i], yi = polygon[2 + 2 * i];
        float xj = polygon[1 + 2 * j], yj = polygon[2 + 2 * j];
        float edge = AngleDegrees(xi, yi, xj, yj);
        float target = AngleDegrees(x, y, xj, yj);
        // Inside when the heading to vertex j lies from 180 degrees below the edge's heading up to
        // it, both ends included, so points on an edge count. The second test wraps: for edge
        // heading -90 the range is -270 to -90, and a heading of 135 matches as -225. Example,
        // square (0,0),(10,0),(10,10),(0,10): (15,5) heads 135 to (10,10) against edge heading 90,
        // fails both tests and is outside.
        bool inside = (target >= edge - 180.0f && target <= edge) ||
                      (target - 360.0f >= edge - 180.0f && target - 360.0f <= edge);
        if (!inside) return false;
    }
    return true;
}

float Distance2D(float x1, float x2, float y1, float y2)
{
    return sqrtf((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

bool Box6OverlapsEdges(const float* box6, float left, float top, float right, float bottom)
{
    return Box6OverlapsRect(box6, TruncateToInt(left), TruncateToInt(top), TruncateToInt(right),
                            TruncateToInt(bottom));
}

bool Box6OverlapsRect(const float* box6, int left, int top, int right, int bottom)
{
    return RectsOverlap(TruncateToInt(box6[0]), TruncateToInt(box6[1]), TruncateToInt(box6[2]),
                        TruncateToInt(box6[3]), left, top, right, bottom);
}

bool Box6RectNested(const float* box6, int left, int top, int right, int bottom)
{
    return RectsNested(TruncateToInt(box6[0]), TruncateToInt(box6[1]), TruncateToInt(box6[2]),
                       TruncateToInt(box6[3]), left, top, right, bottom);
}

bool HitboxEdgesNested(Hitbox box, float left, float top, float right, float bottom)
{
    return HitboxRectNested(box, TruncateToInt(left), TruncateToInt(top), TruncateToInt(right),
                            TruncateToInt(bottom));
}

float RectOverlapFraction(int l1, int t1, int r1, int b1, int l2, int t2, int r2, int b2)
{
    int area = (r1 - l1) * (b1 - t1);
    // A first rectangle of zero or negative area, or no overlap, gives 0.
    if (area <= 0 || !RectsOverlap(l1, t1, r1, b1, l2, t2, r2, b2)) return 0.0f;
    // Example: first (0,0)-(10,10), second (4,5)-(20,20): spans 6 and 5 give 30 of 100, so 0.3;
    // the result is clamped to 1.
    float fraction = CoveredSpan(l1, r1, l2, r2) * CoveredSpan(t1, b1, t2, b2) / static_cast<float>(area);
    return fraction > 1.0f ? 1.0f : fraction;
}

float HitboxOverlapFraction(Hitbox box, int left, int top, int right, int bottom)
{
    return RectOverlapFraction(TruncateToInt(box.left), TruncateToInt(box.top), TruncateToInt(box.right),
                               TruncateToInt(box.bottom), left, top, right, bottom);
}

bool IsPointInPolygonXY(float x, float y, int count, const float* xs, const float* ys)
{
    if (count < 0 || !xs || !ys) return false;
    // Repacks the arrays into the ConvexPolygon layout, count first, so the angle test serves both
    // forms; count 0 thus reads as inside.
    float* polygon = static_cast<float*>(malloc(sizeof(float) * (1 + 2 * count)));
    polygon[0] = static_cast<float>(count);
    for (int i = 0; i < count; i++)
    {
        polygon[1 + 2 * i] = xs[i];
        polygon[2 + 2 * i] = ys[i];
    }
    bool inside = IsPointInConvexPolygon(x, y, polygon);
    free(polygon);
    return inside;
}

float Distance3D(float x1, float x2, float y1, float y2, float z1, float z2)
{
    return sqrtf((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) + (z1 - z2) * (z1 - z2));
}

bool PolygonsOverlap(const ConvexPolygon* a, const ConvexPolygon* b)
{
    if (!a || !b) return false;
    int countA, countB;
    float *xa, *ya, *xb, *yb;
    SplitPolygon(a, &countA, &xa, &ya);
    SplitPolygon(b, &countB, &xb, &yb);
    bool overlap = !PolygonsApart(countA, xa, ya, countB, xb, yb, false);
    free(xa);
    free(ya);
    free(xb);
    free(yb);
    return overlap;
}

bool PolygonsOverlapXY(int countA, const float* xa, const float* ya, int countB, const float* xb,
                       const float* yb)
{
    if (!xa || !ya || !xb || !yb) return false;
    // Also tests each edge's diagonal axis; counts are not checked here, and a side with fewer
    // than three vertices adds no axes.
    return !PolygonsApart(countA, xa, ya, countB, xb, yb, true);
}

bool HitboxOverlapsPolygon(Hitbox box, int count, const float* xs, const float* ys)
{
    // Corners in clockwise order on a y-down screen; these edges stay float, not truncated as in
    // the rectangle tests.
    const float bx[4] = {box.left, box.right, box.right, box.left};
    const float by[4] = {box.top, box.top, box.bottom, box.bottom};
    return PolygonsOverlapXY(4, bx, by, count, xs, ys);
}
