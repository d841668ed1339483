// Script events in the whole game: a map script that stages a dialogue, a
// queue that outlives the level select and the next map, and a shutdown in
// the middle of an emulated control.
#include "actors/PlayerTarrow.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "gui/GUIBaseObject.h"
#include "gui/GUIManager.h"
#include "gui/GUISDialogueScreen.h"
#include "gui/ScreenGameSupport.h"
#include "world/EntityManager.h"
#include "world/EventSequencer.h"
#include "world/MapManager.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
const FixturePixel kRed = {255, 0, 0, 255};
const FixturePixel kGreen = {0, 255, 0, 255};
const FixturePixel kBlue = {0, 0, 255, 255};

// A map's events first run in the tick after its 90-tick intro.
const int kFirstEventTick = 91;

class ScriptEventsGameTest : public ScreenGameTest
{
protected:
    // A dark map 64 by 64 pixels in chunks of 32, solid from row 48 down.
    void MakeMap(const std::string& name)
    {
        ASSERT_TRUE(WritePicture("back.png", 64, 64, [](int, int) { return FixturePixel{20, 20, 20, 255}; }));
        ASSERT_TRUE(WritePicture("clip.png", 64, 64, [](int, int y) {
            return y >= 48 ? FixturePixel{0, 0, 0, 255} : FixturePixel{255, 255, 255, 255};
        }));
        Write("Data/Maps/Readme.txt", "maps\n");
        ASSERT_TRUE(MakeLumpFile("Data/Maps/" + name + ".vlf --map-back back.png --map-clip clip.png --chunk 32x32"));
    }

    // The dialogue box's frame picture (top row red) and its font.
    void WriteDialogueResources()
    {
        ASSERT_TRUE(WritePicture("parts.png", 16, 8, [](int x, int y) {
            return y == 0 ? kRed : x < 8 ? kGreen : kBlue;
        }));
        Write("Data/Graphics/Readme.txt", "pictures\n");
        ASSERT_TRUE(MakeLumpFile("Data/Graphics/GUI.vlf --image GUI/All/MenuParts parts.png"));
        ASSERT_TRUE(CopyGameFile("Data/ZizurOvoro.ttf"));
        ASSERT_EQ(rename((Folder() + "/Data/ZizurOvoro.ttf").c_str(), (Folder() + "/Data/DialogueFont.ttf").c_str()),
                  0);
        Write("Data/Scripts/Startup.lua",
              std::string(kRegisterAudio) +
                  "VLF_Open('Data/Graphics/GUI.vlf')\n"
                  "DL_AddPath('Root/Images/GUI/All/')\n"
                  "DL_ExtractBitmap('GUI/All/MenuParts', 'Root/Images/GUI/All/MenuParts')\n");
    }

    // The game gear over a screen the level select no longer covers.
    void EnterMap(const std::string& name)
    {
        if (GUIBaseObject* select = GetGUIManager()->FindObject("LevelSelect")) select->Hide();
        GameGear_Install();
        ASSERT_TRUE(GetMapManager()->LoadMapFile(name.c_str()));
    }

    int QueueCount() { return GetEntityManager()->GetSequencer()->GetQueue()->GetCount(); }

    // A timer, a blocker and a line of Lua queued in one map run on in the
    // next, loaded after the level select: the Lua in the given tick after
    // the load.
    void QueueAcrossTheLevelSelect(const char* map, int ranAtTick)
    {
        MakeMap("First");
        MakeMap(map);
        ASSERT_TRUE(Boot());
        EnterMap("First");
        ASSERT_TRUE(RunLua("SEQ_PushEvent('t', 'Timer', 3) DL_PopActiveEntity()"
                           "SEQ_PushEvent('b', 'Blocker') DL_PopActiveEntity()"
                           "SEQ_PushEvent('m', 'ManualExecute') ME_AddLine('ran = (ran or 0) + 1') "
                           "DL_PopActiveEntity()"));
        // One update of the timer in the first map.
        Tick(kFirstEventTick);
        EXPECT_EQ(QueueCount(), 3);

        // The level select runs no events and keeps them.
        LevelSelectGear_Install();
        Tick(30);
        EXPECT_EQ(QueueCount(), 3);
        EXPECT_EQ(LuaGlobal("ran"), "nil");

        EnterMap(map);
        for (int tick = 1; tick < ranAtTick; tick++) Tick();
        EXPECT_EQ(LuaGlobal("ran"), "nil");
        Tick();
        EXPECT_EQ(LuaGlobal("ran"), "1");
        EXPECT_EQ(QueueCount(), 1);
        Tick(5);
        EXPECT_EQ(LuaGlobal("ran"), "1");
    }

