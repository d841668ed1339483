// Every map of the real game (the maps built from tools/assets, with the
// scripts of game/Data/Scripts/Maps): it loads without an error line, its
// script places what the map's layout lists, Pellu stands on the ground,
// and once the intro is over the map's music plays.
#include "actors/CheckpointNPC.h"
#include "actors/GoalPost.h"
#include "actors/MovingPlatform.h"
#include "actors/Platform.h"
#include "actors/PlayerTarrow.h"
#include "actors/SpawnPoint.h"
#include "actors/WarpZone.h"
#include "actors/WaterZone.h"
#include "actors/ZoneTrigger.h"
#include "audio/AudioManager.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "support/Playthrough.h"
#include "world/EntityManager.h"
#include "world/MapBGModule.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace
{
// Entities of exactly one class.
template <typename T> int CountOf()
{
    int n = 0;
    NamedList* list = GetEntityManager()->GetEntityList();
    for (int i = 0; i < list->GetCount(); i++)
        if (typeid(*static_cast<RootEntity*>(list->GetAt(i))) == typeid(T)) n++;
    return n;
}

class GameMapsTest : public PlaythroughFixture, public ::testing::WithParamInterface<std::vector<std::string>>
{
protected:
    int LayoutCount(const std::string& map, const std::string& expression)
    {
        if (!RunLua("local l = Layouts['" + map + "']\nLayoutCount = " + expression + "\n")) return -1;
        return std::stoi(LuaGlobal("LayoutCount"));
    }
};

const char* const kStoryLevels[] = {"Tutorial", "Forest1",  "Forest2",  "Forest3",  "ForestBoss", "Lake1",
                                    "Lake2",    "Lake3",    "LakeBoss", "Caves1",   "Caves2",     "Caves3",
                                    "CavesBoss", "Castle1", "Castle2",  "Castle3",  "CastleBoss"};

bool IsStoryLevel(const std::string& map)
{
    for (const char* level : kStoryLevels)
        if (map == level) return true;
    return false;
}
}

TEST_P(GameMapsTest, EachMapPlacesItsLayoutLandsPelluAndPlaysItsMusic)
{
    ASSERT_TRUE(BootRealGame());
    MapManager* manager = GetMapManager();
    PlayerTarrow* player = GetPlayer();
    AudioManager* audio = GetAudioManager();
    for (const std::string& map : GetParam())
    {
        SCOPED_TRACE(map);
        NewErrors();
        EnterMap(map.c_str());
        ASSERT_STREQ(manager->GetMapName(), map.c_str());
        ASSERT_TRUE(manager->IsLevelLoaded());

        // What the script placed, before a tick lets spawn points go.
        EXPECT_EQ(CountOf<SpawnPoint>(), LayoutCount(map, "#l.spawns"));
        EXPECT_EQ(CountOf<CheckpointNPC>(), LayoutCount(map, "#l.npcs"));
        EXPECT_EQ(CountOf<Platform>(), LayoutCount(map, "#l.platforms"));
        EXPECT_EQ(CountOf<MovingPlatform>(), LayoutCount(map, "#l.moving"));
        // Trigger zones, death pits, thorns, and before a story level's
        // exit the zone that finishes the level.
        EXPECT_EQ(CountOf<ZoneTrigger>(), LayoutCount(map, IsStoryLevel(map)
                                                               ? "#l.triggers + #l.pits + #l.hazards + #l.exits"
                                                               : "#l.triggers + #l.pits + #l.hazards"));
        EXPECT_EQ(CountOf<WaterZone>(), LayoutCount(map, "#l.water"));
        EXPECT_EQ(CountOf<WarpZone>(), LayoutCount(map, "#l.warps + #l.exits"));
        EXPECT_EQ(CountOf<GoalPost>(), LayoutCount(map, "l.goal and 1 or 0"));
        EXPECT_EQ(manager->GetBackgroundModule()->GetPacks()->GetCount(), 3);
        // With no unlock file only the first level's bubble is open.
        if (map == "StageSelect")
        {
            for (size_t k = 1; k < sizeof kStoryLevels / sizeof *kStoryLevels; k++)
            {
                const char* level = kStoryLevels[k];
                WarpZone* bubble = nullptr;
                NamedList* list = GetEntityManager()->GetEntityList();
                for (int i = 0; i < list->GetCount() && !bubble; i++)
                {
                    WarpZone* warp = dynamic_cast<WarpZone*>(static_cast<RootEntity*>(list->GetAt(i)));
                    if (warp && warp->GetTarget() && std::string(warp->GetTarget()) == level) bubble = warp;
                }
                ASSERT_NE(bubble, nullptr) << level;
                EXPECT_EQ(bubble->IsLocked(), std::string(level) != "Forest1") << level;
            }
        }

        // Placed on the ground below its start.
        const Hitbox& box = *player->GetHitboxPtr();
        EXPECT_EQ(box.left, LayoutCount(map, "l.start.x"));
        EXPECT_TRUE(manager->IsRowBlocked(static_cast<int>(box.bottom), static_cast<int>(box.left),
                                          static_cast<int>(box.right)));

        // The intro ends after its 90th tick and the music starts.
        ASSERT_TRUE(RunLua("LayoutMusic = Layouts['" + map + "'].music"));
        std::string music = LuaGlobal("LayoutMusic");
        for (int i = 0; i < 120 && manager->IsIntroActive(); i++) Tick();
        Tick(5);
        ASSERT_FALSE(manager->IsIntroActive());
        ASSERT_NE(audio->FindMusic(music.c_str()), nullptr) << music;
        EXPECT_EQ(audio->GetCurrentMusic(), audio->FindMusic(music.c_str())) << music;
        EXPECT_FALSE(player->dead);
        // The credits run from the map's own events.
        if (map == "Credits")
        {
            EXPECT_TRUE(manager->IsCreditsActive());
        }
        EXPECT_EQ(NewErrors(), std::vector<std::string>());
    }
}

INSTANTIATE_TEST_SUITE_P(
    World, GameMapsTest,
    // Script events outlive their map: the sorting room, which sends Pellu
    // on after a walk, comes after the credits, whose own events would wait
    // behind that walk.
    ::testing::Values(std::vector<std::string>{"Tutorial", "StageSelect", "TallyScreen", "Credits", "TestRoom"},
                      std::vector<std::string>{"Forest1", "Forest2", "Forest3", "ForestBoss"},
                      std::vector<std::string>{"Lake1", "Lake2", "Lake3", "LakeBoss"},
                      std::vector<std::string>{"Caves1", "Caves2", "Caves3", "CavesBoss"},
                      std::vector<std::string>{"Castle1", "Castle2", "Castle3", "CastleBoss"}),
    [](const ::testing::TestParamInfo<std::vector<std::string>>& info) {
        return info.param.size() == 5 ? std::string("Around") : info.param.front().substr(0, info.param.front().size() - 1);
    });
