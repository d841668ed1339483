// The dialogue box: what it types and when, the tag that blocks it, word
// wrap and scrolling, "Accept" pressed, held and latched, the queue, and the
// typing sound's wall-clock pace.
#include "audio/AudioManager.h"
#include "audio/AudioPackage.h"
#include "audio/RecordingAudioDevice.h"
#include "core/ControlManager.h"
#include "engine/EngineRecord.h"
#include "gui/GUIManager.h"
#include "gui/GUISDialogueScreen.h"
#include "gui/GUITestSupport.h"
#include "gui/ScreenGameSupport.h"
#include "platform/AudioDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
enum Accept
{
    UP,
    PRESSED,
    HELD,
};

class DialogueTest : public GUITest
{
protected:
    void SetUp() override
    {
        GUITest::SetUp();
        box = new GUISDialogueScreen();
        box->Hide();
        GetGUIManager()->AddObject("DialogueScreen", box);
    }

    void Show() { GetGUIManager()->PushModal(box); }

    void SetControl(const char* name, bool down, bool pressed)
    {
        ControlRecord* record = GetControlManager()->GetControl(name);
        record->down = down;
        record->pressed = pressed;
    }

    // One tick of the GUI with "Accept" as given; true when it was handled.
    bool Tick(Accept accept = UP)
    {
        SetControl("Accept", accept != UP, accept == PRESSED);
        return GetGUIManager()->Update(GUI_EVENT_TICK);
    }

    void Ticks(int n, Accept accept = UP)
    {
        for (int i = 0; i < n; i++) Tick(accept);
    }

    // TypeCharacter until nothing is left to type (or n times).
    void TypeAll(int n = 400)
    {
        for (int i = 0; i < n && box->GetPendingCount() > 0; i++) box->TypeCharacter();
    }

    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int i = 0; i < GUISDialogueScreen::kRows; i++) rows.push_back(box->GetRow(i));
        return rows;
    }

    GUISDialogueScreen* box = nullptr;
};

// A decision handler that writes down what it was given.
struct Chooser : IDialogueDecisionHandler
{
    void OnDecision(int selection) override { chosen.push_back(selection); }
    std::vector<int> chosen;
};

double gNow = 0.0;
double TestClock()
{
    return gNow;
}

class DialogueSoundTest : public DialogueTest
{
protected:
    void SetUp() override
    {
        DialogueTest::SetUp();
        SetAudioDevice(&device);
        AudioManager::soundVolume = 1.0f;
        GetEngineRecord()->audioManager = new AudioManager();
        for (const char* name : {"TextTick", "MenuSelect", "MenuMove"})
        {
            AudioPackage* package = new AudioPackage();
            package->LoadSample(name);
            GetAudioManager()->AddSound(name, package);
        }
        gDialogueSoundClock.now = TestClock;
        gNow = 0.0;
    }

    // The sounds played since the last Mark.
    void Mark() { mark = device.calls.size(); }
    std::vector<std::string> Played() { return AudioPlayed(device.calls, mark); }

    RecordingAudioDevice device;
    size_t mark = 0;
};
}

TEST_F(DialogueTest, TheKthCharacterShowsOnThe2kthTickWhileVisible)
{
    box->AddLine("Hello");
    Tick();
    EXPECT_EQ(box->GetRow(0), std::string()) << "hidden: no events reach it";
    Show();
    for (int tick = 1; tick <= 10; tick++)
    {
        Tick();
        EXPECT_EQ(box->GetRow(0), std::string("Hello").substr(0, tick / 2)) << tick;
    }
    // Typed out, it still counts as typing until the next paced character
    // finds nothing left; only then does "Accept" clear it.
    EXPECT_TRUE(box->IsTyping());
    EXPECT_FALSE(box->IsFinished());
    Tick(PRESSED);
    EXPECT_EQ(box->GetRow(0), std::string("Hello"));
    Ticks(2);
    EXPECT_FALSE(box->IsTyping());
    EXPECT_FALSE(box->IsFinished());
    Tick(PRESSED);
    EXPECT_EQ(box->GetRow(0), std::string());
    EXPECT_TRUE(box->IsFinished());
}

