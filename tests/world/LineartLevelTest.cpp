#include "world/LineartChunk.h"
#include "world/LineartLevel.h"

#include "engine/EngineRecord.h"
#include "graphics/VeskoLumpManager.h"
#include "support/EngineFixture.h"
#include "support/LumpFixtures.h"
#include "support/TempDir.h"
#include "world/Camera.h"
#include "world/CameraManager.h"
#include "world/LumpMapReader.h"
#include "world/MapManager.h"
#include "world/WorldTestSupport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

namespace
{
class LineartLevelTest : public WorldTest
{
};
}

TEST(LineartChunk, MaskBitsRowByRowLeastSignificantFirst)
{
    // Width 10: two bytes a row; the padding bits 2 to 7 of each row's
    // second byte are ignored.
    const uint8_t bits[] = {0x81, 0xFE, 0x01, 0x02};
    LineartChunk chunk;
    chunk.SetClipMask(10, 2, bits);
    ASSERT_EQ(chunk.GetMaskWidth(), 10u);
    EXPECT_TRUE(chunk.IsSolidAt(0, 0));
    EXPECT_FALSE(chunk.IsSolidAt(1, 0));
    EXPECT_TRUE(chunk.IsSolidAt(7, 0));
    EXPECT_FALSE(chunk.IsSolidAt(8, 0));
    EXPECT_TRUE(chunk.IsSolidAt(9, 0));
    EXPECT_TRUE(chunk.IsSolidAt(0, 1));
    EXPECT_FALSE(chunk.IsSolidAt(1, 1));
    EXPECT_TRUE(chunk.IsSolidAt(9, 1));
    EXPECT_FALSE(chunk.IsSolidAt(8, 1));

    // Outside the mask reads free; so does data shorter than the rows.
    EXPECT_FALSE(chunk.IsSolidAt(10, 0));
    EXPECT_FALSE(chunk.IsSolidAt(0, 2));
    chunk.SetClipMask(10, 2, bits, 2);
    EXPECT_TRUE(chunk.IsSolidAt(0, 0));
    EXPECT_FALSE(chunk.IsSolidAt(0, 1));
    chunk.SetClipMask(0, 2, bits);
    EXPECT_FALSE(chunk.IsSolidAt(0, 0));

    // Bits shared from a lump file's buffer read the same; shared data too
    // short for the rows reads clear past its end.
    SharedBytes shared(bits, [](const unsigned char*) {});
    chunk.SetClipMask(10, 2, shared, sizeof bits);
    EXPECT_TRUE(chunk.IsSolidAt(9, 1));
    EXPECT_FALSE(chunk.IsSolidAt(8, 1));
    chunk.SetClipMask(10, 2, shared, 3);
    EXPECT_TRUE(chunk.IsSolidAt(0, 1));
    EXPECT_FALSE(chunk.IsSolidAt(9, 1));
    chunk.SetClipMask(10, 2, SharedBytes(), 4);
    EXPECT_EQ(chunk.GetMaskWidth(), 0u);
}

TEST_F(LineartLevelTest, SolidityAroundTheGrid)
{
    LineartLevel level;
    // Never allocated: every point lies outside a 0 by 0 grid.
    EXPECT_TRUE(level.IsSolidAt(5, 5));

    level.AllocateGrid(2, 1);
    level.AllocateGrid(5, 5);  // ignored once a size is set
    level.SetChunkSize(16, 16);
    level.SetChunkSize(0, 8);  // ignored
    unsigned columns = 0, rows = 0;
    level.GetSizeInChunks(&columns, &rows);
    EXPECT_EQ(columns, 2u);
    EXPECT_EQ(rows, 1u);
    int width = 0, height = 0;
    level.GetSizeInPixels(&width, &height);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 16);

    // Chunk 0 is solid in its top row only; chunk 1 is missing (free).
    uint8_t bits[2 * 16] = {0xFF, 0xFF};
    LineartChunk* chunk = new LineartChunk();
    chunk->SetClipMask(16, 16, bits);
    level.SetChunk(0, 0, chunk);
    EXPECT_EQ(chunk->idleTicks, -1);
    level.SetChunk(2, 0, new LineartChunk());  // outside: destroyed
    level.SetChunk(-1, 0, new LineartChunk());

    struct Case
    {
        int x, y;
        bool openSky, solid;
    } cases[] = {
        {0, 0, true, true},     {15, 0, true, true},   {15, 1, true, false},  {16, 0, true, false},
        {31, 15, true, false},  {32, 0, true, true},   {0, 16, true, true},   {-1, 0, true, true},
        {-1, -5, true, true},   {3, -40, true, true},  {3, -40, false, true}, {20, -40, true, false},
        {20, -40, false, true}, {5, 5, false, false},
    };
    for (const Case& c : cases)
    {
        GetMapManager()->openSky = c.openSky;
        EXPECT_EQ(level.IsSolidAt(c.x, c.y), c.solid) << c.x << "," << c.y << " sky " << c.openSky;
    }

    level.ClearGrid();
    level.GetSizeInChunks(&columns, &rows);
    EXPECT_EQ(columns, 0u);
    EXPECT_TRUE(level.IsSolidAt(0, 0));
}

