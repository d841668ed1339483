#include "world/TerrainMover.h"

#include "core/Hitbox.h"
#include "core/ProcessReset.h"
#include "core/Truncate.h"
#include "world/MapManager.h"

#include <cmath>
#include <cstdio>

MovementFlags gMovementFlags = {false, false, false, false, false};

namespace
{
const ProcessReset kReset("world", "movement flags",
                          [] { gMovementFlags = MovementFlags{false, false, false, false, false}; });
}

namespace
{
const int kMoveIterationLimit = 50;
// Far beyond what 50 iterations can use; keeps the steps and their carry
// well inside an int.
const double kMaxSpeed = 1e9;

// Edges are truncated toward zero after any +-1 on the float value, as the
// box queries do; huge edges hold at the int range.
int Edge(float value)
{
    return TruncateToInt(value);
}

void ShiftX(Hitbox* box, float d)
{
    box->left += d;
    box->right += d;
    box->x += d;
}

void ShiftY(Hitbox* box, float d)
{
    box->top += d;
    box->bottom += d;
    box->y += d;
}

double ClampSpeed(double v)
{
    return v > kMaxSpeed ? kMaxSpeed : (v < -kMaxSpeed ? -kMaxSpeed : v);
}

// One horizontal pixel step with its permissions; climbOK may be spent.
void StepAcross(MapManager* map, Hitbox* box, int stepsX, bool* climbOK, bool dropOK)
{
    const MovementFlags& flags = gMovementFlags;
    float d = stepsX > 0 ? 1.0f : -1.0f;
    int column = stepsX > 0 ? Edge(box->right) : Edge(box->left - 1.0f);
    int top = Edge(box->top), bottom = Edge(box->bottom);
    if (flags.passThroughWalls || map->IsColumnClear(column, top, bottom))
    {
        bool step = flags.allowLedgeWalkOff;
        if (!step)
        {
            // Without leave to walk off, the new column needs ground under it.
            step = map->IsSolidAt(column, bottom);
            if (!step && *climbOK)
            {
                float width = box->right - box->left;
                step = map->IsSolidAt(column, Edge(box->bottom + width - 1.0f));
            }
        }
        if (step) ShiftX(box, d);
    }
    else if (*climbOK && map->IsColumnClear(column, top, Edge(box->bottom - 1.0f)))
    {
        // Only the lowest row is blocked: up the one-pixel rise.
        ShiftX(box, d);
        ShiftY(box, -1.0f);
        *climbOK = false;
    }
    else if (dropOK && map->IsColumnClear(column, Edge(box->top + 1.0f), bottom))
    {
        ShiftX(box, d);
        ShiftY(box, 1.0f);
    }
    // Ground snap: onto ground one pixel below the box.
    if (*climbOK && map->IsRowClear(Edge(box->bottom), Edge(box->left), Edge(box->right)) &&
        map->IsBlockedBelow(*box))
        ShiftY(box, 1.0f);
}
}

bool MoveHitbox(double dx, double dy, double dz, Hitbox* box)
{
    bool caught = false;
    MapManager* map = GetMapManager();
    // A speed that is no number moves nothing (and the remainders keep what
    // they held); a huge one is as good as the iteration limit allows.
    if (box && map && std::isfinite(dx) && std::isfinite(dy))
    {
        dx = ClampSpeed(dx);
        dy = ClampSpeed(dy);
        int stepsX = static_cast<int>(dx), stepsY = static_cast<int>(dy), stepsZ = 0;
        bool oneWay = gMovementFlags.landOnOneWayPlatforms;
        SplitMoveWithRemainders(dx, dy, dz, &stepsX, &stepsY, &stepsZ, box);
        int iterations = 0;
        while ((stepsX != 0 || stepsY != 0) && !caught)
        {
            bool climbOK = gMovementFlags.climbSlopes && !map->IsBlockedAbove(*box);
            bool dropOK = gMovementFlags.descendSlopes && !map->IsBlockedBelow(*box);

            gMovementFlags.landOnOneWayPlatforms = false;
            if (stepsX != 0)
            {
                StepAcross(map, box, stepsX, &climbOK, dropOK);
                stepsX += stepsX > 0 ? -1 : 1;
            }
            gMovementFlags.landOnOneWayPlatforms = oneWay;

            if (stepsY != 0)
            {
                int d = stepsY > 0 ? 1 : -1;
                int row = stepsY > 0 ? Edge(box->bottom) : Edge(box->top - 1.0f);
                if (map->IsRowClear(row, Edge(box->left), Edge(box->right))) ShiftY(box, static_cast<float>(d));
                stepsY -= d;
            }

            if (++iterations == kMoveIterationLimit)
            {
                fprintf(stderr, "Movement loop got caught\n");
                caught = true;
            }
        }
    }
    gMovementFlags.climbSlopes = false;
    gMovementFlags.descendSlopes = false;
    gMovementFlags.allowLedgeWalkOff = false;
    gMovementFlags.landOnOneWayPlatforms = false;
    return caught;
}

