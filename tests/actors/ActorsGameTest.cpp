// The level actors in the whole game: a map made by vlfmake whose script
// places every kind of actor, played through the game gear with keys. The
// player stomps a lizard, shoots a frog, rides a moving platform and enters
// a bubble, whose map loads 30 ticks later; the bubbles are drawn grey,
// white or as a red outline.
#include "actors/Frog.h"
#include "actors/Lizard.h"
#include "actors/MovingPlatform.h"
#include "actors/Platform.h"
#include "actors/PlayerTarrow.h"
#include "actors/Skitterling.h"
#include "actors/SpawnPoint.h"
#include "actors/WarpZone.h"
#include "actors/WaterZone.h"
#include "actors/ZoneTrigger.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "graphics/Viewport.h"
#include "gui/GUIBaseObject.h"
#include "gui/GUIManager.h"
#include "support/FifoGuard.h"
#include "support/GameFixture.h"
#include "world/Camera.h"
#include "world/Camera.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
const FixturePixel kMagenta = {255, 0, 255, 255};

// The map "Actors": 640 by 192 pixels, solid from row 150 down. Its script
// places, from left to right: a locked bubble, an open one and one for no
// level up in the air; a lizard's spawn point; a static platform; a frog's;
// a zone that counts its runs; a low moving platform; the bubble to
// Forest1 on the ground; and, further on, a Skitterling's and a spider's
// spawn points, a death pit and the water.
const char* const kMapScript = R"(
Create_WarpZone('Grey', 60, 20, 24, 24, 'Lake2')
Create_WarpZone('White', 100, 20, 24, 24, 'Forest1')
Create_WarpZone('Outline', 140, 20, 24, 24, 'Desert1')
Create_SpawnPoint('Lizard', 250, 100, 7)
Platform_Create('Shelf')
Platform_SetProperty('Dimensions', 180, 60, 30, 4)
DL_PopActiveEntity()
Create_SpawnPoint('Frog', 330, 100, 3)
ZoneTrigger_Create('Counter', 360, 100, 4, 50, 'Data/Scripts/Counter.lua')
DL_PopActiveEntity()
MovingPlatform_Create('Lift')
Platform_SetProperty('Dimensions', 420, 144, 40, 6)
MovingPlatform_AddNode(420, 144)
MovingPlatform_AddNode(460, 144)
DL_PopActiveEntity()
Create_WarpZone('Exit', 540, 126, 24, 24, 'forest1')
Create_SpawnPoint('Skitterling', 600, 80, 1)
Create_SpawnPoint('Spider', 620, 30, 2)
ZoneTrigger_Create('Pit', 630, 0, 10, 20, 'DEATHPIT')
DL_PopActiveEntity()
Create_WaterZone('Water', 0, 186, 640, 6)
)";

class ActorsGameTest : public GameFixture
{
protected:
    void MakeMaps()
    {
        ASSERT_TRUE(WritePicture("back.png", 640, 192, [](int, int) { return FixturePixel{90, 90, 90, 255}; }));
        ASSERT_TRUE(WritePicture("front.png", 640, 192, [](int, int) { return FixturePixel{0, 0, 0, 0}; }));
        ASSERT_TRUE(WritePicture("clip.png", 640, 192, [](int, int y) {
            return y >= 150 ? FixturePixel{0, 0, 0, 255} : FixturePixel{255, 255, 255, 255};
        }));
        Write("Data/Maps/Readme.txt", "maps\n");
        ASSERT_TRUE(MakeLumpFile("Data/Maps/Actors.vlf --map-back back.png --map-front front.png --map-clip clip.png "
                                 "--chunk 64x64"));
        ASSERT_TRUE(MakeLumpFile("Data/Maps/Forest1.vlf --map-back back.png --map-clip clip.png --chunk 64x64"));
        Write("Data/Scripts/Maps/Actors.lua", kMapScript);
        Write("Data/Scripts/Counter.lua", "CounterRuns = (CounterRuns or 0) + 1\n"
                                          "if ZoneTrigger_GetProperty('IsFirstTrigger') then "
                                          "CounterFirsts = (CounterFirsts or 0) + 1 end\n");
        ASSERT_TRUE(WritePicture("bubble.png", 24, 24, [](int, int) { return kMagenta; }));
        Write("Data/Scripts/Startup.lua", "DL_AddPath('Root/Images/Bubbles/Forest/')\n"
                                          "DL_LoadBitmap('bubble.png', 'Root/Images/Bubbles/Forest/1')\n"
                                          "DL_AddPath('Root/Images/Bubbles/Lake/')\n"
                                          "DL_LoadBitmap('bubble.png', 'Root/Images/Bubbles/Lake/2')\n");
    }