TEST_F(LineartLevelTest, TheVisibleRangeReachesTwoChunksAroundTheView)
{
    LineartLevel level;
    level.AllocateGrid(10, 3);  // chunks of 256
    Camera* camera = GetActiveCamera();
    ASSERT_NE(camera, nullptr);
    struct Case
    {
        float left, top;
        int x0, y0, x1, y1;
    } cases[] = {
        // 800 to 1040: 800/256 - 2 = 1.125, 1040/256 + 2 = 6.0625.
        {800, 0, 1, 0, 6, 2},
        {0, 0, 0, 0, 2, 2},
        {2000, 600, 5, 0, 10, 3},
        // Off the level, however far: empty, and never outside the grid.
        {-1000, -1000, 0, 0, 0, 0},
        {100000, 0, 10, 0, 10, 2},
        {-1e30f, 0, 0, 0, 0, 2},
        {1e30f, 1e30f, 10, 3, 10, 3},
        {NAN, NAN, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        camera->SetPositionLogical(c.left, c.top);
        int x0, y0, x1, y1;
        level.GetVisibleRange(&x0, &y0, &x1, &y1);
        EXPECT_EQ(x0, c.x0) << c.left << "," << c.top;
        EXPECT_EQ(y0, c.y0) << c.left << "," << c.top;
        EXPECT_EQ(x1, c.x1) << c.left << "," << c.top;
        EXPECT_EQ(y1, c.y1) << c.left << "," << c.top;
    }

    // The 800 to 1040 view clamped by a grid of 4 columns.
    LineartLevel narrow;
    narrow.AllocateGrid(4, 3);
    camera->SetPositionLogical(800, 0);
    int x0, x1;
    narrow.GetVisibleRange(&x0, nullptr, &x1, nullptr);
    EXPECT_EQ(x0, 1);
    EXPECT_EQ(x1, 4);
}

namespace
{
// The small lump-file map (20 by 12 pixels in 3 by 2 chunks of 8, a front
// layer only in chunk (1, 0)) as the map manager's level, over a window.
class LevelStreamingTest : public DisplayTest
{
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        dir.Enter();
        ASSERT_TRUE(MakeFixtureFile("map.vlf"));
        EngineRecord* e = GetEngineRecord();
        e->cameraManager = new CameraManager();
        e->mapManager = new MapManager();
        e->lumpManager = new VeskoLumpManager();
        e->lumpManager->Open("map.vlf");
        level = GetLineartLevel(e->lumpManager, "AMapInfo");
        ASSERT_NE(level, nullptr);
        PrecacheLevel(e->lumpManager, level);
        e->mapManager->SetLevel(level);
    }

    TempDir dir;
    LineartLevel* level = nullptr;
};
}

TEST_F(LevelStreamingTest, AChunkOutOfRangeUnloadsOnThe301stTickAndComesBack)
{
    Camera* camera = GetActiveCamera();
    MapManager* map = GetMapManager();
    LineartChunk* left = level->GetChunk(0, 0);
    LineartChunk* middle = level->GetChunk(1, 0);
    EXPECT_EQ(left->idleTicks, -1);

    // Tick T: the last one with column 0 in the range.
    camera->SetPosition(0, 0);
    map->Update();
    map->Render();
    ASSERT_TRUE(left->IsLoaded());
    EXPECT_EQ(left->idleTicks, 0);
    EXPECT_NE(left->GetBackList(), 0u);
    EXPECT_EQ(left->GetFrontList(), 0u);  // no front layer there
    EXPECT_NE(middle->GetFrontList(), 0u);

    // From 24 on the range starts at column 1 (24 / 8 - 2).
    camera->SetPosition(24, 0);
    for (int tick = 1; tick <= 300; tick++) map->Update();
    EXPECT_TRUE(left->IsLoaded());
    EXPECT_EQ(left->idleTicks, 300);
    map->Update();
    EXPECT_FALSE(left->IsLoaded());
    EXPECT_EQ(left->idleTicks, -1);
    EXPECT_EQ(left->GetBackList(), 0u);
    EXPECT_NE(left->GetBackImage(), nullptr);  // kept for the next upload
    EXPECT_TRUE(middle->IsLoaded());
    EXPECT_EQ(middle->idleTicks, 0);

    // Back in the range: uploaded again, and its list is made anew when it
    // is drawn.
    camera->SetPosition(0, 0);
    map->Update();
    EXPECT_TRUE(left->IsLoaded());
    map->Render();
    EXPECT_NE(left->GetBackList(), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // A level that preloads does not stream.
    level->preload = true;
    camera->SetPosition(24, 0);
    for (int tick = 0; tick < 301; tick++) map->Update();
    EXPECT_TRUE(left->IsLoaded());
}
