#include "world/LineartChunk.h"
#include "world/LineartLevel.h"

#include "core/EngineRecord.h"
#include "world/MapManager.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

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
