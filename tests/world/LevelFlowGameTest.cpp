// The level flow in the whole game: the intro screen, the fade and the
// overlay drawn by the game frame, the credits and ending screens, and maps
// made by vlfmake that run their intro, restart and end into the next map.
#include "actors/PlayerTarrow.h"
#include "audio/RecordingAudioDevice.h"
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "graphics/Font.h"
#include "graphics/Viewport.h"
#include "gui/GUIBaseObject.h"
#include "gui/GUIManager.h"
#include "platform/AudioDevice.h"
#include "support/GameFixture.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"
#include "world/WorldTestSupport.h"

#include <GL/gl.h>
#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

const FixturePixel kRed = {255, 0, 0, 255};
const FixturePixel kGreen = {0, 255, 0, 255};
const FixturePixel kBlue = {0, 0, 255, 255};

// Covers the logical screen in white behind the map's own drawing.
class WhiteWall : public RootEntity
{
public:
    void Render() override
    {
        glTranslatef(0.0f, 0.0f, -0.5f);
        glDisable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(0, 0);
        glVertex2f(240, 0);
        glVertex2f(240, 180);
        glVertex2f(0, 180);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        glTranslatef(0.0f, 0.0f, 0.5f);
    }
};

class LevelFlowGameTest : public GameFixture
{
protected:
    MapManager* Map() { return GetMapManager(); }

    // The game gear over a screen the level select no longer covers.
    void EnterGameGear()
    {
        if (GUIManager* gui = GetGUIManager())
            if (GUIBaseObject* select = gui->FindObject("LevelSelect")) select->Hide();
        GameGear_Install();
    }

    // The window pixel (top-left origin) at a point of the logical screen.
    FixturePixel LogicalPixel(float x, float y) const
    {
        const Viewport& v = GetViewport();
        int wx = v.x + static_cast<int>(x * v.width / 240.0f);
        int wy = FrameHeight() - v.y - v.height + static_cast<int>(y * v.height / 180.0f);
        return PixelAt(wx, wy);
    }

    // Pixels of a logical rectangle that pass a test, sampled every logical
    // pixel.
    template <typename Test> int CountPixels(int x1, int y1, int x2, int y2, Test test) const
    {
        int count = 0;
        for (int y = y1; y < y2; y++)
            for (int x = x1; x < x2; x++) count += test(LogicalPixel(x + 0.5f, y + 0.5f)) ? 1 : 0;
        return count;
    }

    // A red pack over the whole logical screen, made as a map script would.
    void MakeRedPack()
    {
        ASSERT_TRUE(RunLua("MapBGM_CreatePack('Red')\n"
                           "MapBGM_SetPackProperty('Image', 'Root/Images/BG/All/Red')\n"
                           "MapBGM_SetPackProperty('Dimensions', 0, 0, 240, 180)\n"
                           "DL_PopActiveEntity()\n"));
    }

    // The credits font: any face FreeType reads will do.
    void WriteCreditsFont()
    {
        ASSERT_TRUE(CopyGameFile("Data/ZizurOvoro.ttf"));
        ASSERT_EQ(rename("Data/ZizurOvoro.ttf", "Data/Quenmoria.otf"), 0);
    }

    // A map 64 by 64 pixels in chunks of 32, solid from row 48 down.
    void MakeMap(const std::string& name)
    {
        ASSERT_TRUE(WritePicture("back.png", 64, 64, [](int, int) { return FixturePixel{90, 90, 90, 255}; }));
        ASSERT_TRUE(WritePicture("clip.png", 64, 64, [](int, int y) {
            return y >= 48 ? FixturePixel{0, 0, 0, 255} : FixturePixel{255, 255, 255, 255};
        }));
        Write("Data/Maps/Readme.txt", "maps\n");
        ASSERT_TRUE(MakeLumpFile("Data/Maps/" + name + ".vlf --map-back back.png --map-clip clip.png --chunk 32x32"));
    }

