// The level select in the whole game: splash pages counted by events and
// faded, the title and options menus in story mode and with "-levelselect",
// the level list made from "Data/Maps/", and what each page draws.
#include "audio/AudioManager.h"
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "graphics/DisplayManager.h"
#include "gui/GUIButton.h"
#include "gui/GUIExec_ShowHideObject.h"
#include "gui/GUIManager.h"
#include "gui/GUISLevelSelect.h"
#include "gui/GUITextLine.h"
#include "gui/ScreenGameSupport.h"
#include "support/FifoGuard.h"
#include "world/MapManager.h"
#include "world/RootExecutor.h"
#include "world/TransitionManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>
#include <string>
#include <vector>

namespace
{
using Texts = std::vector<std::string>;

// Events from the first splash page to the title menu taking keys: three
// pages of 61, then the title's fade-in of 15.
const int kEventsToMenu = 3 * 61 + 15;

class LevelSelectTest : public ScreenGameTest
{
protected:
    // Empty files are enough for rows; a row that is started needs a map.
    void WriteMaps(const Texts& names)
    {
        for (const std::string& name : names) Write("Data/Maps/" + name, "");
    }

    void WriteMap(const std::string& name) { ASSERT_TRUE(MakeSolidMap(name)); }

    void Startup(const std::string& more = "")
    {
        Write("Data/Scripts/Startup.lua", std::string(kRegisterAudio) + more);
    }

    bool BootGame(const std::vector<std::string>& switches = {})
    {
        if (!Boot(switches)) return false;
        select = GetLevelSelect();
        return select != nullptr;
    }

    // GUI events straight to the GUI, as ticks and clicks dispatch them.
    void Events(int n)
    {
        for (int i = 0; i < n; i++) GetGUIManager()->Update(-1);
    }

    // A key pressed for one tick and let go in the next.
    void Key(int keycode)
    {
        Press(keycode);
        Tick();
        Release(keycode);
        Tick();
    }

    Texts RowTexts() const
    {
        Texts texts;
        for (int i = 0; i < GUISLevelSelect::kRowCount; i++) texts.push_back(select->GetRowText(i)->GetText());
        return texts;
    }

    // The map the running transition will load, "" when none runs.
    std::string TransitionMap() const
    {
        TransitionManager* tm = GetTransitionManager();
        if (tm->GetState() == TRANSITION_IDLE) return "";
        auto* cause = dynamic_cast<TransExec_AnyToMap*>(tm->GetExecutor());
        return cause && cause->GetMap() ? cause->GetMap() : "(no map)";
    }

    // The volume of the last slide the sound output was asked for since the
    // mark; -1 when there was none.
    float LastMusicSlide() const
    {
        float last = -1.0f;
        for (size_t i = mark; i < device.calls.size(); i++)
        {
            unsigned channel = 0, milliseconds = 0;
            char attribute[32];
            float value = 0.0f;
            if (sscanf(device.calls[i].c_str(), "Slide %u %31s %g %u", &channel, attribute, &value, &milliseconds) == 4)
                last = value;
        }
        return last;
    }

    GUISLevelSelect* select = nullptr;
};
}

TEST_F(LevelSelectTest, ASplashPageLasts61EventsAndAClickCountsTwice)
{
    Startup();
    ASSERT_TRUE(BootGame());
    EXPECT_TRUE(select->IsVisible());
    EXPECT_EQ(Played(), Texts({"TitleTheme"}));
    EXPECT_EQ(select->GetItemCount(), 0);

    Events(60);
    EXPECT_EQ(select->GetPage(), 0);
    EXPECT_EQ(select->GetPageTimer(), 60);
    Events(1);
    EXPECT_EQ(select->GetPage(), 1);
    EXPECT_EQ(select->GetPageTimer(), 0);

    Events(58);
    Click(400, 300);
    EXPECT_EQ(select->GetPage(), 1);
    EXPECT_EQ(select->GetPageTimer(), 60);
    Events(1);
    EXPECT_EQ(select->GetPage(), 2);

    // Leaving the last splash page opens the main menu, which waits for
    // keys once the title has faded in.
    Events(61);
    EXPECT_EQ(select->GetPage(), 3);
    EXPECT_EQ(select->GetItemCount(), 4);
    EXPECT_EQ(select->GetSelection(), 0);
    EXPECT_FALSE(select->IsOptionsOpen());
    Events(100);
    EXPECT_EQ(select->GetPage(), 3);
    EXPECT_EQ(select->GetPageTimer(), 15);
}

