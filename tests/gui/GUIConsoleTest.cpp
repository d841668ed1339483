// The console window: its input line opened and closed with the window, the
// player's "ConsoleLock", the VC_ script functions on "MasterConsole", and
// (over a window) the frame and the rows read back from the back buffer.
#include "actors/PlayerTarrow.h"
#include "core/ControlManager.h"
#include "engine/EngineRecord.h"
#include "graphics/Font.h"
#include "gui/ConsoleTestSupport.h"
#include "gui/GUIConsole.h"
#include "gui/GUIManager.h"
#include "gui/GUITestSupport.h"
#include "gui/VirtualConsoleScript.h"
#include "scripting/DataLibrary.h"
#include "scripting/ScriptHelpers.h"
#include "support/StderrCapture.h"

#include <GL/gl.h>
#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <string>

namespace
{
class GUIConsoleTest : public ConsoleTest
{
protected:
    GUIConsole* AddConsole(const char* key)
    {
        GUIConsole* window = new GUIConsole();
        GetGUIManager()->AddObject(key, window);
        return window;
    }
    void Tick() { EXPECT_FALSE(GetGUIManager()->Update(GUI_EVENT_TICK)) << "the window never ends a dispatch"; }
};
}

TEST_F(GUIConsoleTest, ShowingOpensTheInputAndLocksThePlayerUntilHidden)
{
    GUIConsole* window = AddConsole("Console");
    EXPECT_EQ(window->GetTypeId(), 3000);
    EXPECT_STREQ(window->GetName(), "Unnamed GUI Console");
    VirtualConsole* console = window->GetConsole();
    ASSERT_NE(console, nullptr);
    PlayerTarrow* player = GetPlayer();

    window->Hide();
    Type({ALLEGRO_KEY_ENTER});
    Tick();
    EXPECT_FALSE(console->IsInputActive()) << "a hidden window gets no ticks";
    EXPECT_FALSE(player->IsControlLocked());

    window->Show();
    EXPECT_TRUE(console->IsInputActive());
    Type({ALLEGRO_KEY_O, ALLEGRO_KEY_K});
    Tick();
    EXPECT_STREQ(console->GetInputLine(), "ok");
    EXPECT_TRUE(player->IsControlLocked());
    // Taken again on the next tick when something else removed it.
    player->RemoveControlLock("ConsoleLock");
    Tick();
    EXPECT_TRUE(player->IsControlLocked());
    window->Hide();
    EXPECT_FALSE(console->IsInputActive());
    EXPECT_FALSE(player->IsControlLocked()) << "hiding gives back the lock the window took";

    // With another lock held the window takes none, and gives back none.
    player->AddControlLock("DamageLock");
    window->Show();
    Tick();
    window->Hide();
    EXPECT_TRUE(player->IsControlLocked());
    player->RemoveControlLock("DamageLock");
    EXPECT_FALSE(player->IsControlLocked());

    // Released once; the window goes on without its console.
    window->Release();
    window->Release();
    EXPECT_EQ(window->GetConsole(), nullptr);
    window->Show();
    Tick();
    window->Hide();
}

TEST(PlayerTarrowLocks, EachNameIsHeldOnceAndNullIsIgnored)
{
    PlayerTarrow player;
    EXPECT_FALSE(player.IsControlLocked());
    player.AddControlLock(nullptr);
    EXPECT_FALSE(player.IsControlLocked());
    player.AddControlLock("A");
    player.AddControlLock("A");
    player.RemoveControlLock("a");
    EXPECT_TRUE(player.IsControlLocked()) << "names are case-sensitive";
    player.RemoveControlLock("A");
    EXPECT_FALSE(player.IsControlLocked()) << "added twice, held once";
    player.RemoveControlLock("A");
    player.RemoveControlLock(nullptr);
    player.AddControlLock("B");
    EXPECT_TRUE(player.IsControlLocked());
}

namespace
{
class VirtualConsoleScriptTest : public GUIConsoleTest
{
protected:
    void SetUp() override
    {
        GUIConsoleTest::SetUp();
        RegisterVirtualConsoleScriptFunctions(L());
    }
    void TearDown() override
    {
        ScriptSilenceFlag = false;
        GUIConsoleTest::TearDown();
    }
    // The call's text on the error stream, unless silenced.
    void ExpectMessage(const std::string& code, const std::string& message)
    {
        for (bool silent : {false, true})
        {
            ScriptSilenceFlag = silent;
            StderrCapture err;
            EXPECT_TRUE(Run(code)) << code;
            ScriptSilenceFlag = false;
            EXPECT_EQ(err.Text(), silent ? "" : message) << code;
        }
    }
};

const char kNoConsole[] = ": Failed, rActiveObject was wrong type, or NULL.\n";
const char kBadList[] = ": Failed, invalid argument list\n";
}