    // Outlives the game, which the fixture shuts down after the test.
    RecordingAudioDevice device;
};

::testing::AssertionResult Near(FixturePixel got, float r, float g, float b)
{
    if (std::abs(got.r - r) <= 3 && std::abs(got.g - g) <= 3 && std::abs(got.b - b) <= 3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                         << "), wanted (" << r << ", " << g << ", " << b << ")";
}
}

TEST_F(LevelFlowGameTest, TheIntroShowsTheLivesScreenThenTheWorldFadesInUnderTheOverlay)
{
    ASSERT_TRUE(WritePicture("Lives.png", 240, 180, [](int, int) { return kGreen; }));
    ASSERT_TRUE(WritePicture("Red.png", 240, 180, [](int, int) { return kRed; }));
    Write("Data/Scripts/Startup.lua", "DL_AddPath('Root/Images/GUI/All/')\n"
                                      "DL_LoadBitmap('Lives.png', 'Root/Images/GUI/All/LivesScreen')\n"
                                      "DL_AddPath('Root/Images/BG/All/')\n"
                                      "DL_LoadBitmap('Red.png', 'Root/Images/BG/All/Red')\n");
    ASSERT_TRUE(Boot());
    MakeRedPack();
    EnterGameGear();
    Map()->BeginLevelIntro();

    // The lives screen comes out of black over 30 ticks, stands clear to 60
    // and goes back to black by 90; then the world behind it (the red pack)
    // fades in from black over 30 ticks.
    const struct
    {
        int tick;
        float red, green;
    } rows[] = {{1, 0, 255 / 30.0f},  {15, 0, 127.5f}, {29, 0, 255 * 29 / 30.0f}, {30, 0, 255}, {45, 0, 255},
                {60, 0, 255},         {75, 0, 127.5f}, {90, 0, 0},               {91, 255 / 30.0f, 0},
                {105, 127.5f, 0},     {119, 255 * 29 / 30.0f, 0}, {120, 255, 0}};
    int tick = 0;
    for (const auto& row : rows)
    {
        while (tick < row.tick)
        {
            ASSERT_TRUE(Frame());
            tick++;
        }
        EXPECT_TRUE(Near(LogicalPixel(120, 90), row.red, row.green, 0)) << "tick " << tick;
    }

    // The overlay lies over everything while its alpha is above 0.
    Map()->SetOverlayColor(0, 0, 1, 0.5f);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(Near(LogicalPixel(120, 90), 127.5f, 0, 127.5f));
    Map()->SetOverlayColor(0, 0, 1, 0);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(Near(LogicalPixel(120, 90), 255, 0, 0));
}

TEST_F(LevelFlowGameTest, ALivesScreenThatAScriptDestroysOrReplacesIsNoLongerDrawn)
{
    ASSERT_TRUE(WritePicture("Lives.png", 240, 180, [](int, int) { return kGreen; }));
    ASSERT_TRUE(WritePicture("Red.png", 240, 180, [](int, int) { return kRed; }));
    const char* load = "DL_LoadBitmap('Lives.png', 'Root/Images/GUI/All/LivesScreen')\n";
    Write("Data/Scripts/Startup.lua", std::string("DL_AddPath('Root/Images/GUI/All/')\n") + load +
                                          "DL_AddPath('Root/Images/BG/All/')\n"
                                          "DL_LoadBitmap('Red.png', 'Root/Images/BG/All/Red')\n");
    ASSERT_TRUE(Boot());
    MakeRedPack();
    EnterGameGear();
    Map()->BeginLevelIntro();
    for (int tick = 0; tick < 40; tick++) ASSERT_TRUE(Frame());
    ASSERT_TRUE(Near(LogicalPixel(120, 90), 0, 255, 0));

    // Between 30 and 60 the black quad draws nothing, so what shows is the
    // lives screen, or the pack where there is none.
    const struct
    {
        const char* script;
        FixturePixel shown;
    } rows[] = {
        {"DL_Purge('Root/Images/GUI/All/LivesScreen', false)", kRed},
        {"VM_SetVar('Root/Images/GUI/All/LivesScreen', 'N', 1)", kRed},
        {"VM_RemVar('Root/Images/GUI/All/LivesScreen')", kRed},
        {load, kGreen},
    };
    for (const auto& row : rows)
    {
        ASSERT_TRUE(RunLua(row.script)) << row.script;
        ASSERT_TRUE(Frame());
        EXPECT_TRUE(Near(LogicalPixel(120, 90), row.shown.r, row.shown.g, row.shown.b)) << row.script;
    }
}