TEST_F(LevelSelectTest, TheListTakesItsRowsOnceFromTheMapFolder)
{
    // In strcmp order of the paths: capitals first, what a folder holds. A
    // four-character extension is cut; "TallyScreen" never shows. Only
    // regular files are rows: neither a folder (one named like a map gave
    // a row without a name) nor a named pipe.
    WriteMaps({"A.vlf", "B.lua.vlf", "Sub/C.vlf", "TallyScreen.vlf", "abc", "Forest1.vlf/Inside/"});
    FifoGuard pipes;
    ASSERT_TRUE(pipes.Make("Data/Maps/Pipe.vlf"));
    Startup();
    ASSERT_TRUE(BootGame());
    Texts want = {"A", "B.lua", "C", "abc"};
    want.resize(GUISLevelSelect::kRowCount, " ");
    EXPECT_EQ(RowTexts(), want);
    EXPECT_EQ(select->GetLevelCount(), 4);
    EXPECT_EQ(pipes.ReadersLetGo(), 0);
    for (int i = 0; i < GUISLevelSelect::kRowCount; i++)
    {
        bool level = i < 4;
        EXPECT_EQ(select->GetRowButton(i)->GetOwnVisible(), level) << i;
        const char* map = select->GetRowMap(i)->GetMap();
        if (level) EXPECT_STREQ(map, want[i].c_str()) << i;
        else EXPECT_EQ(map, nullptr) << i;
    }

    // A later opening, after a level's music, starts at the first page with
    // the title music again, and keeps the rows.
    WriteMaps({"B2.vlf"});
    Events(70);
    ASSERT_TRUE(RunLua("AudioManager_Register('LevelMusic', 'AsMusic', 'AsStream', 'LevelMusic')\n"
                       "AudioManager_PlayMusic('LevelMusic')"));
    Mark();
    LevelSelectGear_Install();
    EXPECT_EQ(select->GetPage(), 0);
    EXPECT_EQ(select->GetPageTimer(), 0);
    EXPECT_EQ(Played(), Texts({"TitleTheme"}));
    EXPECT_EQ(RowTexts(), want);
}

TEST_F(LevelSelectTest, OfMoreThanTwentyMapsTheFirstTwentyGetRows)
{
    Texts names = {"TallyScreen.vlf"};
    for (int i = 1; i <= 23; i++) names.push_back((i < 10 ? "Z0" : "Z") + std::to_string(i) + ".vlf");
    WriteMaps(names);
    Startup();
    ASSERT_TRUE(BootGame());
    EXPECT_EQ(select->GetLevelCount(), 20);
    EXPECT_EQ(RowTexts().front(), "Z01");
    EXPECT_EQ(RowTexts().back(), "Z20");
    EXPECT_TRUE(select->GetRowButton(19)->GetOwnVisible());
}

