/*
 * Tests of the terrain mover: boxes are moved a pixel at a time over small levels drawn from
 * predicates, with the result checked against tables of resting places. Each case loads its level
 * through `Use`, sets the movement switches through `SetFlags`, and calls `MoveHitbox` or
 * `CrawlHitbox` on a hitbox built by `Box`. The switches live in the shared `gMovementFlags`,
 * which `MoveHitbox` clears on return except for `passThroughWalls`, so they are set again before
 * every call. One-way platforms come from entities registered in a special list, and remainder
 * arithmetic is checked on its own without a level.
 */
#include "core/Hitbox.h"
#include "engine/EngineRecord.h"
#include "support/StderrCapture.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"
#include "world/TerrainMover.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
typedef std::function<bool(int x, int y)> Solid;

// Row y of the result holds one character per column: '#' where `solid` is true, '.' elsewhere.
std::vector<std::string> Picture(int width, int height, const Solid& solid)
{
    std::vector<std::string> rows;
    for (int y = 0; y < height; y++)
    {
        std::string row;
        for (int x = 0; x < width; x++) row += solid(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The levels of the cases, 80 by 24 pixels.
enum Ground
{
    kFlat,       // floor from row 15
    kRise,       // and one pixel higher from column 14
    kStepDown,   // floor from row 15 left of column 14, from row 16 after
    kLedge,      // floor from row 15 left of column 20, from row 20 after
    kWall,       // floor from row 15, a wall in columns 25 and 26
    kSolid,      // nothing free
    kHoleAndWall // floor from row 15 but for a hole in columns 5 and 6; a wall in columns 30 and 31
};

bool IsSolid(Ground ground, int x, int y)
{
    switch (ground)
    {
    case kFlat: return y >= 15;
    case kRise: return y >= 15 || (x >= 14 && y >= 14);
    case kStepDown: return (x < 14 && y >= 15) || y >= 16;
    case kLedge: return (x < 20 && y >= 15) || y >= 20;
    case kWall: return y >= 15 || x == 25 || x == 26;
    case kSolid: return true;
    case kHoleAndWall: return (y >= 15 && x != 5 && x != 6) || x == 30 || x == 31;
    }
    // Reached only for a value outside the enumerators, which then reads as open space.
    return false;
}

enum Flag
{
    kClimb = 1,
    kDescend = 2,
    kLedgeOff = 4,
    kOneWay = 8,
    kPass = 16
};

void SetFlags(int flags)
{
    // Each switch is the truth of one bit, so any combination can be handed in, e.g. `kClimb |
    // kLedgeOff` sets only climbing and walking off ledges.
    gMovementFlags.climbSlopes = flags & kClimb;
    gMovementFlags.descendSlopes = flags & kDescend;
    gMovementFlags.allowLedgeWalkOff = flags & kLedgeOff;
    gMovementFlags.landOnOneWayPlatforms = flags & kOneWay;
    gMovementFlags.passThroughWalls = flags & kPass;
}

Hitbox Box(float left, float top, float right, float bottom)
{
    Hitbox box = {};
    box.left = left;
    box.top = top;
    box.right = right;
    box.bottom = bottom;
    // `x` and `y` start equal to `left` and `top`, since the tests expect them to stay equal after
    // every move.
    box.x = left;
    box.y = top;
    return box;
}

// Solid along one row, for a list it is registered in.
class PlatformEntity : public RootEntity
{
public:
    PlatformEntity(int row, bool collidable) : row(row), collidable(collidable) {}
    bool IsCollidable() override { return collidable; }
    // The column is ignored: the entity is solid across the whole of its row.
    bool IsSolidAt(int, int y) override { return y == row; }
    int row;
    bool collidable;
};

class TerrainMoverTest : public WorldTest
{
protected:
    // The level is always 80 by 24 pixels, so every `Ground` shape fits the same frame.
    void Use(Ground ground)
    {
        GetMapManager()->SetLevel(
            LevelFromPicture(Picture(80, 24, [ground](int x, int y) { return IsSolid(ground, x, y); })));
    }
};
}

TEST_F(TerrainMoverTest, MovesAsTheFlagsAllow)
{
    struct Case
    {
        const char* what;
        Ground ground;
        Hitbox box;
        float fracX;
        int flags;
        double dx, dy;
        int calls;
        float left, top, fracAfter;
    } cases[] = {
        {"half a pixel keeps its remainder", kFlat, Box(10, 11, 14, 15), 0, 0, 0.5, 0, 1, 10, 11, 0.5f},
        {"the second half carries a pixel", kFlat, Box(10, 11, 14, 15), 0, 0, 0.5, 0, 2, 11, 11, 0},
        {"half a pixel left", kFlat, Box(10, 11, 14, 15), 0, 0, -0.5, 0, 1, 10, 11, -0.5f},
        {"the second half left carries -1", kFlat, Box(10, 11, 14, 15), 0, 0, -0.5, 0, 2, 9, 11, 0},
        {"2.75 on 0.5: two steps and one carried", kFlat, Box(10, 11, 14, 15), 0.5f, 0, 2.75, 0, 1, 13, 11, 0.25f},
        {"up a one-pixel rise", kRise, Box(10, 11, 14, 15), 0, kClimb, 1, 0, 1, 11, 10, 0},
        {"a rise stops a box that does not climb", kRise, Box(10, 11, 14, 15), 0, 0, 1, 0, 1, 10, 11, 0},
        {"down a one-pixel step onto the ground", kStepDown, Box(12, 11, 14, 15), 0, kClimb, 2, 0, 1, 14, 12, 0},
        {"no ground under the new column: refused", kStepDown, Box(12, 11, 14, 15), 0, 0, 2, 0, 1, 12, 11, 0},
        {"off a ledge, then falling", kLedge, Box(18, 11, 20, 15), 0, kLedgeOff, 3, 2, 1, 21, 12, 0},
        {"a ledge refuses every step", kLedge, Box(18, 11, 20, 15), 0, 0, 3, 2, 1, 18, 11, 0},
        {"through a wall, still on the floor", kWall, Box(22, 11, 24, 15), 0, kPass | kLedgeOff, 4, 2, 1, 26, 11, 0},
        {"a wall stops the box", kWall, Box(22, 11, 24, 15), 0, kLedgeOff, 4, 2, 1, 23, 11, 0},
        {"walled in on every side", kSolid, Box(10, 10, 14, 14), 0, kClimb | kDescend | kLedgeOff, 3, 3, 1, 10, 10,
         0},
        {"up through the air", kFlat, Box(10, 11, 14, 15), 0, 0, 0, -3, 1, 10, 8, 0},
    };
    // The resting places show that a box's `bottom` may equal the first solid row and its `right`
    // the first solid column. A box with bottom 15 rests on a floor from row 15, and a box stopped
    // by a wall in column 25 ends with left 23 and right 25.
    for (const Case& c : cases)
    {
        Use(c.ground);
        Hitbox box = c.box;
        box.fracX = c.fracX;
        for (int i = 0; i < c.calls; i++)
        {
            // Set before each call because `MoveHitbox` clears most switches on return; without
            // this the second call of a two-call case would run with no flags.
            SetFlags(c.flags);
            EXPECT_FALSE(MoveHitbox(c.dx, c.dy, 0, &box)) << c.what;
        }
        // Besides the position, a move must keep the width and height and keep `x` and `y` in step
        // with `left` and `top`.
        EXPECT_EQ(box.left, c.left) << c.what;
        EXPECT_EQ(box.right - box.left, c.box.right - c.box.left) << c.what;
        EXPECT_EQ(box.x, box.left) << c.what;
        EXPECT_EQ(box.top, c.top) << c.what;
        EXPECT_EQ(box.bottom - box.top, c.box.bottom - c.box.top) << c.what;
        EXPECT_EQ(box.y, box.top) << c.what;
        EXPECT_FLOAT_EQ(box.fracX, c.fracAfter) << c.what;
    }
}

TEST_F(TerrainMoverTest, FlagsAreClearedOnReturnButPassThrough)
{
    Use(kFlat);
    Hitbox box = Box(10, 11, 14, 15);
    // Also when the speed moves nothing.
    for (double dx : {1.0, 0.0, static_cast<double>(NAN)})
    {
        // After each move, `passThroughWalls` alone stays set, whether the box moved, stood still
        // or got a NaN speed.
        SetFlags(kClimb | kDescend | kLedgeOff | kOneWay | kPass);
        MoveHitbox(dx, 0, 0, &box);
        EXPECT_FALSE(gMovementFlags.climbSlopes) << dx;
        EXPECT_FALSE(gMovementFlags.descendSlopes) << dx;
        EXPECT_FALSE(gMovementFlags.allowLedgeWalkOff) << dx;
        EXPECT_FALSE(gMovementFlags.landOnOneWayPlatforms) << dx;
        EXPECT_TRUE(gMovementFlags.passThroughWalls) << dx;
    }
}

TEST_F(TerrainMoverTest, FiftyIterationsAtMost)
{
    Use(kFlat);
    Hitbox box = Box(10, 11, 14, 15);
    StderrCapture capture;
    SetFlags(kLedgeOff);
    // From left 10 a speed of 60 stops after 50 one-pixel steps, at 60. The call then returns true
    // and writes the message below to stderr.
    EXPECT_TRUE(MoveHitbox(60, 0, 0, &box));
    EXPECT_EQ(capture.Text(), "Movement loop got caught\n");
    EXPECT_EQ(box.left, 60.0f);
}

TEST_F(TerrainMoverTest, SpeedsThatAreNoNumberMoveNothing)
{
    Use(kFlat);
    // A NaN or infinite speed on either axis moves nothing on both axes and leaves both remainders
    // untouched.
    const double speeds[][2] = {{NAN, 0}, {INFINITY, 0}, {0, -INFINITY}, {1.5, NAN}, {-INFINITY, 2}};
    for (const auto& speed : speeds)
    {
        Hitbox box = Box(10, 5, 14, 9);
        box.fracX = 0.25f;
        box.fracY = -0.25f;
        SetFlags(kLedgeOff);
        EXPECT_FALSE(MoveHitbox(speed[0], speed[1], 0, &box)) << speed[0] << "," << speed[1];
        EXPECT_EQ(box.left, 10.0f);
        EXPECT_EQ(box.top, 5.0f);
        EXPECT_EQ(box.fracX, 0.25f);
        EXPECT_EQ(box.fracY, -0.25f);
    }

    // Far beyond the int range: as far as the iteration limit goes, with the
    // remainders whole.
    struct Case
    {
        double dx;
        float start, left;
    } huge[] = {{1e20, 10, 60}, {3e9, 10, 60}, {-1e20, 70, 20}, {-DBL_MAX, 70, 20}};
    for (const Case& c : huge)
    {
        Hitbox box = Box(c.start, 11, c.start + 4, 15);
        StderrCapture capture;
        SetFlags(kLedgeOff);
        EXPECT_TRUE(MoveHitbox(c.dx, 0, 0, &box)) << c.dx;
        EXPECT_EQ(box.left, c.left) << c.dx;
        EXPECT_EQ(box.fracX, 0.0f) << c.dx;
    }
}

TEST_F(TerrainMoverTest, OneWayPlatformsHoldOnlyVerticalStepsThatAskForThem)
{
    // Near column 30 the level is open down to row 20, so the only thing to stand on above that is
    // the platform entity at row 15.
    Use(kLedge);  // open above row 20 right of column 20
    EntityManager* entities = GetEntityManager();
    PlatformEntity platform(15, true);
    // Not collidable, so its row 12 never counts as solid.
    PlatformEntity ghost(12, false);
    NamedList* ladders = entities->AddSpecialList("Ladder List");
    ASSERT_NE(ladders, nullptr);
    entities->RegisterSpecialObject("Ladder List", "Platform", &platform);
    entities->RegisterSpecialObject("Ladder List", "Ghost", &ghost);

    // Only while the switch is set, and only collidable members.
    EXPECT_FALSE(entities->IsSolidAt(30, 15));
    gMovementFlags.landOnOneWayPlatforms = true;
    EXPECT_TRUE(entities->IsSolidAt(30, 15));
    EXPECT_FALSE(entities->IsSolidAt(30, 12));
    gMovementFlags.landOnOneWayPlatforms = false;

    struct Case
    {
        const char* what;
        Hitbox box;
        int flags;
        double dx, dy;
        float left, top;
    } cases[] = {
        {"lands on the platform", Box(30, 8, 34, 12), kOneWay, 0, 5, 30, 11},
        {"falls through without the switch", Box(30, 8, 34, 12), 0, 0, 5, 30, 13},
        {"walks across it with the switch", Box(30, 12, 34, 16), kOneWay | kLedgeOff, 2, 0, 32, 12},
    };
    for (const Case& c : cases)
    {
        Hitbox box = c.box;
        SetFlags(c.flags);
        MoveHitbox(c.dx, c.dy, 0, &box);
        EXPECT_EQ(box.left, c.left) << c.what;
        EXPECT_EQ(box.top, c.top) << c.what;
    }
    // The platforms are locals, so they are taken out of the list before they leave scope.
    entities->DetachFromSpecialLists(&platform);
    entities->DetachFromSpecialLists(&ghost);
}

TEST_F(TerrainMoverTest, CrawlerFollowsItsTable)
{
    Use(kHoleAndWall);
    struct Case
    {
        const char* what;
        int steps;
        Hitbox box;
        float side;
        float left, top, sideAfter;
    } cases[] = {
        {"forward on the floor", 1, Box(10, 13, 12, 15), 0, 11, 13, 0},
        {"forward over a hole: down the side", 1, Box(5, 13, 7, 15), 0, 5, 15, 1},
        {"forward into a wall: up its side", 1, Box(27, 13, 29, 15), 0, 27, 13, 2},
        {"backward on the floor", -1, Box(10, 13, 12, 15), 0, 9, 13, 0},
        {"an unknown side crawls as side 2", 1, Box(10, 13, 12, 15), 7, 12, 13, 0},
        {"three steps", 3, Box(10, 13, 12, 15), 0, 13, 13, 0},
        {"forward on side 1, off the edge", 1, Box(7, 16, 9, 18), 1, 6, 16, 3},
        {"no steps", 0, Box(10, 13, 12, 15), 0, 10, 13, 0},
    };
    for (const Case& c : cases)
    {
        Hitbox box = c.box;
        // `z` holds the side the crawler is on, and `CrawlHitbox` reads and updates it.
        box.z = c.side;
        CrawlHitbox(c.steps, &box);
        EXPECT_EQ(box.left, c.left) << c.what;
        EXPECT_EQ(box.x, c.left) << c.what;
        EXPECT_EQ(box.top, c.top) << c.what;
        EXPECT_EQ(box.z, c.sideAfter) << c.what;
    }
}

TEST(TerrainMover, RemaindersCarryWholeUnits)
{
    struct Case
    {
        float delta, remainder;
        int count;
        float remainderAfter;
        int countAfter;
    } cases[] = {
        {2.5f, 0.75f, 2, 0.25f, 3},  {-2.5f, -0.75f, -2, -0.25f, -3}, {0.25f, 0.5f, 0, 0.75f, 0},
        {7.0f, 0.5f, 0, 0.5f, 7}, {INFINITY, 0.5f, 1, 0.5f, 1}, {NAN, 0.5f, 1, 0.5f, 1},
        {3e9f, 0.0f, 0, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        float delta = c.delta, remainder = c.remainder;
        int count = c.count;
        AccumulateRemainder(&delta, &remainder, &count);
        EXPECT_FLOAT_EQ(remainder, c.remainderAfter) << c.delta;
        EXPECT_EQ(count, c.countAfter) << c.delta;
    }

    // The split carries one pixel an axis at most.
    Hitbox box = {};
    box.fracX = 0.75f;
    box.fracY = -0.75f;
    int stepsX = 1, stepsY = -1, stepsZ = 0;
    // X: 0.75 + 0.5 = 1.25, so 1 + 1 = 2 steps and 0.25 left over; Y is the same with the signs
    // turned. The z speed of 9 gives no steps.
    SplitMoveWithRemainders(1.5, -1.5, 9.0, &stepsX, &stepsY, &stepsZ, &box);
    EXPECT_EQ(stepsX, 2);
    EXPECT_FLOAT_EQ(box.fracX, 0.25f);
    EXPECT_EQ(stepsY, -2);
    EXPECT_FLOAT_EQ(box.fracY, -0.25f);
    EXPECT_EQ(stepsZ, 0);
}
