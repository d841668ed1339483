// The GUI in the whole game: the managers and standard objects of start-up,
// the hotkeys of each tick, mouse buttons dispatched at once, and what the
// gears do with the GUI.
#include "actors/PlayerTarrow.h"
#include "core/ConsoleCommandRegistry.h"
#include "core/ControlManager.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "graphics/DisplayManager.h"
#include "graphics/Font.h"
#include "gui/GUIConsole.h"
#include "gui/GUIManager.h"
#include "gui/GUITestSupport.h"
#include "gui/GUITextLine.h"
#include "gui/VirtualConsole.h"
#include "support/GameFixture.h"
#include "world/TransitionManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

class GUIGameTest : public GameFixture
{
protected:
    // A plain object under the key, at the tail of the GUI's list.
    GUIBaseObject* AddPlain(const char* key, bool visible)
    {
        GUIBaseObject* object = new GUIBaseObject();
        object->SetVisible(visible);
        GetGUIManager()->AddObject(key, object);
        return object;
    }

    Log log;
};

std::vector<std::string> Keys(NamedList* list)
{
    std::vector<std::string> keys;
    for (int i = 0; i < list->GetCount(); i++) keys.push_back(list->GetNameAt(i));
    return keys;
}
}

TEST_F(GUIGameTest, StartUpMakesTheTransitionAndGUIManagersThenTheStandardObjects)
{
    ASSERT_TRUE(CopyGameFile("Data/ZizurOvoro.ttf"));
    Write("Bootstrap.lua", "TM_ExecutorSetProperty('FadeSpeeds', 1, 1)\n");
    Write("Data/Scripts/Startup.lua", "TM_ExecutorSetProperty('FadeSpeeds', 0.5, 0.25)\n");
    ASSERT_TRUE(Boot({"-startupdebug"}));
    EXPECT_TRUE(LinesInOrder({"TM_ExecutorSetProperty: Failed, invalid argument list", "Created misc Managers",
                              "Created GUI", "[Complete Manager Boot]", "Loading system fonts.",
                              "Constructing default UI objects.", "Printing OptionsManager's report.",
                              "Shifting gears."}));
    ASSERT_NE(GetTransitionManager(), nullptr);
    EXPECT_FLOAT_EQ(GetTransitionManager()->GetFadeOutSpeed(), 0.5f);

    GUIManager* gui = GetGUIManager();
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(Keys(gui->GetObjects()), std::vector<std::string>({"LevelSelect", "DialogueScreen", "FlightMeter",
                                                                 "Console", "Timer", "TimerBoost0", "TimerBoost1",
                                                                 "TimerBoost2"}));
    // All hidden but the level select, which the level-select gear opened.
    gui->FindObject("LevelSelect")->Hide();
    EXPECT_FALSE(gui->AnyObjectVisible());
    for (const char* key : {"Timer", "TimerBoost0", "TimerBoost2"})
    {
        GUITextLine* line = dynamic_cast<GUITextLine*>(gui->FindObject(key));
        ASSERT_NE(line, nullptr) << key;
        EXPECT_STREQ(line->GetText(), "BOX!");
        EXPECT_EQ(line->GetFont(), GetEngineRecord()->systemFont);
        EXPECT_EQ(line->GetLeft(), 145.0f);
        EXPECT_EQ(line->GetTop(), 125.0f);
        EXPECT_FLOAT_EQ(line->GetScale(), 0.15f);
        EXPECT_EQ(line->GetTextWidth(), GetEngineRecord()->systemFont->GetTextWidth("BOX!"));
        Color c = line->GetColor();
        bool timer = std::string(key) == "Timer";
        EXPECT_FLOAT_EQ(c.r, timer ? 1.0f : 0.0f) << key;
        EXPECT_FLOAT_EQ(c.g, timer ? 1.0f : 128 / 255.0f) << key;
        EXPECT_FLOAT_EQ(c.a, 1.0f) << key;
    }

    // The level-select gear hides the HUD again and shows the level select.
    GUIBaseObject* meter = gui->FindObject("FlightMeter");
    ASSERT_NE(meter, nullptr);
    GUIBaseObject* select = gui->FindObject("LevelSelect");
    gui->ShowFlightMeter();
    EXPECT_TRUE(meter->IsVisible());
    LevelSelectGear_Install();
    EXPECT_FALSE(meter->IsVisible());
    EXPECT_TRUE(select->IsVisible());
}

