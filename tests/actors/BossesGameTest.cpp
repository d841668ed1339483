// The four bosses in the whole game: a map made by vlfmake for each, whose
// script places the boss's spawn point. After the level intro the player
// walks right until the spot enters the spawn band; the boss appears once,
// fights, and after the player has died and the map restarted it appears
// again, once, the next time the spot enters the band.
#include "actors/DamageZone.h"
#include "actors/GiantSpider.h"
#include "actors/Gloomwing.h"
#include "actors/Hydra.h"
#include "actors/PlayerTarrow.h"
#include "actors/SpawnPoint.h"
#include "actors/TimberWolf.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "gui/GUIBaseObject.h"
#include "gui/GUIManager.h"
#include "support/GameFixture.h"
#include "world/Camera.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
class BossesGameTest : public GameFixture
{
protected:
    template <typename T> std::vector<T*> All()
    {
        std::vector<T*> found;
        NamedList* list = GetEntityManager()->GetEntityList();
        for (int i = 0; i < list->GetCount(); i++)
            if (T* entity = dynamic_cast<T*>(static_cast<RootEntity*>(list->GetAt(i)))) found.push_back(entity);
        return found;
    }
    int Bosses()
    {
        return static_cast<int>(All<TimberWolf>().size() + All<Hydra>().size() + All<GiantSpider>().size() +
                                All<Gloomwing>().size());
    }
    RootEnemy* Boss()
    {
        std::vector<RootEnemy*> enemies = All<RootEnemy>();
        return enemies.empty() ? nullptr : enemies.front();
    }
    Hitbox View() { return GetActiveCamera()->GetViewHitbox(); }

    // Walks right until a boss appears; it must do so in the first tick
    // whose spawn point found its spot in the band (the view then is the
    // one the last tick left).
    void WalkUntilItAppears(int x, int y, const char* what)
    {
        Press(ALLEGRO_KEY_RIGHT);
        Hitbox before = View();
        for (int i = 0; i < 600 && Bosses() == 0; i++)
        {
            ASSERT_FALSE(IsInSpawnBand(x, y, before.left, before.top, before.right, before.bottom)) << what << " " << i;
            before = View();
            Tick();
        }
        Release(ALLEGRO_KEY_RIGHT);
        ASSERT_EQ(Bosses(), 1) << what;
        EXPECT_TRUE(IsInSpawnBand(x, y, before.left, before.top, before.right, before.bottom)) << what;
        EXPECT_EQ(GetEntityManager()->GetEntity("Boss"), nullptr) << what << ": the point goes";
        EXPECT_STREQ(Boss()->GetName(), "Boss");
    }
    // Ticks while the boss stays alone, until `done` says so.
    bool FightUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit; i++)
        {
            Tick();
            if (Bosses() != 1) return false;
            if (done()) return true;
        }
        return false;
    }
};

struct BossMap
{
    const char* name;
    int kind, x, y;
};
}

TEST_F(BossesGameTest, EachBossAppearsOnceFightsAndAppearsAgainAfterTheRestart)
{
    // Maps 640 by 192, solid from row 150 down.
    ASSERT_TRUE(WritePicture("back.png", 640, 192, [](int, int) { return FixturePixel{60, 60, 90, 255}; }));
    ASSERT_TRUE(WritePicture("clip.png", 640, 192, [](int, int y) {
        return y >= 150 ? FixturePixel{0, 0, 0, 255} : FixturePixel{255, 255, 255, 255};
    }));
    Write("Data/Maps/Readme.txt", "maps\n");
    const BossMap maps[] = {
        {"Den", 4, 400, 100},
        {"Pool", 5, 330, 100},
        {"Cave", 6, 330, 100},
        {"Tower", 8, 330, 40},
    };
    for (const BossMap& m : maps)
    {
        ASSERT_TRUE(MakeLumpFile(std::string("Data/Maps/") + m.name +
                                 ".vlf --map-back back.png --map-clip clip.png --chunk 64x64"));
        Write(std::string("Data/Scripts/Maps/") + m.name + ".lua",
              "loads = (loads or 0) + 1\nCreate_SpawnPoint('Boss', " + std::to_string(m.x) + ", " +
                  std::to_string(m.y) + ", " + std::to_string(m.kind) + ")\n");
    }
    ASSERT_TRUE(Boot());
    if (GUIBaseObject* select = GetGUIManager()->FindObject("LevelSelect")) select->Hide();
    GameGear_Install();
    MapManager* map = GetMapManager();
    PlayerTarrow* player = GetPlayer();

    for (const BossMap& m : maps)
    {
        ASSERT_TRUE(map->LoadMapFile(m.name)) << m.name;
        player->ammo = 0;
        for (int round = 1; round <= 2; round++)
        {
            // Nothing stirs while the intro runs; the tick after its 90th
            // ends it and runs the entities.
            for (int i = 0; i < 90; i++)
            {
                Tick();
                ASSERT_EQ(Bosses(), 0) << m.name << " " << i;
            }
            ASSERT_TRUE(map->IsIntroActive());
            ASSERT_NE(GetEntityManager()->GetEntity("Boss"), nullptr) << m.name;
            WalkUntilItAppears(m.x, m.y, m.name);
            if (HasFatalFailure()) return;
            RootEnemy* boss = Boss();
            Hitbox start = boss->GetBox();
            auto moved = [boss, start] {
                return boss->GetBox().left != start.left || boss->GetBox().top != start.top;
            };

            switch (m.kind)
            {
            case 4:
                // Standing, then hopping; the player runs on into the arena,
                // and the camera is held there with the block walled up.
                EXPECT_EQ(boss->GetBox().bottom, 150.0f);
                ASSERT_TRUE(RunLua("Player_SetPosition(360, 100, 0)"));
                EXPECT_TRUE(FightUntil([boss] { return static_cast<TimberWolf*>(boss)->IsArenaLocked(); }, 60));
                EXPECT_EQ(View().left, 228.0f);
                EXPECT_EQ(View().top, 0.0f);
                ASSERT_TRUE(RunLua("clip = MapM_GetWorldClip(240, 50)"));
                EXPECT_EQ(LuaGlobal("clip"), "true");
                EXPECT_TRUE(FightUntil(moved, 200)) << m.name;
                break;
            case 5:
                // Up from the pool and breathing fire.
                EXPECT_TRUE(FightUntil([this] { return !All<DamageZone>().empty(); }, 400)) << m.name;
                break;
            case 6:
                EXPECT_EQ(boss->GetBox().bottom, 150.0f);
                EXPECT_TRUE(FightUntil(moved, 30)) << m.name;
                break;
            case 8:
                EXPECT_EQ(player->GetAmmo(), 5);
                EXPECT_TRUE(FightUntil(moved, 30)) << m.name;
                break;
            }
            if (round == 2) break;

            // The player dies; the map comes back with its spawn point.
            std::string loads = LuaGlobal("loads");
            player->DieNoFall();
            for (int i = 0; i < 400 && LuaGlobal("loads") == loads; i++)
            {
                Tick();
                ASSERT_LE(Bosses(), 1) << m.name;
            }
            ASSERT_NE(LuaGlobal("loads"), loads) << m.name;
            EXPECT_TRUE(map->IsIntroActive());
            EXPECT_EQ(Bosses(), 0) << m.name;
            EXPECT_FALSE(player->dead);
        }
    }
}