TEST_F(DialogueTest, TypedTextsByCharacter)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> rows;  // the first rows; the rest are empty
        bool blocked;
        std::vector<std::string> pending;
    };
    const Case cases[] = {
        {"Hello{BLOCK} world", {"Hello"}, true, {" world"}},
        {"Hello{block} world", {"Hello"}, true, {" world"}},
        {"Hello{BlOcK}", {"Hello"}, true, {}},
        {"a{b}c", {"ab}c"}, false, {}},
        {"x{BLOC", {"xBLOC"}, false, {}},
        {"ab{", {"ab{"}, false, {}},
        {"a\r\nb", {"a", "", "b"}, false, {}},
        {"a\nb\rc", {"a", "b", "c"}, false, {}},
    };
    for (const Case& c : cases)
    {
        box->Clear();
        box->AddLine(c.text);
        for (int i = 0; i < 40; i++) box->TypeCharacter();
        std::vector<std::string> want = c.rows;
        want.resize(GUISDialogueScreen::kRows);
        EXPECT_EQ(Rows(), want) << c.text;
        EXPECT_EQ(box->IsBlocked(), c.blocked) << c.text;
        std::vector<std::string> pending;
        for (int i = 0; i < box->GetPendingCount(); i++) pending.push_back(box->GetPendingText(i));
        EXPECT_EQ(pending, c.pending) << c.text;
    }
    // Blocked, the box neither types nor takes ticks, until a Clear drops
    // the rest of the text.
    box->Clear();
    box->AddLine("Hi{BLOCK}there");
    Show();
    Ticks(10);
    EXPECT_EQ(box->GetRow(0), std::string("Hi"));
    EXPECT_FALSE(Tick(PRESSED));
    EXPECT_EQ(box->GetRow(0), std::string("Hi"));
    box->Clear();
    EXPECT_FALSE(box->IsBlocked());
    EXPECT_EQ(box->GetPendingCount(), 0);
    EXPECT_TRUE(Tick());
}

TEST_F(DialogueTest, LongWordsBreakAfterTheRowIsFullAndSentencesWrapBeforeTheWord)
{
    std::string word(60, 'A');
    box->AddLine(word.c_str());
    TypeAll();
    EXPECT_EQ(box->GetRow(0), std::string(57, 'A'));
    EXPECT_EQ(box->GetRow(1), std::string(3, 'A'));
    EXPECT_EQ(box->GetColumn(), 3);

    // Eleven words of four and a space fill 55 places; "efghij" has room
    // for two letters, so all of it moves down, the space staying behind.
    box->Clear();
    std::string sentence;
    for (int i = 0; i < 11; i++) sentence += "abcd ";
    box->AddLine((sentence + "efghij").c_str());
    TypeAll();
    EXPECT_EQ(box->GetRow(0), sentence);
    EXPECT_EQ(box->GetRow(1), std::string("efghij"));

    // A space in the last place leaves nothing to carry.
    box->Clear();
    box->AddLine((std::string(56, 'b') + " c").c_str());
    TypeAll();
    EXPECT_EQ(box->GetRow(0), std::string(56, 'b') + " ");
    EXPECT_EQ(box->GetRow(1), std::string("c"));
}

TEST_F(DialogueTest, AnEighthLineScrollsTheFirstOut)
{
    box->AddLine("L0\nL1\nL2\nL3\nL4\nL5\nL6\nL7");
    TypeAll();
    EXPECT_EQ(Rows(), std::vector<std::string>({"L1", "L2", "L3", "L4", "L5", "L6", "L7"}));
    EXPECT_EQ(box->GetLineIndex(), 6);

    // A word wrapped on the last row scrolls too and keeps the word whole.
    box->Clear();
    std::string full;
    for (int i = 0; i < 6; i++) full += "r\n";
    full += std::string(54, 'x') + " wrapped";
    box->AddLine(full.c_str());
    TypeAll();
    EXPECT_EQ(box->GetRow(5), std::string(54, 'x') + " ");
    EXPECT_EQ(box->GetRow(6), std::string("wrapped"));
    EXPECT_EQ(box->GetRow(0), std::string("r"));
}

TEST_F(DialogueTest, AcceptPressedHeldAndLatched)
{
    box->AddLine("abcdefghijklmnopqrstuvwxyz");
    Show();
    // A press while typing does nothing in its tick but the paced step.
    Tick(PRESSED);
    EXPECT_EQ(box->GetRow(0), std::string());
    // Held: three more a tick, plus the paced one on every second tick.
    Tick(HELD);
    EXPECT_EQ(box->GetRow(0), std::string("abcd"));
    Tick(HELD);
    EXPECT_EQ(box->GetRow(0), std::string("abcdefg"));
    Ticks(10, HELD);
    EXPECT_EQ(box->GetRow(0), std::string("abcdefghijklmnopqrstuvwxyz"));

    // Released, a press clears the box once it is typed out; held on, it
    // does not fast-forward the next text until it is let go.
    Ticks(2);
    Tick(PRESSED);
    EXPECT_TRUE(box->IsFinished());
    box->AddLine("0123456789");
    Ticks(4, HELD);
    EXPECT_EQ(box->GetRow(0), std::string("01"));
    Tick(UP);
    Tick(HELD);
    EXPECT_EQ(box->GetRow(0), std::string("012345"));
}

TEST_F(DialogueTest, TheQueueKeepsTheNineNewestTexts)
{
    box->AddLine(nullptr);
    EXPECT_FALSE(box->IsTextPending());
    EXPECT_EQ(box->GetPendingCount(), 0);
    for (int i = 0; i < 10; i++) box->AddLine(std::to_string(i).c_str());
    ASSERT_EQ(box->GetPendingCount(), 9);
    EXPECT_STREQ(box->GetPendingText(0), "1");
    EXPECT_STREQ(box->GetPendingText(8), "9");
    // Texts are typed one after another, oldest first.
    box->TypeCharacter();
    box->TypeCharacter();
    EXPECT_EQ(box->GetRow(0), std::string("12"));

    box->Clear();
    std::string longText(300, 'q');
    box->AddLine(longText.c_str());
    EXPECT_EQ(std::string(box->GetPendingText(0)), std::string(255, 'q'));
}

