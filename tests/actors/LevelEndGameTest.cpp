// The ends of a level in the whole game, with maps made by vlfmake: a goal
// post leads the player, unaided, to the tally screen and on to the test
// room; a player who dies in place is back at the map's start once the
// restart comes.
#include "actors/PlayerTarrow.h"
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "gui/GUIManager.h"
#include "gui/GUITextLine.h"
#include "support/GameFixture.h"
#include "world/MapManager.h"
#include "world/TransitionManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Maps 128 by 96 pixels in chunks of 32, solid from row 80 down.
class LevelEndGameTest : public GameFixture
{
protected:
    void MakeMaps(const std::vector<std::string>& names)
    {
        ASSERT_TRUE(WritePicture("back.png", 128, 96, [](int, int) { return FixturePixel{0, 90, 0, 255}; }));
        ASSERT_TRUE(WritePicture("clip.png", 128, 96, [](int, int y) {
            return y >= 80 ? FixturePixel{0, 0, 0, 255} : FixturePixel{255, 255, 255, 255};
        }));
        Write("Data/Maps/Readme.txt", "maps\n");
        for (const std::string& name : names)
            ASSERT_TRUE(MakeLumpFile("Data/Maps/" + name + ".vlf --map-back back.png --map-clip clip.png --chunk 32x32"));
    }

    std::string MapName()
    {
        const char* name = GetMapManager()->GetMapName();
        return name ? name : "";
    }

    static size_t Count(const std::vector<std::string>& lines, const std::string& text)
    {
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), text));
    }
};
}

TEST_F(LevelEndGameTest, AGoalPostAtTheStartLeadsToTheTallyScreenThenTheTestRoom)
{
    MakeMaps({"Tutorial", "TallyScreen", "TestRoom"});
    // The player starts at (50, 50) and drops onto the floor: its box
    // (50, 58) to (65, 80) overlaps the post's (50, 60) to (68, 80).
    Write("Data/Scripts/Maps/Tutorial.lua", "GoalPost_Spawn('Goal', 50, 60, 'Root/Images/Goal/All/Post')\n");
    Write("Data/Scripts/Maps/TallyScreen.lua", "TallyScreenAI_Spawn()\n");
    ASSERT_TRUE(Boot());
    GameGear_Install();
    GetGUIManager()->FindObject("LevelSelect")->Hide();
    ASSERT_TRUE(GetMapManager()->LoadMapFile("Tutorial"));

    // Frames all along: the transition takes its picture in one.
    std::vector<std::string> maps = {"Tutorial"};
    std::string timeTaken;
    for (int i = 0; i < 1500 && MapName() != "TestRoom"; i++)
    {
        ASSERT_TRUE(Frame()) << i;
        if (MapName() != maps.back()) maps.push_back(MapName());
        if (GUITextLine* line = dynamic_cast<GUITextLine*>(GetGUIManager()->FindObject("TimeTakenRgt")))
            timeTaken = line->GetText() ? line->GetText() : "";
    }
    EXPECT_EQ(maps, std::vector<std::string>({"Tutorial", "TallyScreen", "TestRoom"}));
    EXPECT_EQ(timeTaken, "     00:0000");

    std::vector<std::string> lines = ErrorLines();
    EXPECT_EQ(Count(lines, "Alpha zeroed out."), 1u) << "handed over once, the next frame took the picture";
    EXPECT_EQ(Count(lines, "Executed any to level TallyScreen"), 1u);
    EXPECT_EQ(Count(lines, "Executed any to level TestRoom"), 1u);
    auto at = [&lines](const char* text) { return std::find(lines.begin(), lines.end(), text) - lines.begin(); };
    EXPECT_LT(at("Alpha zeroed out."), at("Executed any to level TallyScreen"));
    EXPECT_LT(at("Executed any to level TallyScreen"), at("Executed any to level TestRoom"));

    // The test room holds the player no more, and the tally's texts are gone.
    PlayerTarrow* player = GetPlayer();
    EXPECT_FALSE(player->IsControlLocked());
    EXPECT_EQ(player->GetEmulator(), nullptr);
    EXPECT_FALSE(player->tallyFlag);
    EXPECT_EQ(GetGUIManager()->FindObject("TimeTakenLft"), nullptr);
}