TEST_F(VirtualConsoleScriptTest, FailuresCheckTheArgumentsFirstThenTheMasterConsole)
{
    struct Case
    {
        const char* code;
        const char* name;
        const char* failure;
    };
    const Case cases[] = {
        {"VC_SetChar(1, 2)", "VC_SetChar", kBadList},
        {"VC_SetChar(1, 2, {})", "VC_SetChar", kBadList},
        {"VC_SetChar(1, 2, 'a')", "VC_SetChar", kNoConsole},
        {"VC_SetLine()", "VC_SetLine", kBadList},
        {"VC_SetLine(1, 'a', 'b')", "VC_SetLine", kBadList},
        {"VC_SetLine(nil)", "VC_SetLine", kBadList},
        {"VC_SetLine(3, true)", "VC_SetLine", kBadList},
        {"VC_SetLine('a')", "VC_SetLine", kNoConsole},
        {"VC_SetLine(3, 'a')", "VC_SetLine", kNoConsole},
        {"VC_AppendDecision('a', 'b')", "VC_AppendDecision", kBadList},
        {"VC_AppendDecision({}, 'b', 1)", "VC_AppendDecision", kBadList},
        {"VC_AppendDecision('a', nil, 1)", "VC_AppendDecision", kBadList},
        {"VC_AppendDecision('a', 'b', 1)", "VC_AppendDecision", kNoConsole},
        {"VC_Clear(1, 2, 3)", "VC_Clear", kNoConsole},
        {"VC_BeginDecision()", "VC_BeginDecision", kNoConsole},
        {"VC_FinalizeDecisions('x')", "VC_FinalizeDecisions", kNoConsole},
    };
    // Neither a missing object nor one that is no console window will do.
    for (bool plainObject : {false, true})
    {
        if (plainObject) GetGUIManager()->AddObject("MasterConsole", new GUIBaseObject());
        for (const Case& c : cases) ExpectMessage(c.code, std::string(c.name) + c.failure);
    }
}

TEST_F(VirtualConsoleScriptTest, TheFunctionsActOnTheMasterConsole)
{
    // Found anywhere in the tree, as every GUI lookup is.
    GUIBaseObject* panel = new GUIBaseObject();
    GetGUIManager()->AddObject("Panel", panel);
    GUIConsole* window = new GUIConsole();
    panel->AddSubObject("MasterConsole", window);
    VirtualConsole* console = window->GetConsole();

    ASSERT_TRUE(Run("VC_Clear() VC_SetLine('hello') VC_SetLine(3, 'row three') VC_SetLine(7)\n"
                    "VC_SetChar(0, 3, 'Rx') VC_SetChar(2, 3, '') VC_SetChar(99, 3, 'z')"));
    EXPECT_EQ(RowText(*console, 0), "hello" + std::string(75, ' '));
    EXPECT_EQ(RowText(*console, 3), "Ro");
    EXPECT_EQ(RowText(*console, 4), "7" + std::string(79, ' ')) << "a number counts as text";
    EXPECT_EQ(console->GetCursorRow(), 5);

    ASSERT_TRUE(Run("VC_BeginDecision('ignored') VC_AppendDecision('Go', 'Go.lua', 4.75) VC_FinalizeDecisions()"));
    ASSERT_EQ(console->GetDecisionCount(), 1);
    const ConsoleDecision* go = console->GetDecision(0);
    EXPECT_STREQ(go->text, "Go");
    EXPECT_STREQ(go->scriptPath, "Go.lua");
    EXPECT_EQ(go->value, 4.75f);
    EXPECT_EQ(go->row, 5);
    EXPECT_EQ(RowText(*console, 5).substr(0, 4), " Go ");

    // A released console is no console.
    window->Release();
    ExpectMessage("VC_Clear()", std::string("VC_Clear") + kNoConsole);
}

namespace
{
// The console window over a real window, in the 800 by 600 y-down screen.
class GUIConsoleDrawTest : public GUIDrawTest
{
protected:
    void SetUp() override
    {
        GUIDrawTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        GetEngineRecord()->dataLibrary = new DataLibrary();
        window = new GUIConsole();
        window->SetRect(100, 100, 580, 260);
        GetGUIManager()->AddObject("Console", window);
    }
    void TearDown() override
    {
        EngineRecord* e = GetEngineRecord();
        delete e->guiManager;
        e->guiManager = nullptr;
        delete e->dataLibrary;
        e->dataLibrary = nullptr;
        GUIDrawTest::TearDown();
    }
    void StoreSystemFont()
    {
        BootFreeType();
        Font* font = new Font();
        font->LoadTrueType(PELLU_SOURCE_DIR "/game/Data/ZizurOvoro.ttf", 0, 0);
        ASSERT_TRUE(font->IsLoaded());
        GetDataLibrary()->AddPath("Root/Fonts/All/All/");
        GetDataLibrary()->AddEntry("Root/Fonts/All/All/SystemFont", font, DeleteFont);
    }
    // The GUI over a grey screen, so that the black box shows.
    void DrawOverGrey()
    {
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        GetGUIManager()->Render();
        glClearColor(0, 0, 0, 1);
    }
    // The lit pixels inside the box, clear of its border, in rows top to bottom.
    static LitArea TextIn(int top, int bottom) { return FindLit(104, top, 576, bottom); }