    bool BoxFrameShows() { return LogicalPixel(96, 48).r > 200 && LogicalPixel(96, 48).g < 60; }
};
}

TEST_F(ScriptEventsGameTest, AMapScriptStagesADialogueThatWaitsForAccept)
{
    WriteDialogueResources();
    MakeMap("Talk");
    Write("Data/Scripts/Maps/Talk.lua",
          "SEQ_PushEvent('show', 'DialogueAction') DA_SetType('Show') DL_PopActiveEntity()\n"
          "SEQ_PushEvent('line', 'DialogueAction') DA_SetType('AddLine', 'TTTT') DL_PopActiveEntity()\n"
          "SEQ_PushEvent('wait', 'DialogueAction') DA_SetType('Dialogue Complete') DL_PopActiveEntity()\n"
          "SEQ_PushEvent('after', 'ManualExecute') ME_AddLine('talked = 1') DL_PopActiveEntity()\n");
    ASSERT_TRUE(Boot());
    EnterMap("Talk");
    ASSERT_EQ(QueueCount(), 4);
    GUISDialogueScreen* box = GetDialogueScreen();
    ASSERT_NE(box, nullptr);

    // Nothing shows during the intro.
    for (int tick = 1; tick < kFirstEventTick; tick++) ASSERT_TRUE(Frame());
    EXPECT_FALSE(box->IsVisible());
    EXPECT_FALSE(BoxFrameShows());

    // The first tick after it shows the box with its line queued; the box
    // types one character every second tick from the next one on.
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(box->IsVisible());
    EXPECT_TRUE(BoxFrameShows());
    EXPECT_STREQ(box->GetRow(0), "");
    int litBefore = LitPixels(14, 53, 40, 59);
    const char* const typed[] = {"", "T", "T", "TT", "TT", "TTT", "TTT", "TTTT"};
    for (const char* row : typed)
    {
        ASSERT_TRUE(Frame());
        EXPECT_STREQ(box->GetRow(0), row);
    }
    EXPECT_GT(LitPixels(14, 53, 40, 59), litBefore);

    // Typed out, the dialogue stays until "Accept" clears it; the Lua behind
    // it waits as long.
    Tick(60);
    EXPECT_EQ(LuaGlobal("talked"), "nil");
    EXPECT_FALSE(box->IsFinished());
    EXPECT_EQ(QueueCount(), 4);

    Press(ALLEGRO_KEY_Z);
    Tick();
    EXPECT_EQ(LuaGlobal("talked"), "1");
    EXPECT_STREQ(box->GetRow(0), "");
    EXPECT_TRUE(box->IsFinished());
    // Passing the blocker deleted the events up to it.
    EXPECT_EQ(QueueCount(), 1);
    Release(ALLEGRO_KEY_Z);
}

TEST_F(ScriptEventsGameTest, TheQueueOutlivesTheLevelSelectAndTheNextMap)
{
    // One update after the intro; the last two of the timer follow.
    QueueAcrossTheLevelSelect("Field", kFirstEventTick + 1);
}

TEST_F(ScriptEventsGameTest, TheCreditsMapRunsTheQueueWithoutAnIntroWait)
{
    QueueAcrossTheLevelSelect("Credits", 2);
}

TEST_F(ScriptEventsGameTest, ShutdownDuringAnEmulatedControlIsClean)
{
    MakeMap("Field");
    ASSERT_TRUE(Boot());
    EnterMap("Field");
    ASSERT_TRUE(RunLua("SEQ_PushEvent('hold', 'EmulateControl', 1000, 'Right') DL_PopActiveEntity()"));
    Tick(kFirstEventTick + 1);
    PlayerTarrow* player = GetPlayer();
    ASSERT_NE(player->GetEmulator(), nullptr);
    EXPECT_TRUE(player->GetControl("Right")->down);
    // The event and the player go in either order; the sanitizers watch.
    Shutdown();
    EXPECT_EQ(GetPlayer(), nullptr);
}