TEST_F(DialogueTest, IsFinishedWhenHiddenOrNothingWasAdded)
{
    EXPECT_TRUE(box->IsFinished());
    box->AddLine("x");
    EXPECT_TRUE(box->IsFinished()) << "hidden";
    Show();
    EXPECT_TRUE(box->IsVisible());
    EXPECT_FALSE(box->IsFinished());
    GetGUIManager()->PopModal();
    EXPECT_FALSE(box->IsVisible());
    EXPECT_TRUE(box->IsFinished());
    Show();
    box->Clear();
    EXPECT_TRUE(box->IsFinished());
}

TEST_F(DialogueTest, WhileVisibleMouseButtonsAndUnblockedTicksStopAtTheBox)
{
    AddProbe("Behind", 0, 0, 240, 180);
    PlaceMouse(10, 10);
    Show();
    EXPECT_TRUE(GetGUIManager()->Update(GUI_EVENT_MOUSE_DOWN));
    EXPECT_TRUE(GetGUIManager()->Update(GUI_EVENT_MOUSE_UP));
    EXPECT_TRUE(Tick());
    EXPECT_TRUE(log.empty());
    box->AddLine("{BLOCK}");
    box->TypeCharacter();
    Tick();
    EXPECT_EQ(log, std::vector<std::string>({"Behind -1 10 10"}));
    EXPECT_TRUE(GetGUIManager()->Update(GUI_EVENT_MOUSE_DOWN));
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(DialogueTest, CloseOnAcceptPopsTheBoxOnceWithTheClearingPress)
{
    box->SetCloseOnAccept(true);
    box->AddLine("a");
    Show();
    Ticks(4);
    Tick(PRESSED);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(GetGUIManager()->GetModalCount(), 0);

    box->AddLine("b");
    Show();
    Ticks(4);
    Tick(PRESSED);
    EXPECT_TRUE(box->IsVisible()) << "the flag was used up";
    EXPECT_TRUE(box->IsFinished());
}

TEST_F(DialogueSoundTest, DecisionsMoveWithWrapAroundAndGoToTheHandler)
{
    Chooser chooser;
    box->SetDecisionHandler(&chooser);
    box->SetDecisionHandler(nullptr);
    box->AddLine("?");
    for (const char* answer : {"Yes", "No", "Maybe"}) box->AddDecision(answer);
    Show();
    // While typing, the arrows do nothing.
    SetControl("Down", true, true);
    Tick();
    EXPECT_EQ(box->GetSelection(), 0);
    SetControl("Down", false, false);
    Ticks(3);
    ASSERT_FALSE(box->IsTyping());

    SetControl("Up", true, true);
    Tick();
    EXPECT_EQ(box->GetSelection(), 2);
    Tick();
    EXPECT_EQ(box->GetSelection(), 1);
    SetControl("Up", false, false);
    SetControl("Down", true, true);
    Ticks(2);
    EXPECT_EQ(box->GetSelection(), 0);
    SetControl("Down", false, false);
    Mark();
    Tick(PRESSED);
    EXPECT_EQ(chooser.chosen, std::vector<int>({0}));
    EXPECT_EQ(Played(), std::vector<std::string>({"MenuSelect"}));
    EXPECT_TRUE(box->IsVisible());
}

TEST_F(DialogueSoundTest, WithoutAHandlerAChoicePopsTheBox)
{
    box->AddLine("?");
    box->AddDecision("Yes");
    Show();
    Ticks(4);
    Mark();
    Tick(PRESSED);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(Played(), std::vector<std::string>({"MenuSelect"}));
}

TEST_F(DialogueSoundTest, TheTypingSoundPlaysAtMostOnceInAGapOfAFifthOfATenthOfASecond)
{
    // Times in steps of 1/32 s, exact in binary: 1/32 is under the gap of
    // 0.05 s, 2/32 over it.
    struct Step
    {
        double now;
        bool sound;
    };
    const Step steps[] = {
        {0.0, false},      // the first character of the process is silent
        {1 / 32.0, false}, // too soon after it
        {2 / 32.0, true},
        {3 / 32.0, false},
        {3 / 32.0, false},
        {5 / 32.0, true},
        {10.0, true},
    };
    box->AddLine("abcdefghij");
    for (const Step& step : steps)
    {
        gNow = step.now;
        Mark();
        box->TypeCharacter();
        EXPECT_EQ(Played(), step.sound ? std::vector<std::string>({"TextTick"}) : std::vector<std::string>())
            << step.now;
    }
    // Line breaks and tags make no sound.
    box->Clear();
    box->AddLine("\n{BLOCK}");
    gNow = 20.0;
    Mark();
    box->TypeCharacter();
    box->TypeCharacter();
    EXPECT_TRUE(Played().empty());
}
