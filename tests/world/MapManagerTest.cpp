/*
 * Tests MapManager on its own and inside the WorldTest fixture's engine. The first group covers
 * the zoom clamp, SetLevel's ownership of one level at a time, the player start and the flow
 * flags. The solidity group loads a level, adds entities, and checks which pixels IsSolidAt and
 * the row and column queries report as blocked. RecordingEntity is added to the entity manager and
 * logs every IsSolidAt call. This lets the box tests compare the exact pixels each edge query
 * scans, in order.
 */
#include "engine/EngineRecord.h"
#include "world/EntityManager.h"
#include "world/LineartLevel.h"
#include "world/MapManager.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

TEST(MapManager, ZoomStaysWithinItsRange)
{
    // Each row pairs a requested zoom with the zoom kept. The range is 0.4 to 2.0 inclusive, and
    // both -1 and NaN end at the lower bound.
    const float rows[][2] = {{0.1f, 0.4f}, {5.0f, 2.0f}, {1.3f, 1.3f}, {0.4f, 0.4f}, {2.0f, 2.0f},
                             {-1.0f, 0.4f}, {NAN, 0.4f}};
    for (const auto& row : rows)
    {
        MapManager map;
        map.SetZoom(row[0]);
        EXPECT_EQ(map.GetZoom(), row[1]) << row[0];
    }
}

TEST(MapManager, HoldsOneLevelAndTheFlowFlags)
{
    MapManager map;
    EXPECT_EQ(map.GetZoom(), 1.0f);
    EXPECT_TRUE(map.openSky);
    EXPECT_FALSE(map.restartRequested);
    EXPECT_FALSE(map.IsIntroActive());
    EXPECT_FALSE(map.IsLevelEnding());
    EXPECT_EQ(map.GetLevel(), nullptr);

    LineartLevel* first = new LineartLevel();
    map.SetLevel(first);
    // Passing null is ignored and the current level stays.
    map.SetLevel(nullptr);
    EXPECT_EQ(map.GetLevel(), first);
    // The first one is destroyed as the second takes its place.
    LineartLevel* second = new LineartLevel();
    map.SetLevel(second);
    EXPECT_EQ(map.GetLevel(), second);
    EXPECT_TRUE(map.IsLevelLoaded());
    map.UnloadLevel();
    EXPECT_EQ(map.GetLevel(), nullptr);
    EXPECT_FALSE(map.IsLevelLoaded());
    map.SetLevel(new LineartLevel());  // left for the destructor

    map.SetPlayerStart(50, 60, 1);
    float x, y, z;
    map.GetPlayerStart(&x, &y, &z);
    EXPECT_EQ(x, 50.0f);
    EXPECT_EQ(y, 60.0f);
    EXPECT_EQ(z, 1.0f);

    // The intro and ending flags are checked with a level loaded.
    map.BeginWarp();
    EXPECT_TRUE(map.IsLevelEnding());
    map.BeginLevelIntro();
    EXPECT_TRUE(map.IsIntroActive());
}

namespace
{
// Free everywhere; writes down every pixel it is asked about, in order, and
// is solid at one of them.
class RecordingEntity : public RootEntity
{
public:
    // solidX and solidY default to -1000, far from every pixel the tests ask about, so the entity
    // stays free until a test moves them.
    bool IsSolidAt(int x, int y) override
    {
        asked.push_back({x, y});
        return x == solidX && y == solidY;
    }
    std::vector<std::pair<int, int>> asked;
    int solidX = -1000, solidY = -1000;
};

typedef std::vector<std::pair<int, int>> Pixels;

// Row lists (x, y) for x from x0 up to but not including x1, so Row(42, 10, 25) ends at x 24.
Pixels Row(int y, int x0, int x1)
{
    Pixels pixels;
    for (int x = x0; x < x1; x++) pixels.push_back({x, y});
    return pixels;
}

// Column uses the same half-open range along y.
Pixels Column(int x, int y0, int y1)
{
    Pixels pixels;
    for (int y = y0; y < y1; y++) pixels.push_back({x, y});
    return pixels;
}

class WorldSolidityTest : public WorldTest
{
protected:
    MapManager* Map() { return GetMapManager(); }
};
}

