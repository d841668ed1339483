// The GUI in the whole game: the managers and standard objects of start-up,
// the hotkeys of each tick, mouse buttons dispatched at once, and what the
// gears do with the GUI.
#include "core/ControlManager.h"
#include "core/EngineRecord.h"
#include "core/Gears.h"
#include "core/NamedList.h"
#include "graphics/DisplayManager.h"
#include "graphics/Font.h"
#include "gui/GUIManager.h"
#include "gui/GUITestSupport.h"
#include "gui/GUITextLine.h"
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
    ::testing::AssertionResult LinesInOrder(const std::vector<std::string>& texts)
    {
        std::vector<std::string> lines = ErrorLines();
        size_t at = 0;
        for (const std::string& text : texts)
        {
            while (at < lines.size() && lines[at].find(text) == std::string::npos) at++;
            if (at == lines.size()) return ::testing::AssertionFailure() << "missing, or out of order: " << text;
            at++;
        }
        return ::testing::AssertionSuccess();
    }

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
    EXPECT_EQ(Keys(gui->GetObjects()), std::vector<std::string>({"LevelSelect", "DialogueScreen", "Timer",
                                                                 "TimerBoost0", "TimerBoost1", "TimerBoost2"}));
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

    // The HUD is found once it exists; the level-select gear hides it again
    // and shows the level select.
    gui->ShowFlightMeter();
    GUIBaseObject* meter = AddPlain("FlightMeter", false);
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