TEST_F(LevelSelectTest, EachRowBorrowsItsFourExecutorsInOrder)
{
    WriteMaps({"Forest1.vlf"});
    Startup();
    ASSERT_TRUE(BootGame());
    GUIButton* button = select->GetRowButton(0);
    ASSERT_EQ(button->GetExecutorCount(), 4);
    auto* transition = dynamic_cast<TransExec_CauseTransition*>(button->GetExecutor(0));
    auto* hide = dynamic_cast<GUIExec_ShowHideObject*>(button->GetExecutor(1));
    auto* stop = dynamic_cast<AudioExec_StopMusic*>(button->GetExecutor(2));
    auto* sound = dynamic_cast<AudioExec_PlaySound*>(button->GetExecutor(3));
    ASSERT_TRUE(transition && hide && stop && sound);
    EXPECT_EQ(transition->GetNextExecutor(), select->GetRowMap(0));
    EXPECT_STREQ(hide->GetObject(), "LevelSelect");
    EXPECT_FALSE(hide->GetShow());
    EXPECT_EQ(stop->GetFadeTime(), 30);
    EXPECT_STREQ(sound->GetSound(), "StageSelected");

    // The row's labels sit on their buttons, seven pixels apart.
    GUITextLine* text = select->GetRowText(2);
    EXPECT_EQ(text->GetTop(), 59.0f);
    EXPECT_EQ(select->GetRowButton(2)->GetTop(), 24.0f);
    EXPECT_FLOAT_EQ(text->GetScale(), 0.08f);
    EXPECT_EQ(text->GetFont(), GetEngineRecord()->systemFont);

    // Run, they fade to black in 30 ticks and back by the default 0.1.
    button->RunExecutors();
    EXPECT_FALSE(select->IsVisible());
    EXPECT_FLOAT_EQ(GetTransitionManager()->GetFadeOutSpeed(), 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(GetTransitionManager()->GetFadeInSpeed(), 0.1f);
    EXPECT_EQ(TransitionMap(), "Forest1");
}

TEST_F(LevelSelectTest, EveryMenuRowInBothModes)
{
    struct Case
    {
        const char* what;
        bool story;
        Texts maps;
        std::vector<int> keys;
        // After the keys:
        int page;
        bool options;
        int selection;
        bool quit;
        const char* started;  // the map of the transition begun, "" for none
        Texts sounds;
    };
    const int Z = ALLEGRO_KEY_Z, X = ALLEGRO_KEY_X, UP = ALLEGRO_KEY_UP, DOWN = ALLEGRO_KEY_DOWN;
    const Case cases[] = {
        {"New Game starts Tutorial", true, {"Tutorial.vlf", "StageSelect.vlf"}, {Z}, 3, false, 0, false,
         "Tutorial", {"MenuSelect", "StageSelected"}},
        {"Skip Tutorial starts StageSelect, any case", true, {"Tutorial.vlf", "stageselect.vlf"}, {DOWN, Z}, 3,
         false, 1, false, "stageselect", {"MenuToggle", "MenuSelect", "StageSelected"}},
        {"New Game without a Tutorial map starts nothing", true, {"Other.vlf", "StageSelect.vlf"}, {Z}, 3, false, 0, false,
         "", {"MenuSelect"}},
        {"New Game opens the list", false, {"Tutorial.vlf", "B.vlf"}, {Z}, 4, false, 0, false, "", {"MenuSelect"}},
        {"Skip Tutorial opens the list", false, {"A.vlf", "StageSelect.vlf"}, {DOWN, Z}, 4, false, 1, false, "",
         {"MenuToggle", "MenuSelect"}},
        {"Options", true, {}, {DOWN, DOWN, Z}, 3, true, 0, false, "", {"MenuToggle", "MenuToggle", "MenuSelect"}},
        {"Quit in story mode", true, {}, {DOWN, DOWN, DOWN, Z}, 3, false, 3, true, "",
         {"MenuToggle", "MenuToggle", "MenuToggle", "MenuSelect"}},
        {"Quit with the list", false, {}, {DOWN, DOWN, DOWN, Z}, 3, false, 3, true, "",
         {"MenuToggle", "MenuToggle", "MenuToggle", "MenuSelect"}},
        {"Up on the first row stays", true, {}, {UP}, 3, false, 0, false, "", {"MenuToggle"}},
        {"Down on the last row stays", true, {}, {DOWN, DOWN, DOWN, DOWN}, 3, false, 3, false, "",
         {"MenuToggle", "MenuToggle", "MenuToggle", "MenuToggle"}},
        {"Shoot in the main menu only sounds", true, {}, {DOWN, X}, 3, false, 1, false, "",
         {"MenuToggle", "MenuCancel"}},
        {"Back", true, {}, {DOWN, DOWN, Z, DOWN, DOWN, DOWN, Z}, 3, false, 0, false, "",
         {"MenuToggle", "MenuToggle", "MenuSelect", "MenuToggle", "MenuToggle", "MenuToggle", "MenuSelect"}},
        {"Shoot leaves the options", true, {}, {DOWN, DOWN, Z, DOWN, X}, 3, false, 0, false, "",
         {"MenuToggle", "MenuToggle", "MenuSelect", "MenuToggle", "MenuCancel"}},
        {"Jump on a volume row does nothing", true, {}, {DOWN, DOWN, Z, DOWN, Z}, 3, true, 1, false, "",
         {"MenuToggle", "MenuToggle", "MenuSelect", "MenuToggle"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        WriteMaps(c.maps);
        Startup();
        ASSERT_TRUE(BootGame(c.story ? std::vector<std::string>{} : std::vector<std::string>{"-levelselect"}));
        Events(kEventsToMenu);
        Mark();
        for (int key : c.keys) Key(key);
        EXPECT_EQ(select->GetPage(), c.page);
        EXPECT_EQ(select->IsOptionsOpen(), c.options);
        EXPECT_EQ(select->GetSelection(), c.selection);
        EXPECT_EQ(GetEngineRecord()->quit, c.quit);
        EXPECT_EQ(TransitionMap(), c.started);
        EXPECT_EQ(select->IsVisible(), std::string(c.started).empty());
        EXPECT_EQ(Played(), c.sounds);
    }
}

TEST_F(LevelSelectTest, TheOptionsChangeTheVolumesAndToggleFullscreen)
{
    Startup();
    ASSERT_TRUE(BootGame());
    Events(kEventsToMenu);
    Key(ALLEGRO_KEY_DOWN);
    Key(ALLEGRO_KEY_DOWN);
    Key(ALLEGRO_KEY_Z);
    ASSERT_TRUE(select->IsOptionsOpen());
    // The start-up volumes: 75 and 100 of 100.
    ASSERT_FLOAT_EQ(AudioManager::musicVolume, 0.75f);
    ASSERT_FLOAT_EQ(AudioManager::soundVolume, 1.0f);

    Mark();
    Key(ALLEGRO_KEY_LEFT);
    Key(ALLEGRO_KEY_RIGHT);
    EXPECT_FLOAT_EQ(AudioManager::musicVolume, 0.75f) << "not on a volume row";
    Key(ALLEGRO_KEY_DOWN);
    Key(ALLEGRO_KEY_LEFT);
    EXPECT_FLOAT_EQ(AudioManager::musicVolume, 0.65f);
    Key(ALLEGRO_KEY_RIGHT);
    Key(ALLEGRO_KEY_RIGHT);
    EXPECT_FLOAT_EQ(AudioManager::musicVolume, 0.85f);
    Key(ALLEGRO_KEY_DOWN);
    Key(ALLEGRO_KEY_RIGHT);
    EXPECT_FLOAT_EQ(AudioManager::soundVolume, 1.0f);
    Key(ALLEGRO_KEY_LEFT);
    EXPECT_FLOAT_EQ(AudioManager::soundVolume, 0.9f);
    EXPECT_EQ(Played(), Texts({"MenuChange", "MenuChange", "MenuToggle", "MenuChange", "MenuChange", "MenuChange",
                               "MenuToggle", "MenuChange", "MenuChange"}));

    DisplayManager* display = GetDisplayManager();
    bool fullscreen = display->IsFullscreen();
    Key(ALLEGRO_KEY_UP);
    Key(ALLEGRO_KEY_UP);
    Key(ALLEGRO_KEY_Z);
    EXPECT_NE(display->IsFullscreen(), fullscreen);
    Key(ALLEGRO_KEY_Z);
    EXPECT_EQ(display->IsFullscreen(), fullscreen);
}

TEST(LevelSelectGauge, TheMarkerStaysWithinItsTenPlaces)
{
    struct Case
    {
        float volume;
        const char* gauge;
    };
    const Case cases[] = {
        {0.0f, "(I         )"},  {0.05f, "(I         )"}, {0.75f, "(       I  )"}, {0.9f, "(        I )"},
        {1.0f, "(         I)"},  {-0.5f, "(I         )"}, {1.7f, "(         I)"},
    };
    for (const Case& c : cases)
    {
        char gauge[13];
        FormatVolumeGauge(c.volume, gauge);
        EXPECT_STREQ(gauge, c.gauge) << c.volume;
    }
}

namespace
{
const FixturePixel kRed = {255, 0, 0, 255};
const FixturePixel kBlue = {0, 0, 255, 255};
const FixturePixel kGreen = {0, 255, 0, 255};

class LevelSelectDrawTest : public LevelSelectTest
{
protected:
    // Page pictures as IMAGE lumps of "Data/Graphics/GUI.vlf", extracted
    // to "Root/Images/GUI/All/<name>" at start-up.
    void WritePictures(const std::vector<std::pair<std::string, std::function<FixturePixel(int, int)>>>& pictures,
                       const std::string& more = "")
    {
        std::string arguments = "Data/Graphics/GUI.vlf";
        std::string script = "VLF_Open('Data/Graphics/GUI.vlf')\nDL_AddPath('Root/Images/GUI/All/')\n";
        for (const auto& picture : pictures)
        {
            ASSERT_TRUE(WritePicture(picture.first + ".png", 480, 360, picture.second));
            arguments += " --image GUI/All/" + picture.first + " " + picture.first + ".png";
            script += "DL_ExtractBitmap('GUI/All/" + picture.first + "', 'Root/Images/GUI/All/" + picture.first +
                      "')\n";
        }
        Write("Data/Graphics/Readme.txt", "pictures\n");
        ASSERT_TRUE(MakeLumpFile(arguments));
        Startup(script + more);
    }

    // The menu font: in every cell but the space's, columns 1 to 5 of rows 1
    // to 7 are white, so each glyph is 5 wide and advances 6; a space
    // advances 3.
    void WriteMenuFont()
    {
        ASSERT_TRUE(WritePicture("Data/Graphics/MenuAlphabet.png", 1024, 9, [](int x, int y) {
            int cell = x / 8, column = x % 8;
            bool ink = cell > 32 && cell < 127 && column >= 1 && column <= 5 && y >= 1 && y <= 7;
            return ink ? FixturePixel{255, 255, 255, 255} : FixturePixel{0, 0, 0, 0};
        }));
    }

    // Counts events on the current page up to t - 1, then one more in a
    // drawn frame: the frame shows the page at t.
    void DrawAtTimer(int t)
    {
        Events(t - 1 - select->GetPageTimer());
        ASSERT_TRUE(Frame());
        ASSERT_EQ(select->GetPageTimer(), t);
    }

    bool Lit(int x, int y) const
    {
        FixturePixel p = LogicalPixel(x, y);
        return p.r + p.g + p.b > 600;
    }
};

bool Near(FixturePixel p, FixturePixel colour, float factor)
{
    auto close = [](int got, float want) { return got >= want - 3 && got <= want + 3; };
    return close(p.r, colour.r * factor) && close(p.g, colour.g * factor) && close(p.b, colour.b * factor);
}
}

TEST_F(LevelSelectDrawTest, SplashPagesFadeInAndOutOverTheirPicturesAndTheTitleStaysIn)
{
    // Half the width and height of the 960 by 720 page, so it covers the
    // top-left quarter of the screen: red above, blue below.
    WritePictures({{"Zavet", [](int, int y) { return y < 180 ? kRed : kBlue; }},
                   {"Title", [](int, int) { return kGreen; }}});
    ASSERT_TRUE(BootGame());
    struct Step
    {
        int t;
        float shown;  // 1 - the fade's alpha
    };
    const Step steps[] = {{1, 1 / 15.0f}, {5, 1 / 3.0f}, {14, 14 / 15.0f}, {15, 1.0f},
                          {44, 1.0f},     {45, 1.0f},    {50, 2 / 3.0f},   {60, 0.0f}};
    for (const Step& step : steps)
    {
        DrawAtTimer(step.t);
        EXPECT_TRUE(Near(LogicalPixel(60, 20), kRed, step.shown)) << step.t;
        EXPECT_TRUE(Near(LogicalPixel(60, 70), kBlue, step.shown)) << step.t;
        EXPECT_TRUE(IsBlack(LogicalPixel(130, 100))) << "outside the picture, " << step.t;
    }

    Events(1 + 2 * 61);
    ASSERT_EQ(select->GetPage(), 3);
    DrawAtTimer(1);
    EXPECT_TRUE(Near(LogicalPixel(60, 20), kGreen, 1 / 15.0f));
    DrawAtTimer(15);
    EXPECT_TRUE(Near(LogicalPixel(60, 20), kGreen, 1.0f));
    Events(100);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(Near(LogicalPixel(60, 20), kGreen, 1.0f));
}

TEST_F(LevelSelectDrawTest, TheMenuShowsItsRowsCursorHelpLineAndGauges)
{
    WriteMenuFont();
    Startup();
    ASSERT_TRUE(BootGame());
    Events(kEventsToMenu);
    ASSERT_TRUE(Frame());
    // "  New Game" at (0, 128): two spaces, then "N" in x 7 to 11 and y 129
    // to 135. The cursor ")" at (2, 128 + 8 * selection): x 3 to 7. The
    // help line at (1, 172).
    EXPECT_TRUE(Lit(9, 132)) << "first row";
    EXPECT_TRUE(Lit(9, 156)) << "fourth row";
    EXPECT_TRUE(Lit(4, 132)) << "cursor";
    EXPECT_FALSE(Lit(4, 140));
    EXPECT_TRUE(Lit(4, 176)) << "help line";
    EXPECT_FALSE(Lit(100, 140)) << "no gauge in the main menu";
    Key(ALLEGRO_KEY_DOWN);
    EXPECT_FALSE(Lit(4, 132));
    EXPECT_TRUE(Lit(4, 140));

    // The options: at x 70 "(" takes 71 to 75, each place 3. Music at 0.75
    // puts its "I" at place 8 (x 98 to 102), sound at 1.0 at place 10 (x 104
    // to 108).
    Key(ALLEGRO_KEY_DOWN);
    Key(ALLEGRO_KEY_Z);
    ASSERT_TRUE(select->IsOptionsOpen());
    EXPECT_TRUE(Lit(73, 140));
    EXPECT_FALSE(Lit(85, 140));
    EXPECT_TRUE(Lit(100, 140));
    EXPECT_FALSE(Lit(85, 148));
    EXPECT_FALSE(Lit(100, 148));
    EXPECT_TRUE(Lit(105, 148));
}

TEST_F(LevelSelectDrawTest, TheListPageDrawsItsRowsWithoutAFade)
{
    ASSERT_TRUE(CopyGameFile("Data/ZizurOvoro.ttf"));
    WriteMaps({"Alpha.vlf", "Beta.vlf"});
    Startup();
    ASSERT_TRUE(BootGame({"-levelselect"}));
    Events(kEventsToMenu);
    ASSERT_TRUE(Frame());
    // Not drawn on the title page.
    EXPECT_EQ(LitPixels(10, 9, 50, 22), 0);
    Key(ALLEGRO_KEY_Z);
    ASSERT_EQ(select->GetPage(), 4);
    ASSERT_TRUE(Frame());
    // Each label stands on the line 31 pixels above its rectangle: y 14
    // for the first row, 7 further for each next.
    EXPECT_GT(LitPixels(10, 9, 50, 15), 0) << "Alpha";
    EXPECT_GT(LitPixels(10, 16, 50, 22), 0) << "Beta";
    EXPECT_EQ(LitPixels(10, 23, 50, 29), 0) << "a spare row";
}

TEST_F(LevelSelectDrawTest, PicturesOfAnotherKindOrDestroyedAreLeftOut)
{
    WritePictures({{"Zavet", [](int, int) { return kRed; }}, {"Title", [](int, int) { return kGreen; }}},
                  "DL_Purge('Root/Images/GUI/All/Zavet', false)\n"
                  "VM_SetVar('Root/Images/GUI/All/Zavet', 'N', 1)\n");
    ASSERT_TRUE(BootGame());
    EXPECT_EQ(select->GetPageImage(0), nullptr);
    ASSERT_NE(select->GetPageImage(3), nullptr);
    DrawAtTimer(20);
    EXPECT_TRUE(IsBlack(LogicalPixel(60, 20)));

    ASSERT_TRUE(RunLua("DL_Purge('Root/Images/GUI/All/Title', false)"));
    EXPECT_EQ(select->GetPageImage(3), nullptr);
    Events(41 + 2 * 61);
    ASSERT_EQ(select->GetPage(), 3);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(IsBlack(LogicalPixel(60, 20)));
}

TEST_F(LevelSelectTest, AClickedRowFadesOutAndStartsItsMapInTheGameGear)
{
    WriteMap("Alpha");
    WriteMap("Beta");
    Startup();
    ASSERT_TRUE(BootGame({"-levelselect"}));
    Events(kEventsToMenu);
    Key(ALLEGRO_KEY_Z);
    ASSERT_EQ(select->GetPage(), 4);
    ASSERT_TRUE(Frame());
    NewErrorLines();

    // The second row's button spans (10, 17) to (110, 23) of the logical
    // screen: window (200, 66) is over it.
    Mark();
    Click(200, 66);
    EXPECT_FALSE(select->IsVisible());
    EXPECT_EQ(TransitionMap(), "Beta");
    EXPECT_EQ(Played(), Texts({"StageSelected"}));
    EngineRecord* e = GetEngineRecord();
    int frames = 0;
    while (e->renderHandler != GameGear_Render && frames < 40)
    {
        ASSERT_TRUE(Frame());
        frames++;
    }
    // A frame to grab the picture, 30 to fade out, then the load.
    EXPECT_EQ(frames, 32);
    ASSERT_NE(GetMapManager()->GetMapName(), nullptr);
    EXPECT_STREQ(GetMapManager()->GetMapName(), "Beta");
    std::vector<std::string> lines = NewErrorLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Executed any to level Beta"), lines.end());
}

TEST_F(LevelSelectTest, ZAtTheTitleStartsTheTutorialInStoryMode)
{
    WriteMap("Tutorial");
    WriteMap("TestRoom");
    Startup();
    ASSERT_TRUE(BootGame());
    Tick(kEventsToMenu);
    Key(ALLEGRO_KEY_Z);
    for (int i = 0; i < 40 && GetEngineRecord()->renderHandler != GameGear_Render; i++) Tick();
    ASSERT_EQ(GetEngineRecord()->renderHandler, GameGear_Render);
    ASSERT_NE(GetMapManager()->GetMapName(), nullptr);
    EXPECT_STREQ(GetMapManager()->GetMapName(), "Tutorial");
    EXPECT_FALSE(select->IsVisible());
}

TEST_F(LevelSelectTest, WithTheListAndOneMapZAtTheTitleStartsIt)
{
    WriteMap("Only");
    WriteMaps({"TallyScreen.vlf"});
    Startup();
    ASSERT_TRUE(BootGame({"-levelselect"}));
    Tick(kEventsToMenu);
    Key(ALLEGRO_KEY_Z);
    for (int i = 0; i < 40 && GetEngineRecord()->renderHandler != GameGear_Render; i++) Tick();
    ASSERT_EQ(GetEngineRecord()->renderHandler, GameGear_Render);
    ASSERT_NE(GetMapManager()->GetMapName(), nullptr);
    EXPECT_STREQ(GetMapManager()->GetMapName(), "Only");
}

// A map that did not load left the game gear running with no level and no
// way out but closing the window. The choice goes back to where it was made,
// with the failure in the log: the level list, or the title in story mode
// and when the list holds one level only (it would start that one again).
TEST_F(LevelSelectTest, AMapThatFailsToLoadGoesBackToWhereItWasChosen)
{
    struct Case
    {
        const char* what;
        bool story;
        Texts goodMaps;
        Texts emptyMaps;  // files of no bytes
        int clickY;       // window row of the failing map's row; 0: Z at the title
        int page;
    } cases[] = {
        {"level list", false, {"Alpha"}, {"Forest1.vlf"}, 66, 4},
        {"story mode", true, {"TestRoom"}, {"Tutorial.vlf"}, 0, 3},
        {"one level in the list", false, {}, {"Forest1.vlf", "TallyScreen.vlf"}, 0, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        for (const std::string& name : c.goodMaps) WriteMap(name);
        WriteMaps(c.emptyMaps);
        Startup();
        ASSERT_TRUE(BootGame(c.story ? std::vector<std::string>{} : std::vector<std::string>{"-levelselect"}));
        EngineRecord* e = GetEngineRecord();
        Tick(kEventsToMenu);
        Key(ALLEGRO_KEY_Z);
        if (c.clickY)
        {
            ASSERT_EQ(select->GetPage(), 4);
            ASSERT_TRUE(Frame());
            Click(200, c.clickY);
        }
        std::string failed = c.story ? "Tutorial" : "Forest1";
        ASSERT_EQ(TransitionMap(), failed);
        NewErrorLines();
        Mark();
        // Through the fade out, the load and the fade in.
        for (int i = 0; i < 60 && GetTransitionManager()->GetState() != TRANSITION_IDLE; i++) ASSERT_TRUE(Frame());
        EXPECT_EQ(GetTransitionManager()->GetState(), TRANSITION_IDLE);
        EXPECT_EQ(e->renderHandler, LevelSelectGear_Render);
        EXPECT_FALSE(GetMapManager()->IsLevelLoaded());
        EXPECT_TRUE(select->IsVisible());
        EXPECT_EQ(select->GetPage(), c.page);
        // The title music, faded out by the choice, fades in again.
        AudioManager* audio = GetAudioManager();
        EXPECT_EQ(audio->GetCurrentMusic(), audio->FindMusic("TitleTheme"));
        EXPECT_GT(LastMusicSlide(), 0.0f);
        std::vector<std::string> lines = NewErrorLines();
        auto at = std::find(lines.begin(), lines.end(), "Executed any to level " + failed);
        ASSERT_NE(at, lines.end());
        const std::string path = "Data/Maps/" + failed + ".vlf";
        auto namesTheFile = [&](const std::string& line) {
            return line.find("damaged lump file " + path) != std::string::npos;
        };
        EXPECT_NE(std::find_if(at, lines.end(), namesTheFile), lines.end());
        EXPECT_NE(std::find(at, lines.end(), "[LoadMapFile] Failed, file i/o error."), lines.end());
    }

    // From the list, another row then loads as ever: the first row's button
    // spans (10, 10) to (110, 16), under window row 43.
    TearDown();
    SetUp();
    WriteMap("Alpha");
    WriteMaps({"Forest1.vlf"});
    Startup();
    ASSERT_TRUE(BootGame({"-levelselect"}));
    Tick(kEventsToMenu);
    Key(ALLEGRO_KEY_Z);
    ASSERT_TRUE(Frame());
    Click(200, 66);
    for (int i = 0; i < 60 && GetTransitionManager()->GetState() != TRANSITION_IDLE; i++) ASSERT_TRUE(Frame());
    ASSERT_EQ(select->GetPage(), 4);
    Click(200, 43);
    ASSERT_EQ(TransitionMap(), "Alpha");
    for (int i = 0; i < 32 && GetEngineRecord()->renderHandler != GameGear_Render; i++) ASSERT_TRUE(Frame());
    EXPECT_EQ(GetEngineRecord()->renderHandler, GameGear_Render);
    EXPECT_STREQ(GetMapManager()->GetMapName(), "Alpha");
    EXPECT_TRUE(GetMapManager()->IsLevelLoaded());
}