TEST_F(WorldSolidityTest, LevelMasksEdgesSkyAndEntities)
{
    // Nothing is free while no level is loaded; empty ranges stay clear.
    EXPECT_TRUE(Map()->IsSolidAt(5, 5));
    // With no level, any range that holds a pixel is blocked. When the start equals the end, as in
    // (4, 5, 5), the range has no pixels, so it is clear and not blocked.
    EXPECT_FALSE(Map()->IsColumnClear(4, 0, 1));
    EXPECT_FALSE(Map()->IsRowClear(0, 4, 5));
    EXPECT_TRUE(Map()->IsRowBlocked(0, 4, 5));
    EXPECT_TRUE(Map()->IsColumnClear(4, 5, 5));
    EXPECT_TRUE(Map()->IsRowClear(4, 5, 5));
    EXPECT_FALSE(Map()->IsRowBlocked(4, 5, 5));

    // 16 by 16 in chunks of 8: solid at (3, 0), along the last row and at
    // (15, 8); an entity is solid at (6, 6).
    std::vector<std::string> rows(16, std::string(16, '.'));
    rows[0][3] = '#';
    rows[15] = std::string(16, '#');
    rows[8][15] = '#';
    // '#' marks a solid pixel in the picture.
    Map()->SetLevel(LevelFromPicture(rows));
    ProbeEntity* wall = AddProbe("Wall");
    wall->solidX = 6;
    wall->solidY = 6;

    // Left of the level is solid at any y. Above the top with openSky, a pixel follows row 0 of
    // its column: (3, -40) is solid because (3, 0) is, and (4, -40) is free. With openSky false,
    // above the top is solid. x 16 and y 16 lie past the edges and are solid.
    struct Case
    {
        int x, y;
        bool openSky, solid;
    } cases[] = {
        {-1, 5, true, true},    {-1, -5, true, true},  {3, -40, true, true},  {4, -40, true, false},
        {4, -40, false, true},  {3, 0, false, true},   {16, 5, true, true},   {5, 16, true, true},
        {15, 8, true, true},    {15, 7, true, false},  {5, 15, true, true},   {6, 6, true, true},
        {6, 7, true, false},    {0, 0, true, false},
    };
    for (const Case& c : cases)
    {
        // openSky is read on every query, so switching it between cases takes effect at once.
        Map()->openSky = c.openSky;
        EXPECT_EQ(Map()->IsSolidAt(c.x, c.y), c.solid) << c.x << "," << c.y << " sky " << c.openSky;
    }
    Map()->openSky = true;

    // The ranges are half-open. Column 4 from 1 to 15 stops before the solid row 15. Row 0 from 0
    // to 4 reaches the solid pixel at x 3.
    EXPECT_TRUE(Map()->IsColumnClear(4, 1, 15));
    EXPECT_FALSE(Map()->IsColumnClear(4, 1, 16));
    EXPECT_TRUE(Map()->IsRowClear(0, 0, 3));
    EXPECT_FALSE(Map()->IsRowClear(0, 0, 4));
    EXPECT_TRUE(Map()->IsRowBlocked(0, 0, 4));
    // Both ranges are empty, so they stay clear even beside the wall at (6, 6).
    EXPECT_TRUE(Map()->IsColumnClear(6, 7, 7));
    EXPECT_FALSE(Map()->IsRowBlocked(6, 6, 6));

    // Unloading makes everything solid again.
    Map()->UnloadLevel();
    EXPECT_TRUE(Map()->IsSolidAt(0, 0));
}

TEST_F(WorldSolidityTest, BoxQueriesScanTheirRowOrColumn)
{
    // A level without chunks is free inside, so every pixel is asked of the
    // entities.
    LineartLevel* level = new LineartLevel();
    level->AllocateGrid(1, 1);
    level->SetChunkSize(64, 64);
    Map()->SetLevel(level);
    RecordingEntity* recorder = new RecordingEntity();
    GetEntityManager()->AddEntity("Recorder", recorder, DeleteRootObject);

    // The box spans x 10 to 25 and y 20 to 42.
    Hitbox box = {};
    box.left = 10.0f;
    box.top = 20.0f;
    box.right = 25.0f;
    box.bottom = 42.0f;
    Hitbox fractional = {};
    fractional.left = 10.5f;
    fractional.top = 0.5f;
    fractional.right = 12.9f;
    fractional.bottom = 3.7f;
    // The bottom row scans y 42, the box's bottom. Above scans y 19 (top - 1) and below scans y 43
    // (bottom + 1), each over x 10 to 24. Left scans x 9 and right scans x 26 (right + 1), each
    // over y 20 to 41. In the fractional box, x 10.5 to 12.9 scans pixels 10 and 11.
    struct Case
    {
        const char* what;
        std::function<bool()> query;
        Pixels scanned;
    } cases[] = {
        {"bottom row", [&] { return Map()->IsBottomRowBlocked(box); }, Row(42, 10, 25)},
        {"above", [&] { return Map()->IsBlockedAbove(box); }, Row(19, 10, 25)},
        {"below", [&] { return Map()->IsBlockedBelow(box); }, Row(43, 10, 25)},
        {"left", [&] { return Map()->IsBlockedLeft(box); }, Column(9, 20, 42)},
        {"right", [&] { return Map()->IsBlockedRight(box); }, Column(26, 20, 42)},
        // -1 on 0.5 truncates to row 0.
        {"above a fractional box", [&] { return Map()->IsBlockedAbove(fractional); }, Row(0, 10, 12)},
    };
    for (const Case& c : cases)
    {
        // The log is cleared before each query so only that query's scan is compared.
        recorder->asked.clear();
        EXPECT_FALSE(c.query()) << c.what;
        EXPECT_EQ(recorder->asked, c.scanned) << c.what;
    }

    // The scan stops at the first solid pixel.
    recorder->asked.clear();
    // Making (15, 42) solid stops the bottom-row scan after x 10 to 15, six pixels.
    recorder->solidX = 15;
    recorder->solidY = 42;
    EXPECT_TRUE(Map()->IsBottomRowBlocked(box));
    EXPECT_EQ(recorder->asked, Row(42, 10, 16));
}