TEST_F(LevelFlowGameTest, TheCreditsFontIsMadeAtTheFirstFrameAndItsPagesFadeInAndOut)
{
    WriteCreditsFont();
    ASSERT_TRUE(Boot());
    EnterGameGear();
    GetEntityManager()->AddEntity("Wall", new WhiteWall(), DeleteRootObject);
    EXPECT_EQ(Map()->GetCreditsFont(), nullptr);
    ASSERT_TRUE(Frame());
    ASSERT_NE(Map()->GetCreditsFont(), nullptr);
    EXPECT_TRUE(Map()->GetCreditsFont()->IsLoaded());

    // Black lines at full alpha in the middle of the first page, none at the
    // start of the second.
    auto dark = [](FixturePixel p) { return p.r < 100 && p.g < 100 && p.b < 100; };
    Map()->BeginCredits();
    Tick(149);
    ASSERT_TRUE(Frame());
    EXPECT_GT(CountPixels(0, 0, 240, 90, dark), 100);
    EXPECT_EQ(CountPixels(0, 100, 240, 180, dark), 0);
    Tick(149);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Map()->GetCreditsTick(), 300);
    EXPECT_EQ(CountPixels(0, 0, 240, 180, dark), 0);
}

TEST_F(LevelFlowGameTest, TheEndingShowsItsPictureAndTextsAndClosesToTheLevelSelect)
{
    WriteCreditsFont();
    ASSERT_TRUE(WritePicture("Blue.png", 240, 180, [](int, int) { return kBlue; }));
    Write("Data/Scripts/Startup.lua", "DL_AddPath('Root/Images/GUI/All/')\n"
                                      "DL_LoadBitmap('Blue.png', 'Root/Images/GUI/All/Credits')\n");
    ASSERT_TRUE(Boot());
    EnterGameGear();
    Map()->BeginEnding();

    // The picture fades in over 30 ticks; the texts are white.
    Tick(14);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(Near(LogicalPixel(10, 90), 0, 0, 127.5f));
    Tick(14);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(Near(LogicalPixel(10, 90), 0, 0, 255));
    auto white = [](FixturePixel p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    EXPECT_GT(CountPixels(20, 0, 240, 60, white), 50);

    // A key at tick 61 starts the closing quad, black by its 29th tick; the
    // next tick returns to the level select.
    Tick(30);
    Press(ALLEGRO_KEY_A);
    ASSERT_TRUE(Frame());
    Release(ALLEGRO_KEY_A);
    EXPECT_EQ(Map()->GetEndingClosingTick(), 2);
    EXPECT_TRUE(Near(LogicalPixel(10, 90), 0, 0, 255 * 27 / 29.0f));
    Tick(26);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(Near(LogicalPixel(10, 90), 0, 0, 0));
    EXPECT_EQ(GetEngineRecord()->tickHandler, GameGear_Timer);
    Tick();
    EXPECT_FALSE(Map()->IsEndingActive());
    EXPECT_EQ(GetEngineRecord()->tickHandler, LevelSelectGear_Timer);
}

TEST_F(LevelFlowGameTest, AMapRunsItsIntroRestartsAtItsStartAndEndsIntoTheNextMap)
{
    MakeMap("Meadow");
    MakeMap("Hill");
    Write("Data/Scripts/Maps/Meadow.lua", "MapM_SetPlayerStart(20, 5, 0)\n"
                                          "MapM_SetNextLevel('Hill')\n"
                                          "MapM_SetMusic('Theme')\n");
    // The next map's script replaces the next level while its load runs.
    Write("Data/Scripts/Maps/Hill.lua", "MapM_SetPlayerStart(10, 5, 0)\n"
                                        "MapM_SetNextLevel('Meadow')\n"
                                        "hill = true\n");
    Write("Data/Scripts/Startup.lua", "AudioManager_Register('Theme', 'AsMusic', 'AsStream', 'theme.ogg')\n"
                                      "AudioManager_Register('LevelEndMusic', 'AsMusic', 'AsStream', 'end.ogg')\n");
    SetAudioDevice(&device);
    ASSERT_TRUE(Boot());
    auto plays = [this]() {
        Lines found;
        for (const std::string& call : device.Take())
            if (call.rfind("Play", 0) == 0) found.push_back(call);
        return found;
    };
    ASSERT_TRUE(Map()->LoadMapFile("Meadow"));
    EnterGameGear();
    Lines log;
    GetEntityManager()->AddEntity("Walker", new ProbeEntity(&log, "Walker"), DeleteRootObject);
    plays();
    // What the entity did besides drawing, since the last look.
    auto acts = [&log]() {
        Lines found;
        for (const std::string& line : log)
            if (line.rfind("draw ", 0) != 0) found.push_back(line);
        log.clear();
        return found;
    };

    // The intro: 90 ticks in which the entity is drawn but not updated,
    // then the map's music.
    Tick(90);
    EXPECT_TRUE(Map()->IsIntroActive());
    EXPECT_EQ(log.size(), 90u);
    EXPECT_EQ(acts(), Lines());
    Tick();
    EXPECT_FALSE(Map()->IsIntroActive());
    EXPECT_EQ(acts(), Lines({"Walker"}));
    EXPECT_EQ(plays(), Lines({"Play 1 restart"}));

    // The dying player's restart request (set here by hand) reloads the map
    // at the end of the tick, with the player on the ground at the start.
    PlayerTarrow* player = GetPlayer();
    player->SetPositionAutoCenter(40, 0, 0);
    Map()->restartRequested = true;
    Tick();
    EXPECT_EQ(acts(), Lines({"Walker", "~Walker"}));
    EXPECT_FALSE(Map()->restartRequested);
    EXPECT_STREQ(Map()->GetMapName(), "Meadow");
    EXPECT_TRUE(Map()->IsIntroActive());
    EXPECT_EQ(Map()->GetIntroTick(), 0);
    EXPECT_EQ(player->GetHitboxPtr()->left, 20.0f);
    EXPECT_EQ(player->GetHitboxPtr()->bottom, 48.0f);

    // A level end loads the next map at its 202nd tick.
    Tick(91);
    EXPECT_FALSE(Map()->IsIntroActive());
    plays();
    Map()->BeginLevelEnd();
    EXPECT_EQ(plays(), Lines({"Play 2 restart"}));
    Tick(201);
    EXPECT_STREQ(Map()->GetMapName(), "Meadow");
    EXPECT_TRUE(Map()->IsLevelEnding());
    Tick();
    EXPECT_STREQ(Map()->GetMapName(), "Hill");
    EXPECT_EQ(LuaGlobal("hill"), "true");
    EXPECT_STREQ(Map()->GetNextLevel(), "Meadow");
    EXPECT_FALSE(Map()->IsLevelEnding());
    EXPECT_FALSE(Map()->IsFadeActive());
    EXPECT_TRUE(Map()->IsIntroActive());
    EXPECT_EQ(Map()->GetIntroTick(), 0);
    EXPECT_EQ(player->GetHitboxPtr()->left, 10.0f);
    EXPECT_EQ(player->GetHitboxPtr()->bottom, 48.0f);
    EXPECT_EQ(plays(), Lines());
}
