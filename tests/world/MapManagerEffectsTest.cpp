// The map manager's screen effects and the MapM_ functions that map scripts
// set them with.
#include "engine/EngineRecord.h"
#include "world/EntityManager.h"
#include "world/LineartLevel.h"
#include "world/MapBGModule.h"
#include "world/MapManager.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

// A new manager writes zero into both outputs even though they start at 1, so GetShakeOffset sets
// them rather than leaving them as they were.
TEST(MapManagerEffects, TheShakeSwaysTenTurnsOverItsLength)
{
    MapManager map;
    float x = 1, y = 1;
    map.GetShakeOffset(&x, &y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);

    // Over 8 ticks: sin(ticks left / 8 * 20 pi) * 3, so 7 left is 17.5 pi
    // (-3) and 5 left is 12.5 pi (+3); whole turns give 0.
    map.Shake(3, 8);
    // Step 0 has all 8 ticks left, which is 20 pi and gives 0. Step 2 has 6 left, 15 pi, which is
    // also 0. The sign of the nonzero steps alternates from there.
    const float expected[] = {0, -3, 0, 3, 0, -3, 0, 3};
    for (int step = 0; step < 8; step++)
    {
        ASSERT_TRUE(map.IsShaking()) << step;
        map.GetShakeOffset(&x, &y);
        EXPECT_NEAR(x, expected[step], 1e-3) << step;
        // In the default mode only x sways; y stays exactly 0.
        EXPECT_EQ(y, 0.0f);
        // Each StepShake takes one tick off, so the eighth step ends the shake.
        map.StepShake();
    }
    EXPECT_FALSE(map.IsShaking());
    map.GetShakeOffset(&x, &y);
    EXPECT_EQ(x, 0.0f);

    // A negative magnitude or no ticks start nothing; a still shake of
    // magnitude 0 runs its course.
    const struct
    {
        float magnitude;
        int ticks;
        bool shaking;
    } starts[] = {{3, 0, false}, {-1, 10, false}, {3, -5, false}, {0, 1, true}};
    for (const auto& start : starts)
    {
        // A fresh manager per row keeps an earlier row's shake from leaking into the next.
        MapManager other;
        other.Shake(start.magnitude, start.ticks);
        EXPECT_EQ(other.IsShaking(), start.shaking) << start.magnitude << ", " << start.ticks;
    }
}

// StepShake is never called, so the 100-tick shake lasts through all 200 reads. Each read gives an
// offset of length 5 whose direction varies, and across the reads it must pass 1 pixel to each of
// the four sides.
TEST(MapManagerEffects, TheOtherModeThrowsTheFrameAnyWayAtTheMagnitude)
{
    MapManager map;
    map.SetShakeMode(2);
    map.Shake(5, 100);
    bool left = false, right = false, up = false, down = false;
    for (int frame = 0; frame < 200; frame++)
    {
        float x, y;
        map.GetShakeOffset(&x, &y);
        EXPECT_NEAR(std::sqrt(x * x + y * y), 5.0f, 1e-4);
        left |= x < -1;
        right |= x > 1;
        up |= y < -1;
        down |= y > 1;
    }
    EXPECT_TRUE(left && right && up && down);
}

TEST(MapManagerEffects, TheOverlayIsOnExactlyWhileItsAlphaIsAboveZero)
{
    MapManager map;
    // A new manager's overlay is off even though its default alpha is 0.5. The rows show that
    // after SetOverlayColor the overlay is on exactly when alpha is above zero: 0.01 counts, 0 and
    // -1 do not.
    EXPECT_FALSE(map.IsOverlayOn());
    EXPECT_EQ(map.GetOverlayColor().a, 0.5f);
    const struct
    {
        float r, g, b, a;
        bool on;
    } rows[] = {{0.2f, 0.3f, 0.4f, 0.5f, true}, {1, 0, 0, 0, false}, {0, 0, 0, 0.01f, true}, {0, 0, 0, -1, false}};
    for (const auto& row : rows)
    {
        map.SetOverlayColor(row.r, row.g, row.b, row.a);
        EXPECT_EQ(map.IsOverlayOn(), row.on) << row.a;
        Color c = map.GetOverlayColor();
        EXPECT_EQ(c.r, row.r);
        EXPECT_EQ(c.g, row.g);
        EXPECT_EQ(c.b, row.b);
        // The colour is stored as given, including the negative alpha, with no clamping.
        EXPECT_EQ(c.a, row.a);
    }
}

namespace
{
class MapScriptTest : public WorldTest
{
protected:
    // Null is mapped to "<NULL>" so an absent text can be compared as a std::string; building a
    // std::string from a null pointer is undefined.
    static std::string TextOf(const char* text) { return text ? text : "<NULL>"; }
};
}