TEST_F(GUIGameTest, HotkeysActEachTickUnlessAnAnimationRuns)
{
    ASSERT_TRUE(Boot());
    DisplayManager* display = GetDisplayManager();
    GUIManager* gui = GetGUIManager();
    bool back = display->IsBackBufferTarget();
    Press(ALLEGRO_KEY_F9);
    Tick();
    Release(ALLEGRO_KEY_F9);
    EXPECT_NE(display->IsBackBufferTarget(), back);

    GUIBaseObject* object = AddPlain("Moving", false);
    gui->AddSlideAnimation("slide", 10, 10, 3, object);
    Press(ALLEGRO_KEY_F9);
    Tick();
    Release(ALLEGRO_KEY_F9);
    EXPECT_NE(display->IsBackBufferTarget(), back) << "the animation blocks the hotkey";
    Tick(2);
    EXPECT_TRUE(gui->HasNoAnimations());
    Press(ALLEGRO_KEY_F9);
    Tick();
    EXPECT_EQ(display->IsBackBufferTarget(), back);

    // The tick rate goes back to 60 at the next tick; the timer is written
    // only on such a change.
    EngineRecord* e = GetEngineRecord();
    e->tickRate = 30.0f;
    Tick();
    EXPECT_EQ(e->tickRate, 60.0f);
    EXPECT_DOUBLE_EQ(al_get_timer_speed(e->tickTimer), 1.0 / 60.0);
    al_set_timer_speed(e->tickTimer, 0.5);
    Tick();
    EXPECT_DOUBLE_EQ(al_get_timer_speed(e->tickTimer), 0.5);
}

TEST_F(GUIGameTest, CloseGamePopsAModalObjectThatAllowsItOrPausesAGame)
{
    ASSERT_TRUE(Boot());
    GUIManager* gui = GetGUIManager();
    GUIBaseObject* pause = AddPlain("PauseMenu", false);
    GUIBaseObject* dialogue = AddPlain("Dialogue", true);
    dialogue->SetModalNoClose(true);
    GUIBaseObject* window = AddPlain("Window", true);
    struct Row
    {
        const char* what;
        bool gameGear;
        GUIBaseObject* top;
        GUIBaseObject* topAfter;
        int countAfter;
    };
    const Row rows[] = {
        {"nothing modal in the level select", false, nullptr, nullptr, 0},
        {"nothing modal in a game", true, nullptr, pause, 1},
        {"a modal object that may close", true, window, nullptr, 0},
        {"a modal object that may not", false, dialogue, dialogue, 1},
    };
    for (const Row& row : rows)
    {
        while (gui->GetModalCount() > 0) gui->PopModal();
        if (row.gameGear) GameGear_Install();
        else LevelSelectGear_Install();
        gui->PushModal(row.top);
        Press(ALLEGRO_KEY_ESCAPE);
        Tick();
        Release(ALLEGRO_KEY_ESCAPE);
        Tick();
        EXPECT_EQ(gui->GetTopModal(), row.topAfter) << row.what;
        EXPECT_EQ(gui->GetModalCount(), row.countAfter) << row.what;
    }
}

TEST_F(GUIGameTest, TheGameTickTakesTheRequestToReturnToTheLevelSelect)
{
    ASSERT_TRUE(Boot());
    GameGear_Install();
    GetGUIManager()->goToLevelSelect = true;
    Tick();
    EngineRecord* e = GetEngineRecord();
    EXPECT_EQ(e->tickHandler, LevelSelectGear_Timer);
    EXPECT_FALSE(GetGUIManager()->goToLevelSelect);
    Tick();
    EXPECT_EQ(e->tickHandler, LevelSelectGear_Timer);
}

TEST_F(GUIGameTest, MouseButtonsReachTheGUIAtOnce)
{
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Frame());  // places the logical screen in the window
    GetGUIManager()->AddObject("Probe", new ProbeObject(&log, "P", 100, 80, 140, 100));
    log.clear();
    // Window (400, 300) is logical (120, 90).
    Click(400, 300);
    EXPECT_EQ(log, Log({"P 0 120 90", "P 1 120 90"}));
    Tick();
    EXPECT_EQ(log.back(), "P -1 120 90");
    GetGUIManager()->DeleteObject("Probe");
}