void SplitMoveWithRemainders(double dx, double dy, double, int* stepsX, int* stepsY, int*, Hitbox* box)
{
    if (!box || !stepsX || !stepsY) return;
    box->fracX += dx - *stepsX;
    if (box->fracX >= 1.0f)
    {
        box->fracX -= 1.0f;
        (*stepsX)++;
    }
    else if (box->fracX <= -1.0f)
    {
        box->fracX += 1.0f;
        (*stepsX)--;
    }
    box->fracY += dy - *stepsY;
    if (box->fracY >= 1.0f)
    {
        box->fracY -= 1.0f;
        (*stepsY)++;
    }
    else if (box->fracY <= -1.0f)
    {
        box->fracY += 1.0f;
        (*stepsY)--;
    }
}

void AccumulateRemainder(float* delta, float* remainder, int* count)
{
    if (!delta || !remainder || !count) return;
    float sum = *remainder + (*delta - static_cast<float>(*count));
    // The whole units are carried at once: a value that is no number, or
    // one whose units would overflow the count, is left where it was.
    if (!std::isfinite(sum)) return;
    float whole = truncf(sum);
    double carried = static_cast<double>(*count) + whole;
    if (carried > 2147483647.0 || carried < -2147483648.0) return;
    *remainder = sum - whole;
    *count = static_cast<int>(carried);
}

namespace
{
// The four tests of a crawl step, scanned only when a rule asks.
struct CrawlProbe
{
    MapManager* map;
    const Hitbox* box;

    bool BelowClear() const { return map->IsRowClear(Edge(box->bottom + 1.0f), Edge(box->left), Edge(box->right)); }
    bool AboveClear() const { return map->IsRowClear(Edge(box->top - 1.0f), Edge(box->left), Edge(box->right)); }
    bool LeftClear() const { return map->IsColumnClear(Edge(box->left - 1.0f), Edge(box->top), Edge(box->bottom)); }
    bool RightClear() const { return map->IsColumnClear(Edge(box->right + 1.0f), Edge(box->top), Edge(box->bottom)); }
};

// One crawl step: the first rule of the side's row that matches; returns
// the new side.
int CrawlStep(MapManager* map, Hitbox* box, bool forward, int side)
{
    CrawlProbe probe = {map, box};
    if (forward)
    {
        switch (side)
        {
        case 0:
            if (probe.BelowClear()) return ShiftY(box, 2.0f), 1;
            if (!probe.RightClear()) return 2;
            ShiftX(box, 1.0f);
            return 0;
        case 1:
            if (probe.LeftClear()) return ShiftX(box, -1.0f), 3;
            if (!probe.BelowClear()) return 0;
            ShiftY(box, 1.0f);
            return 1;
        case 3:
            if (probe.AboveClear()) return ShiftY(box, -1.0f), 2;
            if (!probe.LeftClear()) return 1;
            ShiftX(box, -1.0f);
            return 3;
        default:
            if (probe.RightClear()) return ShiftX(box, 2.0f), 0;
            if (!probe.AboveClear()) return 3;
            ShiftY(box, -1.0f);
            return side;
        }
    }
    switch (side)
    {
    case 0:
        if (probe.BelowClear()) return ShiftY(box, 2.0f), 2;
        if (!probe.LeftClear()) return 1;
        ShiftX(box, -1.0f);
        return 0;
    case 1:
        if (probe.LeftClear()) return ShiftX(box, -1.0f), 0;
        if (!probe.AboveClear()) return 3;
        ShiftY(box, -1.0f);
        return 1;
    case 3:
        if (probe.AboveClear()) return ShiftY(box, -1.0f), 1;
        if (!probe.RightClear()) return 2;
        ShiftX(box, 1.0f);
        return 3;
    default:
        if (probe.RightClear()) return ShiftX(box, 2.0f), 3;
        if (!probe.BelowClear()) return 0;
        ShiftY(box, 1.0f);
        return side;
    }
}
}

void CrawlHitbox(int steps, Hitbox* box)
{
    MapManager* map = GetMapManager();
    if (!box || !map) return;
    bool forward = steps > 0;
    // The magnitude of INT_MIN is still defined as an unsigned count.
    unsigned count = steps < 0 ? 0u - static_cast<unsigned>(steps) : static_cast<unsigned>(steps);
    int side = TruncateToInt(box->z);
    for (unsigned i = 0; i < count; i++)
    {
        side = CrawlStep(map, box, forward, side);
        box->z = static_cast<float>(side);
    }
}