TEST_F(LevelEndGameTest, ALevelKeepsItsFramesOnlyOnceTheGoalPostMayHandOver)
{
    MakeMaps({"Tutorial", "TallyScreen"});
    Write("Data/Scripts/Maps/Tutorial.lua", "GoalPost_Spawn('Goal', 50, 60, 'Root/Images/Goal/All/Post')\n");
    ASSERT_TRUE(Boot());
    GameGear_Install();
    GetGUIManager()->FindObject("LevelSelect")->Hide();
    ASSERT_TRUE(GetMapManager()->LoadMapFile("Tutorial"));
    TransitionManager* tm = GetTransitionManager();

    // The intro: no starter, no copy before the flip.
    ASSERT_TRUE(Frame());
    EXPECT_FALSE(tm->IsCapturedFrameCurrent());

    // Touched, the post darkens the screen to black and hands over; every
    // frame from the touch on is kept, and the transition freezes the last
    // one shown (black), not the frame it is first drawn in, which the
    // hand-over has cleared of the overlay.
    bool kept = true;
    for (int i = 0; i < 400 && tm->GetState() == TRANSITION_IDLE; i++)
    {
        ASSERT_TRUE(Frame()) << i;
        if (GetMapManager()->IsIntroActive()) continue;
        if (tm->GetState() == TRANSITION_IDLE && GetPlayer()->IsControlLocked()) kept &= tm->IsCapturedFrameCurrent();
    }
    EXPECT_TRUE(kept);
    ASSERT_EQ(tm->GetState(), TRANSITION_FADE_OUT);
    for (int y = 0; y < FrameHeight(); y += 7)
        for (int x = 0; x < FrameWidth(); x += 7)
            ASSERT_EQ(PixelAt(x, y).g, 0) << x << " " << y;
}

TEST_F(LevelEndGameTest, APlayerWhoDiesInPlaceRestartsOnTheGroundAtTheMapStart)
{
    MakeMaps({"Field"});
    Write("Data/Scripts/Maps/Field.lua", "loads = (loads or 0) + 1\nMapM_SetPlayerStart(30, 10, 0)\n");
    ASSERT_TRUE(Boot());
    GameGear_Install();
    MapManager* map = GetMapManager();
    ASSERT_TRUE(map->LoadMapFile("Field"));
    for (int i = 0; i < 200 && map->IsIntroActive(); i++) Tick();
    ASSERT_FALSE(map->IsIntroActive());

    PlayerTarrow* player = GetPlayer();
    ASSERT_TRUE(RunLua("Player_SetPosition(90, 58, 0)"));
    player->health = 1;
    player->DieNoFall();
    // 180 updates into the dying the restart is asked for, and the map
    // reloads at the end of that tick.
    Tick(179);
    EXPECT_TRUE(player->dead);
    EXPECT_EQ(LuaGlobal("loads"), "1");
    EXPECT_EQ(player->hitbox.left, 90.0f) << "dying in place";
    Tick();
    EXPECT_EQ(LuaGlobal("loads"), "2");
    EXPECT_FALSE(player->dead);
    EXPECT_FALSE(map->restartRequested);
    EXPECT_EQ(player->health, 5);
    EXPECT_TRUE(map->IsIntroActive());
    // At the start (30, 10), dropped onto the floor at row 80.
    EXPECT_EQ(player->hitbox.left, 30.0f);
    EXPECT_EQ(player->hitbox.top, 58.0f);
    EXPECT_EQ(player->hitbox.bottom, 80.0f);
    EXPECT_STREQ(map->GetMapName(), "Field");
}