TEST_F(GUIGameTest, EveryGearDrawsTheGUIAndTheGameGearItsFade)
{
    ASSERT_TRUE(Boot());
    GUIManager* gui = GetGUIManager();
    // A fade of red at counter 2 of 4: alpha 0.5 after the next dispatch...
    gui->StartFade(1, 4, 1, Color{1.0f, 0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(Frame());
    // ...which the level-select frame does not draw.
    EXPECT_EQ(PixelAt(400, 300).r, 0);
    GameGear_Install();
    ASSERT_TRUE(Frame());
    // Counter 3 of 4 after this tick's dispatch.
    EXPECT_NEAR(PixelAt(400, 300).r, 191, 2);
    EXPECT_EQ(PixelAt(400, 300).g, 0);
}

namespace
{
std::vector<std::string> gConsoleLines;

void RecordConsoleLine(const char* line)
{
    gConsoleLines.push_back(line);
}
}

TEST_F(GUIGameTest, TheConsoleWindowWaitsHiddenWithItsBannerAndNoScriptFunctions)
{
    ASSERT_TRUE(CopyGameFile("Data/ZizurOvoro.ttf"));
    ASSERT_TRUE(Boot());
    GUIManager* gui = GetGUIManager();
    // The level select, opened at start-up, lies over everything else.
    gui->FindObject("LevelSelect")->Hide();
    GUIConsole* window = dynamic_cast<GUIConsole*>(gui->FindObject("Console"));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsVisible());
    float left, top, right, bottom;
    window->GetRect(&left, &top, &right, &bottom, nullptr, nullptr);
    EXPECT_EQ(left, 0.0f);
    EXPECT_EQ(top, 0.0f);
    EXPECT_EQ(right, 480.0f);
    EXPECT_EQ(bottom, 160.0f);
    VirtualConsole* console = window->GetConsole();
    char row[VirtualConsole::kColumns + 1];
    console->GetRowText(0, row);
    EXPECT_STREQ(row, "Welcome to VeskoConsole v1.0!\n");
    console->GetRowText(1, row);
    EXPECT_STREQ(row, "For use in hazardous console environments.");
    EXPECT_EQ(console->GetCursorCol(), 42);
    EXPECT_EQ(console->GetCursorRow(), 1);
    EXPECT_FALSE(console->IsInputActive());
    for (const char* name :
         {"VC_SetChar", "VC_SetLine", "VC_Clear", "VC_BeginDecision", "VC_AppendDecision", "VC_FinalizeDecisions"})
        EXPECT_EQ(LuaGlobal(name), "nil") << name;

    // Opened as its hotkey would: typed keys reach the line in the next
    // tick, Enter runs it, and the player stands still until it closes.
    gConsoleLines.clear();
    RegisterConsoleCommand("Probe", RecordConsoleLine);
    gui->PushModal(window);
    window->Show();
    for (int key : {ALLEGRO_KEY_P, ALLEGRO_KEY_R, ALLEGRO_KEY_O, ALLEGRO_KEY_B, ALLEGRO_KEY_E, ALLEGRO_KEY_ENTER})
    {
        Press(key);
        Release(key);
    }
    ASSERT_TRUE(Frame());
    EXPECT_EQ(gConsoleLines, std::vector<std::string>({"probe"}));
    EXPECT_FALSE(console->IsInputActive());
    EXPECT_TRUE(GetPlayer()->IsControlLocked());
    // The border (five window pixels wide, half of it off the screen on the
    // left) on the left edge and at logical y 160 (window 533), the black
    // box between.
    FixturePixel edge = PixelAt(0, 300), floor = PixelAt(400, 533), inside = PixelAt(400, 300);
    EXPECT_EQ(edge.r + edge.g + edge.b, 765);
    EXPECT_EQ(floor.r + floor.g + floor.b, 765);
    EXPECT_EQ(inside.r + inside.g + inside.b, 0);

    gui->PopModal();
    window->Hide();
    EXPECT_FALSE(GetPlayer()->IsControlLocked());
}
