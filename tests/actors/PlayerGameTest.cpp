// The player in the whole game: a map made by vlfmake, loaded by the map
// manager and run by the game gear tick by tick with keys pressed through
// the fixture.
#include "PlayerExpectations.h"
#include "actors/PlayerTarrow.h"
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "support/GameFixture.h"
#include "world/MapManager.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// 320 by 192 pixels in chunks of 64, solid from row 150 down.
class PlayerGameTest : public GameFixture
{
protected:
    void MakeField()
    {
        const FixturePixel green = {0, 160, 0, 255};
        ASSERT_TRUE(WritePicture("back.png", 320, 192, [green](int, int) { return green; }));
        ASSERT_TRUE(WritePicture("front.png", 320, 192, [](int, int) { return FixturePixel{0, 0, 0, 0}; }));
        ASSERT_TRUE(WritePicture("clip.png", 320, 192, [](int, int y) {
            return y >= 150 ? FixturePixel{0, 0, 0, 255} : FixturePixel{255, 255, 255, 255};
        }));
        Write("Data/Maps/Field.vlf", "");  // the folder
        ASSERT_TRUE(MakeLumpFile(
            "Data/Maps/Field.vlf --map-back back.png --map-front front.png --map-clip clip.png --chunk 64x64"));
    }

    const Hitbox& Box() { return *GetPlayer()->GetHitboxPtr(); }
};
}

TEST_F(PlayerGameTest, ThePlayerLandsWalksAndJumpsInTheGame)
{
    MakeField();
    ASSERT_TRUE(Boot());
    GameGear_Install();
    MapManager* map = GetMapManager();
    ASSERT_TRUE(map->LoadMapFile("Field"));
    // Started at (50, 50) and dropped onto the ground.
    EXPECT_EQ(Box().left, 50.0f);
    EXPECT_EQ(Box().top, 128.0f);
    // The entities rest while a level intro runs.
    for (int i = 0; i < 200 && map->IsIntroActive(); i++) Tick();
    ASSERT_FALSE(map->IsIntroActive());
    Tick();
    EXPECT_EQ(Box().top, 128.0f);
    EXPECT_TRUE(GetPlayer()->blockedDown);

    // Lifted 28 pixels by a script, it falls from rest at 0.08 more a tick
    // and lands on tick 25.
    ASSERT_TRUE(RunLua("Player_SetPosition(50, 100, 0)"));
    const float fall[] = {100, 100, 100, 100, 101, 101, 102, 102, 103, 104, 105, 106, 107,
                          108, 109, 110, 112, 113, 115, 116, 118, 120, 122, 124, 126, 128};
    for (size_t i = 0; i < sizeof fall / sizeof fall[0]; i++)
    {
        Tick();
        EXPECT_EQ(Box().top, fall[i]) << "falling, tick " << i;
    }
    Tick();
    EXPECT_EQ(GetPlayer()->vy, 0.0f);

    // Walking right with the arrow key held, one pixel then two.
    Press(ALLEGRO_KEY_RIGHT);
    const float walk[] = {51, 53, 54, 56, 57, 59};
    for (float left : walk)
    {
        Tick();
        EXPECT_EQ(Box().left, left);
    }
    Release(ALLEGRO_KEY_RIGHT);
    Tick();
    EXPECT_EQ(Box().left, 59.0f);
    EXPECT_EQ(GetPlayer()->vx, 0.0f);

    // "Jump" held from its press: the same rise and fall as the unit tests'
    // 58 ground, 70 pixels lower here.
    Press(ALLEGRO_KEY_Z);
    for (size_t i = 0; i < kHeldJumpTops.size(); i++)
    {
        Tick();
        EXPECT_EQ(Box().top, kHeldJumpTops[i] + 70) << "jump, tick " << i;
    }
    Tick();
    EXPECT_EQ(Box().top, 128.0f);
    EXPECT_TRUE(GetPlayer()->blockedDown);
    EXPECT_EQ(Box().left, 59.0f);
    Release(ALLEGRO_KEY_Z);
}