    GUIConsole* window = nullptr;
};

// Row r's baseline: the window's top (100), the origin (8) and the offset
// (5), then 10 a row.
int Baseline(int row)
{
    return 113 + 10 * row;
}
}

TEST_F(GUIConsoleDrawTest, TheFrameAndEachRowAtItsBaseline)
{
    StoreSystemFont();
    VirtualConsole* console = window->GetConsole();
    console->Print("BOX");
    console->SetLineAt(3, "BOX");
    DrawOverGrey();

    // A white border five pixels wide on the rectangle's edges, black inside.
    EXPECT_TRUE(PixelIs(100, 180, 255, 255, 255));
    EXPECT_TRUE(PixelIs(580, 180, 255, 255, 255));
    EXPECT_TRUE(PixelIs(300, 100, 255, 255, 255));
    EXPECT_TRUE(PixelIs(300, 260, 255, 255, 255));
    EXPECT_TRUE(PixelIs(300, 230, 0, 0, 0));
    EXPECT_TRUE(PixelIs(90, 180, 128, 128, 128));

    // Bands of rows: row 0 up to 4 below its baseline, rows 1 and 2 (empty)
    // up to 12 above row 3's, row 3 from there.
    LitArea row0 = TextIn(104, Baseline(0) + 4);
    ASSERT_GT(row0.count, 0);
    EXPECT_EQ(row0.brightest, 765) << "opaque white";
    EXPECT_GE(row0.left, 112);
    EXPECT_GE(row0.bottom, Baseline(0) - 3);
    EXPECT_LE(row0.bottom, Baseline(0));
    // Three capitals at a scale of 0.18 of the font's 60 pixels.
    EXPECT_LT(row0.right, 112 + 40);
    EXPECT_GT(row0.top, Baseline(0) - 12);
    EXPECT_EQ(TextIn(Baseline(0) + 4, Baseline(3) - 12).count, 0);
    LitArea row3 = TextIn(Baseline(3) - 12, Baseline(3) + 4);
    ASSERT_GT(row3.count, 0);
    EXPECT_LE(row3.bottom, Baseline(3));
    EXPECT_GE(row3.bottom, Baseline(3) - 3);

    // Each row keeps its list until one of its cells changes.
    unsigned list0 = console->GetRowList(0), list3 = console->GetRowList(3);
    ASSERT_NE(list0, 0u);
    ASSERT_NE(list3, 0u);
    console->SetChar(0, 3, ' ');
    EXPECT_EQ(console->GetRowList(3), 0u);
    EXPECT_EQ(glIsList(list3), GL_FALSE);
    EXPECT_EQ(console->GetRowList(0), list0);
    DrawOverGrey();
    EXPECT_NE(console->GetRowList(3), 0u);
    EXPECT_GT(TextIn(Baseline(3) - 12, Baseline(3) + 4).left, row3.left) << "the first letter is gone";

    // The open input line is drawn at the last row's place.
    EXPECT_EQ(TextIn(Baseline(12) + 3, 256).count, 0);
    window->Show();
    GetControlManager()->RegisterInput(ALLEGRO_KEY_O, -1, -1);
    console->Update();
    DrawOverGrey();
    LitArea input = TextIn(Baseline(12) + 3, 256);
    ASSERT_GT(input.count, 0);
    EXPECT_LE(input.bottom, Baseline(14));
    EXPECT_GE(input.left, 112);
}

TEST_F(GUIConsoleDrawTest, WithoutTheSystemFontOnlyTheFrameIsDrawn)
{
    window->GetConsole()->Print("BOX");
    GetDataLibrary()->SetSuppressErrors(true);
    DrawOverGrey();
    EXPECT_TRUE(PixelIs(100, 180, 255, 255, 255));
    EXPECT_TRUE(PixelIs(300, 260, 255, 255, 255));
    EXPECT_TRUE(PixelIs(300, 110, 0, 0, 0));
    EXPECT_EQ(TextIn(104, 256).count, 0);
    EXPECT_EQ(window->GetConsole()->GetRowList(0), 0u);
}