TEST_F(MapScriptTest, ScriptsSetTheStartTheTextsAndTheEffects)
{
    MapManager* map = GetMapManager();
    // The second call has only two arguments and the start still reads 10.5, 20, -1, so a call
    // with too few arguments changes nothing.
    ASSERT_TRUE(Run("MapM_SetPlayerStart(10.5, 20, -1) MapM_SetPlayerStart(1, 2)"));
    float x, y, z;
    map->GetPlayerStart(&x, &y, &z);
    EXPECT_EQ(x, 10.5f);
    EXPECT_EQ(y, 20.0f);
    EXPECT_EQ(z, -1.0f);

    // Texts are copies; a value that is neither text nor number is NULL.
    const struct
    {
        const char* code;
        const char* nextLevel;
        const char* music;
    } texts[] = {
        {"MapM_SetNextLevel('Forest2') MapM_SetMusic('NULL')", "Forest2", "NULL"},
        {"MapM_SetNextLevel(5) MapM_SetMusic({})", "5", "<NULL>"},
        {"MapM_SetNextLevel(nil) MapM_SetMusic('Theme')", "<NULL>", "Theme"},
    };
    // The text 'NULL' is kept as a literal name, not taken as an absence. The number 5 is stored
    // as the text "5".
    for (const auto& row : texts)
    {
        ASSERT_TRUE(Run(row.code));
        EXPECT_EQ(TextOf(map->GetNextLevel()), row.nextLevel) << row.code;
        EXPECT_EQ(TextOf(map->GetMusic()), row.music) << row.code;
    }

    char name[] = "Lake1";
    map->SetNextLevel(name);
    // Changing the caller's buffer afterwards leaves the stored name as "Lake1", so SetNextLevel
    // keeps its own copy.
    name[0] = 'X';
    EXPECT_EQ(TextOf(map->GetNextLevel()), "Lake1");

    ASSERT_TRUE(Run("MapM_SetOverlayColor(1, 0, 0, 0.5)"));
    EXPECT_TRUE(map->IsOverlayOn());
    ASSERT_TRUE(Run("MapM_SetOverlayColor(0, 0, 0, 0)"));
    EXPECT_FALSE(map->IsOverlayOn());

    // Seconds become ticks at 60 a second, truncated: 0.5 s is 30 ticks,
    // 0.01 s is none.
    ASSERT_TRUE(Run("MapM_Shake(2, 0.01)"));
    EXPECT_FALSE(map->IsShaking());
    ASSERT_TRUE(Run("MapM_Shake(2, 0.5)"));
    int ticks = 0;
    // The 100-tick cap turns a shake that never ends into a wrong count instead of a hang.
    while (map->IsShaking() && ticks < 100)
    {
        map->StepShake();
        ticks++;
    }
    EXPECT_EQ(ticks, 30);

    // The static view: set whole, and left alone when the packs go.
    ASSERT_TRUE(Run("MapM_SetStaticBGData(2, 0.5, 100, -20)"));
    // ClearBackground runs between setting the static view and reading it back.
    map->ClearBackground();
    EXPECT_EQ(gBGStaticView.scaleX, 2.0f);
    EXPECT_EQ(gBGStaticView.scaleY, 0.5f);
    EXPECT_EQ(gBGStaticView.offsetX, 100.0f);
    EXPECT_EQ(gBGStaticView.offsetY, -20.0f);
}

TEST_F(MapScriptTest, WorldClipAnswersTheWorldsSolidity)
{
    struct Row
    {
        const char* code;
        const char* result;
    };
    // Without a level every pixel is solid.
    ASSERT_TRUE(Run("r = MapM_GetWorldClip(5, 5)"));
    EXPECT_EQ(Text("r"), "true");

    // One 16 by 16 cell with no chunk: free inside, solid outside the grid.
    LineartLevel* level = new LineartLevel();
    // A 1 by 1 grid of 16 by 16 chunks covers pixels 0 to 15 on each axis, so x 16 and x -1 fall
    // outside it.
    level->AllocateGrid(1, 1);
    level->SetChunkSize(16, 16);
    GetMapManager()->SetLevel(level);
    ProbeEntity* probe = AddProbe("Block");
    // The probe is solid only at (7, 3). The fractions are dropped: (7.9, 3.5) lands on (7, 3) and
    // is solid, while (6.9, 3) lands on (6, 3) and is free.
    probe->solidX = 7;
    probe->solidY = 3;
    const Row rows[] = {
        {"r = MapM_GetWorldClip(5, 5)", "false"},
        {"r = MapM_GetWorldClip(-1, 10)", "true"},
        {"r = MapM_GetWorldClip(16, 5)", "true"},
        {"r = MapM_GetWorldClip(7, 3)", "true"},
        {"r = MapM_GetWorldClip(7.9, 3.5)", "true"},
        {"r = MapM_GetWorldClip(6.9, 3)", "false"},
    };
    for (const Row& row : rows)
    {
        ASSERT_TRUE(Run(row.code));
        EXPECT_EQ(Text("r"), row.result) << row.code;
    }
}