    void EnterGameGear()
    {
        if (GUIManager* gui = GetGUIManager())
            if (GUIBaseObject* select = gui->FindObject("LevelSelect")) select->Hide();
        GameGear_Install();
    }

    // The window column and row of a point of the world in the last frame.
    int WindowX(float x) const
    {
        const Viewport& v = GetViewport();
        return v.x + static_cast<int>((x - GetActiveCamera()->GetViewHitbox().left) * v.width / 240.0f);
    }
    int WindowY(float y) const
    {
        const Viewport& v = GetViewport();
        return FrameHeight() - v.y - v.height +
               static_cast<int>((y - GetActiveCamera()->GetViewHitbox().top) * v.height / 180.0f);
    }
    FixturePixel WorldPixel(float x, float y) const { return PixelAt(WindowX(x), WindowY(y)); }
    static ::testing::AssertionResult Near(FixturePixel got, int r, int g, int b)
    {
        if (std::abs(got.r - r) <= 3 && std::abs(got.g - g) <= 3 && std::abs(got.b - b) <= 3)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                             << "), wanted (" << r << ", " << g << ", " << b << ")";
    }

    PlayerTarrow* Player() { return GetPlayer(); }
    const Hitbox& Box() { return *GetPlayer()->GetHitboxPtr(); }
    template <typename T> T* Named(const char* name)
    {
        return dynamic_cast<T*>(GetEntityManager()->GetEntity(name));
    }
    // The first listed entity of a class.
    template <typename T> T* First()
    {
        NamedList* list = GetEntityManager()->GetEntityList();
        for (int i = 0; i < list->GetCount(); i++)
            if (T* found = dynamic_cast<T*>(static_cast<RootEntity*>(list->GetAt(i)))) return found;
        return nullptr;
    }
    // By ID: a deleted entity's memory may already hold the next one.
    bool Listed(int id) { return GetEntityManager()->GetEntityByID(id) != nullptr; }
};
}

TEST_F(ActorsGameTest, ThePlayerStompsShootsRidesAndWarpsThroughAMapOfEveryActor)
{
    MakeMaps();
    ASSERT_TRUE(Boot());
    // The colour table is filled at the end of start-up.
    EXPECT_TRUE(Skitterling::IsPaletteTableReady());
    EnterGameGear();
    MapManager* map = GetMapManager();
    ASSERT_TRUE(map->LoadMapFile("Actors"));
    Player()->unlockMask = 0x0001;

    // Everything the script placed is there; nothing spawns or moves while
    // the intro rests the entities.
    ASSERT_NE(Named<SpawnPoint>("Lizard"), nullptr);
    ASSERT_NE(Named<SpawnPoint>("Frog"), nullptr);
    ASSERT_NE(Named<SpawnPoint>("Skitterling"), nullptr);
    ASSERT_NE(Named<SpawnPoint>("Spider"), nullptr);
    ASSERT_NE(Named<Platform>("Shelf"), nullptr);
    MovingPlatform* lift = Named<MovingPlatform>("Lift");
    ASSERT_NE(lift, nullptr);
    ASSERT_NE(Named<ZoneTrigger>("Pit"), nullptr);
    ASSERT_NE(Named<WaterZone>("Water"), nullptr);
    WarpZone* exit = Named<WarpZone>("Exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_FALSE(exit->IsLocked());
    EXPECT_TRUE(Named<WarpZone>("Grey")->IsLocked());
    EXPECT_TRUE(map->IsSolidAt(195, 62));
    ASSERT_EQ(Box().left, 50.0f);
    ASSERT_EQ(Box().bottom, 150.0f);
    for (int i = 0; i < 90; i++)
    {
        Tick();
        ASSERT_EQ(First<Lizard>(), nullptr) << i;
    }
    EXPECT_EQ(lift->GetX1(), 420.0f);

    // The tick that ends the intro runs the entities again: the lizard's
    // spot lies in the band right of the view, and it spawns on the ground.
    Tick();
    EXPECT_FALSE(map->IsIntroActive());
    Lizard* lizard = First<Lizard>();
    ASSERT_NE(lizard, nullptr);
    int lizardId = lizard->GetObjectId();
    EXPECT_EQ(lizard->GetBox().bottom, 150.0f);

    // Once the picture has faded in, the bubbles in the air: locked grey,
    // open white, and a red outline for a word that is no level.
    for (int i = 0; i < 30; i++) ASSERT_TRUE(Frame());
    EXPECT_TRUE(Near(WorldPixel(72, 32), 128, 0, 128));
    EXPECT_TRUE(Near(WorldPixel(112, 32), 255, 0, 255));
    EXPECT_TRUE(Near(WorldPixel(152, 32), 90, 90, 90));
    int redEdge = 0;
    for (int wx = WindowX(138); wx <= WindowX(142); wx++)
    {
        FixturePixel p = PixelAt(wx, WindowY(32));
        if (p.r > 200 && p.g < 50 && p.b < 50) redEdge++;
    }
    EXPECT_GT(redEdge, 0);

    // The lizard walks up; the player jumps so as to come down on it.
    for (int i = 0; i < 400 && lizard->GetBox().left > Box().right + 15; i++) Tick();
    ASSERT_LE(lizard->GetBox().left, Box().right + 15);
    Press(ALLEGRO_KEY_Z);
    bool stomped = false;
    for (int i = 0; i < 80 && !stomped; i++)
    {
        Tick();
        stomped = lizard->IsDefeated();
    }
    Release(ALLEGRO_KEY_Z);
    ASSERT_TRUE(stomped);
    EXPECT_EQ(Player()->GetHealth(), PlayerTarrow::kMaxHealth);

    // Walking right at once, so that the lizard's spot is in view when the
    // beaten lizard has fallen out of it: its point then waits 900 ticks.
    // On until the frog's spot enters the band; then a letter.
    Press(ALLEGRO_KEY_RIGHT);
    Frog* frog = nullptr;
    for (int i = 0; i < 300 && !frog; i++)
    {
        Tick();
        frog = First<Frog>();
    }
    Release(ALLEGRO_KEY_RIGHT);
    ASSERT_NE(frog, nullptr);
    for (int i = 0; i < 10; i++) Tick();
    Player()->AddAmmo(1);
    Press(ALLEGRO_KEY_X);
    Tick();
    Release(ALLEGRO_KEY_X);
    EXPECT_EQ(Player()->GetAmmo(), 0);
    for (int i = 0; i < 100 && !frog->IsDefeated(); i++) Tick();
    EXPECT_TRUE(frog->IsDefeated());
    EXPECT_FALSE(Listed(lizardId));
    EXPECT_EQ(Named<SpawnPoint>("Lizard")->GetSpawnedId(), 0);
    EXPECT_LT(Named<SpawnPoint>("Lizard")->GetTimer(), 900);
    EXPECT_EQ(Player()->GetHealth(), PlayerTarrow::kMaxHealth);

    // On through the counting zone to the moving platform, up onto it.
    Press(ALLEGRO_KEY_RIGHT);
    for (int i = 0; i < 300 && Box().right < lift->GetX1() - 4; i++) Tick();
    ASSERT_GE(Box().right, lift->GetX1() - 4);
    EXPECT_GE(std::stoi(LuaGlobal("CounterRuns")), 1);
    EXPECT_EQ(LuaGlobal("CounterFirsts"), "1");
    Press(ALLEGRO_KEY_Z);
    for (int i = 0; i < 100 && !(Box().left >= lift->GetX1() + 4 && Box().bottom <= lift->GetY1()); i++) Tick();
    Release(ALLEGRO_KEY_RIGHT);
    for (int i = 0; i < 100 && !lift->IsPlayerAtop(); i++) Tick();
    Release(ALLEGRO_KEY_Z);
    ASSERT_TRUE(lift->IsPlayerAtop());
    for (int i = 0; i < 5; i++) Tick();
    // Carried: every pixel the platform moves, the player moves too.
    float offset = Box().left - lift->GetX1();
    float liftStart = lift->GetX1();
    bool moved = false;
    for (int i = 0; i < 120; i++)
    {
        Tick();
        ASSERT_EQ(Box().left - lift->GetX1(), offset) << i;
        ASSERT_EQ(Box().bottom, lift->GetY1()) << i;
        moved = moved || lift->GetX1() != liftStart;
    }
    EXPECT_TRUE(moved);

    // Off to the right into the bubble: the map it names loads 30 ticks
    // after the touch.
    Press(ALLEGRO_KEY_RIGHT);
    for (int i = 0; i < 300 && !map->IsLevelEnding(); i++) Tick();
    Release(ALLEGRO_KEY_RIGHT);
    ASSERT_TRUE(map->IsLevelEnding());
    EXPECT_STREQ(map->GetNextLevel(), "Forest1");
    for (int i = 1; i < 30; i++)
    {
        Tick();
        ASSERT_STREQ(map->GetMapName(), "Actors") << i;
    }
    Tick();
    EXPECT_STREQ(map->GetMapName(), "Forest1");
    EXPECT_EQ(Named<WarpZone>("Exit"), nullptr);
    EXPECT_EQ(Player()->GetHealth(), PlayerTarrow::kMaxHealth);
}

// A platform's missing render script printed its "cannot open" line every
// frame for every platform naming it (446 lines in five seconds), and a
// folder or a pipe in its place still did (344 lines): a path is reported
// once per map load, whatever the reason.
TEST_F(ActorsGameTest, AnUnusablePlatformScriptIsReportedOncePerMapLoad)
{
    ASSERT_TRUE(WritePicture("back.png", 240, 180, [](int, int) { return FixturePixel{90, 90, 90, 255}; }));
    ASSERT_TRUE(WritePicture("clip.png", 240, 180, [](int, int y) {
        return y >= 150 ? FixturePixel{0, 0, 0, 255} : FixturePixel{255, 255, 255, 255};
    }));
    Write("Data/Maps/Readme.txt", "maps\n");
    ASSERT_TRUE(MakeLumpFile("Data/Maps/Shelves.vlf --map-back back.png --map-clip clip.png --chunk 64x64"));
    Write("Data/Scripts/Maps/Shelves.lua",
          "for i = 1, 3 do\n"
          "  Platform_Create('Shelf' .. i)\n"
          "  Platform_SetProperty('Dimensions', 100 + 30 * i, 100, 20, 4)\n"
          "  Platform_SetProperty('RenderScript', 'Data/Scripts/Gone.lua')\n"
          "  DL_PopActiveEntity()\n"
          "end\n"
          "Platform_Create('Ticker')\n"
          "Platform_SetProperty('LogicScript', 'Data/Scripts/Lost.lua')\n"
          "DL_PopActiveEntity()\n");
    ASSERT_TRUE(Boot());
    auto count = [](const std::vector<std::string>& lines, const std::string& part) {
        int n = 0;
        for (const std::string& line : lines) n += line.find(part) != std::string::npos;
        return n;
    };
    const char* const scripts[] = {"Data/Scripts/Gone.lua", "Data/Scripts/Lost.lua"};
    struct Case
    {
        const char* what;
        const char* reason;
    } cases[] = {{"missing", "No such file or directory"}, {"folder", "Is a directory"}, {"pipe", "not a regular file"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FifoGuard pipes;
        for (const char* script : scripts)
        {
            std::string path = script;
            unlink((path + "/Inside.txt").c_str());
            rmdir(path.c_str());
            if (std::string(c.what) == "folder") Write(path + "/Inside.txt", "");
            if (std::string(c.what) == "pipe")
            {
                ASSERT_TRUE(pipes.Make(path));
            }
        }
        for (int load = 0; load < 2; load++)
        {
            SCOPED_TRACE(load);
            NewErrorLines();
            ASSERT_TRUE(GetMapManager()->LoadMapFile("Shelves"));
            EnterGameGear();
            // The intro of 90 ticks draws the platforms; then they update too.
            for (int i = 0; i < 150; i++) ASSERT_TRUE(Frame());
            std::vector<std::string> lines = NewErrorLines();
            for (const char* script : scripts)
            {
                EXPECT_EQ(count(lines, std::string("cannot open ") + script), 1) << script;
                EXPECT_EQ(count(lines, std::string("cannot open ") + script + ": " + c.reason), 1) << script;
            }
        }
        EXPECT_EQ(pipes.ReadersLetGo(), 0);
    }
}
