// The script events and their functions in the world without a window:
// SEQ_PushEvent, DA_SetType and ME_AddLine with what they leave active, the
// events acting on the real player, the map manager, checkpoint characters
// and the dialogue box, and events that die while something still holds
// them.
#include "actors/CheckpointNPC.h"
#include "actors/PlayerTarrow.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "gui/GUIBaseObject.h"
#include "gui/GUIManager.h"
#include "gui/GUISDialogueScreen.h"
#include "scripting/DataLibrary.h"
#include "support/StderrCapture.h"
#include "world/BeginCredits.h"
#include "world/BeginEnding.h"
#include "world/DialogueAction.h"
#include "world/EntityManager.h"
#include "world/EventSequencer.h"
#include "world/ManualExecute.h"
#include "world/MapManager.h"
#include "world/NPCsHappyEvent.h"
#include "world/PlayerControlEvent.h"
#include "world/PlayerControlMod.h"
#include "world/PlayerEmulateAnimation.h"
#include "world/RootEvent.h"
#include "world/WaitTicksEvent.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Something else that holds the player's controls, as a goal post does.
class OtherEmulator : public IPlayerEmulator
{
public:
    // Counts how often the player asks this emulator for input, so a row can tell whether it
    // stayed installed; in the count-0 row of the EmulateControl test it is called once per
    // update, 3 times in all, and in the other rows it is replaced or cleared before any call.
    void EmulateInput() override { calls++; }
    int calls = 0;
};

// Turns a null text into "NULL" so that Describe can print an event with no text, e.g.
// "DialogueAction 0 NULL".
std::string Text(const char* text)
{
    return text ? text : "NULL";
}

// An event as a line: its kind, its fields, and its two flags when set.
std::string Describe(RootEvent* event)
{
    // Last() yields null on an empty queue, so rows whose setup queues nothing expect "none".
    if (!event) return "none";
    std::string d;
    // The first cast that matches decides the kind; an event matching none of them reads as
    // "RootEvent", which is how a bare Blocker shows ("RootEvent, blocker").
    if (auto* e = dynamic_cast<WaitTicksEvent*>(event)) d = "Timer " + std::to_string(e->GetCount());
    else if (auto* e = dynamic_cast<ManualExecute*>(event))
    {
        d = "ManualExecute";
        // The lines come back as untyped pointers and are read as C strings; the brackets keep
        // trailing spaces visible, e.g. "ManualExecute [x=1 ]".
        for (int i = 0; i < e->GetLines()->GetCount(); i++)
            d += " [" + std::string(static_cast<const char*>(e->GetLines()->GetAt(i))) + "]";
    }
    else if (auto* e = dynamic_cast<PlayerControlMod*>(event))
        d = "ControlMod " + std::to_string(e->GetMode()) + " " + Text(e->GetLockName());
    else if (auto* e = dynamic_cast<DialogueAction*>(event))
        d = "DialogueAction " + std::to_string(e->GetAction()) + " " + Text(e->GetText());
    else if (auto* e = dynamic_cast<PlayerControlEvent*>(event))
        d = "EmulateControl " + std::to_string(e->GetCount()) + " " + Text(e->GetControlName());
    else if (auto* e = dynamic_cast<PlayerEmulateAnimation*>(event))
        d = "EmulateAnimation " + std::to_string(e->GetCount()) + " " + std::to_string(e->GetAnimation());
    else if (dynamic_cast<BeginCredits*>(event)) d = "BeginCredits";
    else if (dynamic_cast<BeginEnding*>(event)) d = "BeginEnding";
    else if (dynamic_cast<NPCsHappyEvent*>(event)) d = "MakeNPCsHappy";
    else d = "RootEvent";
    // The flags are appended in a fixed order, blocker before completed, so expected strings must
    // follow it, e.g. "DialogueAction 6 NULL, blocker".
    if (event->IsBlocker()) d += ", blocker";
    if (event->IsCompleted()) d += ", completed";
    return d;
}

class ScriptEventsTest : public WorldTest
{
protected:
    EventSequencer* Sequencer() { return GetEntityManager()->GetSequencer(); }
    NamedList* Queue() { return Sequencer()->GetQueue(); }
    // The queue holds untyped entries; every entry in these tests is a RootEvent, and an empty
    // queue gives null, which Describe prints as "none".
    RootEvent* Last() { return static_cast<RootEvent*>(Queue()->GetLast()); }
    std::vector<std::string> Descriptions()
    {
        // Descriptions in queue order, first queued first, so a whole queue can be compared in one
        // expectation.
        std::vector<std::string> all;
        for (int i = 0; i < Queue()->GetCount(); i++)
            all.push_back(Describe(static_cast<RootEvent*>(Queue()->GetAt(i))));
        return all;
    }
    DataLibrary* Library() { return GetDataLibrary(); }
    PlayerTarrow* Player() { return GetPlayer(); }
    // One entity update: the events, then the entities (the player first).
    void Update() { GetEntityManager()->Update(); }
    // SEQ_PushEvent saves the previous active object on the library's stack and leaves the new
    // event active, so the appended pop restores the stack; an assert failure here returns only
    // from this helper.
    void Queue(const std::string& code)
    {
        ASSERT_TRUE(Run(code + " DL_PopActiveEntity()")) << code;
    }
};
}

TEST_F(ScriptEventsTest, PushEventMatchesKindAndCountAndLeavesTheEventActive)
{
    struct Row
    {
        const char* args;
        const char* message;
        const char* queued;  // the event made, or "" for none
    };
    // The argument count in each message includes the name and the kind, e.g. "'a', 'Blocker', 1"
    // is 3 args; a fractional count is cut down (2.9 gives Timer 2), and a count of 0 or below
    // makes an event already completed.
    const Row rows[] = {
        {"'a', 'Blocker'", "", "RootEvent, blocker"},
        {"'a', 'Blocker', 1", "SEQ_PushEvent: Failed, cannot resolve Blocker with 3 args.\n", ""},
        {"'a', 'Timer', 5", "", "Timer 5"},
        {"'a', 'timer', 5", "", "Timer 5"},
        {"'a', 'TIMER', 2.9", "", "Timer 2"},
        {"'a', 'Timer', 0", "", "Timer 0, completed"},
        {"'a', 'Timer', -3", "", "Timer -3, completed"},
        {"'a', 'Timer'", "SEQ_PushEvent: Failed, cannot resolve Timer with 2 args.\n", ""},
        {"'a', 'ManualExecute'", "", "ManualExecute"},
        {"'a', 'ManualExecute', 'x=1'", "SEQ_PushEvent: Failed, cannot resolve ManualExecute with 3 args.\n", ""},
        {"'a', 'ControlLock', 'Cutscene'", "", "ControlMod 1 Cutscene"},
        {"'a', 'controllock'", "SEQ_PushEvent: Failed, cannot resolve controllock with 2 args.\n", ""},
        {"'a', 'ControlUnlock', 'Cutscene'", "", "ControlMod 2 Cutscene"},
        {"'a', 'ControlUnlock', 'a', 'b'", "SEQ_PushEvent: Failed, cannot resolve ControlUnlock with 4 args.\n", ""},
        {"'a', 'DialogueAction'", "", "DialogueAction 0 NULL"},
        {"'a', 'DialogueAction', 'Show'", "SEQ_PushEvent: Failed, cannot resolve DialogueAction with 3 args.\n", ""},
        {"'a', 'EmulateControl', 3, 'Jump'", "", "EmulateControl 3 Jump"},
        {"'a', 'emulatecontrol', 1, 'Left'", "", "EmulateControl 1 Left"},
        {"'a', 'EmulateControl', 3", "SEQ_PushEvent: Failed, cannot resolve EmulateControl with 3 args.\n", ""},
        {"'a', 'EmulateAnimation', 3, 4", "", "EmulateAnimation 3 4"},
        {"'a', 'EmulateAnimation', 0, 4", "", "EmulateAnimation 0 4, completed"},
        {"'a', 'EmulateAnimation', 3, 4, 5",
         "SEQ_PushEvent: Failed, cannot resolve EmulateAnimation with 5 args.\n", ""},
        {"'a', 'BeginCredits'", "", "BeginCredits"},
        {"'a', 'BeginCredits', 1", "SEQ_PushEvent: Failed, cannot resolve BeginCredits with 3 args.\n", ""},
        {"'a', 'BEGINENDING'", "", "BeginEnding"},
        {"'a', 'BeginEnding', 1", "SEQ_PushEvent: Failed, cannot resolve BeginEnding with 3 args.\n", ""},
        {"'a', 'MakeNPCsHappy'", "", "MakeNPCsHappy"},
        {"'a', 'MakeNPCsHappy', 1", "SEQ_PushEvent: Failed, cannot resolve MakeNPCsHappy with 3 args.\n", ""},
        {"'a', 'Nonsense'", "SEQ_PushEvent: Failed, cannot resolve Nonsense with 2 args.\n", ""},
        {"7, 'Blocker'", "", "RootEvent, blocker"},
        {"", "SEQ_PushEvent: Failed, invalid argument list\n", ""},
        {"'a'", "SEQ_PushEvent: Failed, invalid argument list\n", ""},
        // No name: nothing is made, rather than an event that is active but
        // never queued.
        {"{}, 'Blocker'", "SEQ_PushEvent: Failed, invalid argument list\n", ""},
        {"nil, 'Timer', 3", "SEQ_PushEvent: Failed, invalid argument list\n", ""},
    };
    for (const Row& row : rows)
    {
        // Emptied first so that each row sees a count of exactly 0 or 1.
        Queue()->Clear();
        // The player is active before the call.
        ASSERT_TRUE(Run("Player_PushSelf()"));
        // Taken after the player is pushed, so depth + 1 below means the push call saved the
        // player even when it failed.
        int depth = Library()->GetActiveStackDepth();
        StderrCapture err;
        // A failed SEQ_PushEvent is reported on stderr and not raised as a Lua error, so the chunk
        // itself still runs without error.
        ASSERT_TRUE(Run(std::string("SEQ_PushEvent(") + row.args + ")"));
        EXPECT_EQ(err.Text(), row.message) << row.args;
        std::string queued = row.queued;
        EXPECT_EQ(Queue()->GetCount(), queued.empty() ? 0 : 1) << row.args;
        if (!queued.empty())
        {
            EXPECT_EQ(Describe(Last()), queued) << row.args;
            // On success the new event is the active object, which is what lets DA_SetType or
            // ME_AddLine follow it.
            EXPECT_EQ(Library()->GetActiveObject(), static_cast<void*>(Last())) << row.args;
            // A numeric name is kept as its text, so the row with 7 queues under "7".
            EXPECT_EQ(std::string(Queue()->GetNameAt(0)), row.args[0] == '7' ? "7" : "a");
        }
        else
        {
            // On failure nothing is active: no event is left active but unqueued.
            EXPECT_EQ(Library()->GetActiveObject(), nullptr) << row.args;
        }
        // The player was saved on the stack in every case.
        EXPECT_EQ(Library()->GetActiveStackDepth(), depth + 1) << row.args;
        // The first pop takes off the entry SEQ_PushEvent saved and brings back the player; the
        // second takes off the entry Player_PushSelf made.
        Library()->PopActiveEntity();
        EXPECT_EQ(Library()->GetActiveObject(), static_cast<void*>(Player())) << row.args;
        Library()->PopActiveEntity();
    }
}

TEST_F(ScriptEventsTest, SetTypeAndAddLineActOnlyOnTheirOwnClass)
{
    const char* const kNotActive = "%s: Failed, rActiveObject was wrong type, or NULL.\n";
    // Builds the expected message for a function called with nothing active, or with an active
    // object of another class.
    auto noActive = [kNotActive](const char* function) {
        char text[128];
        snprintf(text, sizeof text, kNotActive, function);
        return std::string(text);
    };
    struct Row
    {
        const char* make;  // makes the target active
        const char* code;
        std::string message;
        const char* after;  // the last event queued afterwards
    };
    const std::string da = "SEQ_PushEvent('d', 'DialogueAction')";
    const std::string me = "SEQ_PushEvent('m', 'ManualExecute')";
    // As the rows read them, the actions are Show 1, Hide 2, Clear 3, AddLine 4, Portrait 5,
    // Dialogue Complete 6, with 0 for none set; Show and Hide ignore extra arguments, AddLine and
    // Portrait need exactly one text, and Dialogue Complete takes none.
    const Row rows[] = {
        {da.c_str(), "DA_SetType()", "DA_SetType: Failed, invalid argument list\n", "DialogueAction 0 NULL"},
        {da.c_str(), "DA_SetType('Show')", "", "DialogueAction 1 NULL"},
        {da.c_str(), "DA_SetType('show', 1, 2)", "", "DialogueAction 1 NULL"},
        {da.c_str(), "DA_SetType('HIDE', 'x')", "", "DialogueAction 2 NULL"},
        {da.c_str(), "DA_SetType('Clear')", "", "DialogueAction 3 NULL"},
        {da.c_str(), "DA_SetType('AddLine', 'Hello')", "", "DialogueAction 4 Hello"},
        {da.c_str(), "DA_SetType('addline', 'Hello')", "", "DialogueAction 4 Hello"},
        {da.c_str(), "DA_SetType('addline')", "", "DialogueAction 0 NULL"},
        {da.c_str(), "DA_SetType('AddLine', 'a', 'b')", "", "DialogueAction 0 NULL"},
        {da.c_str(), "DA_SetType('Portrait', 'Face')", "", "DialogueAction 5 Face"},
        {da.c_str(), "DA_SetType('Portrait')", "", "DialogueAction 0 NULL"},
        {da.c_str(), "DA_SetType('Dialogue Complete')", "", "DialogueAction 6 NULL, blocker"},
        {da.c_str(), "DA_SetType('DIALOGUE COMPLETE', 1)", "", "DialogueAction 0 NULL"},
        {da.c_str(), "DA_SetType('Bogus')", "", "DialogueAction 0 NULL"},
        {da.c_str(), "DA_SetType({})", "", "DialogueAction 0 NULL"},
        // A later call replaces the action and its text; the blocker stays.
        {da.c_str(), "DA_SetType('Dialogue Complete') DA_SetType('AddLine', 'x')", "",
         "DialogueAction 4 x, blocker"},
        {da.c_str(), "DA_SetType('AddLine', 'x') DA_SetType('Show')", "", "DialogueAction 1 NULL"},
        {da.c_str(), "DA_SetType('Show') DA_SetType('Bogus')", "", "DialogueAction 1 NULL"},
        {da.c_str(), "ME_AddLine('x=1')", noActive("ME_AddLine"), "DialogueAction 0 NULL"},

        {me.c_str(), "ME_AddLine()", "ME_AddLine: Failed, invalid argument list\n", "ManualExecute"},
        {me.c_str(), "ME_AddLine('x=1 ', 'ignored') ME_AddLine(5)", "", "ManualExecute [x=1 ] [5]"},
        {me.c_str(), "ME_AddLine(nil)", "", "ManualExecute"},
        {me.c_str(), "DA_SetType('Show')", noActive("DA_SetType"), "ManualExecute"},

        {"SEQ_PushEvent('t', 'Timer', 2)", "DA_SetType('Show') ME_AddLine('x')",
         noActive("DA_SetType") + noActive("ME_AddLine"), "Timer 2"},
        {"Player_PushSelf()", "DA_SetType('Show') ME_AddLine('x')", noActive("DA_SetType") + noActive("ME_AddLine"),
         "none"},
        {"DL_ClearActiveEntity()", "DA_SetType('Show') ME_AddLine('x')",
         noActive("DA_SetType") + noActive("ME_AddLine"), "none"},
    };
    for (const Row& row : rows)
    {
        Queue()->Clear();
        // The target made by each row stays active for the code that follows, which is the object
        // DA_SetType or ME_AddLine checks.
        ASSERT_TRUE(Run(row.make));
        StderrCapture err;
        ASSERT_TRUE(Run(row.code));
        EXPECT_EQ(err.Text(), row.message) << row.code;
        // Rows ending in "none" queue nothing at all; the Timer row shows that a failed call
        // leaves its event untouched.
        EXPECT_EQ(Describe(Last()), row.after) << row.make << "; " << row.code;
    }
}

TEST_F(ScriptEventsTest, ADeletedEventIsForgottenWhereverTheLibraryHeldIt)
{
    // The first blocker is indexed and saved on the stack, the second
    // stays active.
    ASSERT_TRUE(Run("SEQ_PushEvent('b1', 'Blocker') i = DL_IndexDLObject() DL_PushActiveEntity()"
                    "SEQ_PushEvent('b2', 'Blocker')"));
    int depth = Library()->GetActiveStackDepth();
    // The first update passes b1 and deletes it, since passing a blocker deletes the events up to
    // it.
    Update();
    ASSERT_EQ(Queue()->GetCount(), 1);
    // The index slot that held b1 is emptied along with it.
    EXPECT_EQ(Library()->GetIndexedObject(static_cast<int>(Number("i"))), nullptr);
    // b2 has not been passed yet and is still the active object.
    EXPECT_NE(Library()->GetActiveObject(), nullptr);
    Update();
    // The second update passes b2, and the active object is cleared with it.
    ASSERT_EQ(Queue()->GetCount(), 0);
    EXPECT_EQ(Library()->GetActiveObject(), nullptr);
    // Pushing the forgotten index gives no valid active object, which DL_ActiveIsValid reports as
    // false.
    ASSERT_TRUE(Run("DL_PushIndexedObject(i) r = DL_ActiveIsValid()"));
    EXPECT_EQ(Text("r"), "false");
    // Under the entry b2's push saved lies b1's, empty now.
    EXPECT_EQ(Library()->GetActiveStackDepth(), depth);
    // Both saved entries are popped and neither brings back an object, since each held an event
    // that has been deleted.
    Library()->PopActiveEntity();
    Library()->PopActiveEntity();
    EXPECT_EQ(Library()->GetActiveObject(), nullptr);
    EXPECT_EQ(Library()->GetActiveStackDepth(), depth - 2);
}

TEST_F(ScriptEventsTest, TheWalkReachesEventsThatAnEventsLuaQueues)
{
    // Each line queues a further event while the walk is running; the ManualExecute's lines run in
    // this same update, and the walk goes on to the events they appended.
    Queue("SEQ_PushEvent('me', 'ManualExecute') ME_AddLine(\"SEQ_PushEvent('late', 'Blocker') DL_PopActiveEntity() \")"
          "ME_AddLine(\"SEQ_PushEvent('later', 'Timer', 1) DL_PopActiveEntity()\")");
    Update();
    // All three ran in the one update; passing the blocker deleted it and
    // the event before it.
    ASSERT_EQ(Queue()->GetCount(), 1);
    // The blocker "late" was passed, so it and "me" before it were deleted; "later" had a count of
    // 1, so it ran once and completed.
    EXPECT_EQ(std::string(Queue()->GetNameAt(0)), "later");
    EXPECT_EQ(Describe(Last()), "Timer 0, completed");
}

TEST_F(ScriptEventsTest, LinesRunAsOneChunkWithNothingBetweenThem)
{
    struct Row
    {
        std::vector<const char*> lines;
        const char* x;
        const char* y;
        const char* error;  // part of the message, or "" for none
    };
    // The lines are joined with no separator: "x = 1" and "2" make "x = 12", and "x = 1" and "e =
    // 2" make "x = 1e = 2", which does not parse, so that chunk sets nothing.
    const Row rows[] = {
        {{"x = 1", "2"}, "12", "<nil>", ""},
        {{"x = 1; ", "y = x + 1"}, "1", "2", ""},
        // The number ends at the first letter that cannot continue it.
        {{"x=1", "y=2"}, "1", "2", ""},
        {{"x = 1", "e = 2"}, "<nil>", "<nil>", "malformed number near '1e'"},
        {{}, "<nil>", "<nil>", ""},
    };
    for (const Row& row : rows)
    {
        ASSERT_TRUE(Run("x = nil y = nil"));
        // Built directly rather than from Lua, so the lines are added without going through
        // ME_AddLine.
        ManualExecute* event = new ManualExecute();
        for (const char* line : row.lines) event->AddLine(line);
        Sequencer()->PushEvent("me", event);
        StderrCapture err;
        Update();
        std::string text = err.Text();
        EXPECT_EQ(Text("x"), row.x);
        EXPECT_EQ(Text("y"), row.y);
        // Only part of the message is checked, since the full text from the Lua error carries more
        // than the quoted part.
        if (*row.error)
        {
            EXPECT_NE(text.find(row.error), std::string::npos) << text;
        }
        else
        {
            EXPECT_EQ(text, "");
        }
        // Run once; the lines stay.
        EXPECT_TRUE(event->IsCompleted());
        // Running the chunk leaves the stored lines in place; an empty list runs with no error.
        EXPECT_EQ(event->GetLines()->GetCount(), static_cast<int>(row.lines.size()));
        Queue()->Clear();
    }
}

TEST_F(ScriptEventsTest, EmulateControlHoldsTheControlForAllButItsLastUpdate)
{
    enum Holder
    {
        NONE,
        EVENT,
        OTHER
    };
    struct Row
    {
        const char* what;
        int count;
        const char* control;
        int otherBefore;  // the other emulator is installed before this update (0: never)
        std::vector<bool> jump;  // "Jump" read as held, per update
        std::vector<Holder> holder;
        int otherCalls;
    };
    // With a count of 3 the event holds Jump for updates 1 and 2, and on update 3 it releases the
    // control and clears whatever holds the player's emulator; a count of 1 only clears, and a
    // count of 0 never runs, so another emulator installed first stays and is called on every
    // update.
    const Row rows[] = {
        {"three updates", 3, "Jump", 0, {true, true, false, false}, {EVENT, EVENT, NONE, NONE}, 0},
        {"another installed in between is replaced", 3, "Jump", 2, {true, true, false, false},
         {EVENT, EVENT, NONE, NONE}, 0},
        {"a goal post's emulator is cleared by the last update", 3, "Jump", 3, {true, true, false, false},
         {EVENT, EVENT, NONE, NONE}, 0},
        {"one update only clears", 1, "Jump", 1, {false, false}, {NONE, NONE}, 0},
        {"a count of 0 never runs", 0, "Jump", 1, {false, false, false}, {OTHER, OTHER, OTHER}, 3},
        {"another control", 3, "Shoot", 0, {false, false, false}, {EVENT, EVENT, NONE}, 0},
        {"no such control", 3, "Nothing", 0, {false, false, false}, {EVENT, EVENT, NONE}, 0},
    };
    for (const Row& row : rows)
    {
        Queue()->Clear();
        // Every row starts with no emulator on the player.
        Player()->SetEmulator(nullptr);
        OtherEmulator other;
        Queue("SEQ_PushEvent('e', 'EmulateControl', " + std::to_string(row.count) + ", '" + row.control + "')");
        RootEvent* event = Last();
        for (size_t i = 0; i < row.jump.size(); i++)
        {
            // otherBefore counts updates from 1, so a value of 2 installs the other emulator just
            // before the second update.
            if (static_cast<int>(i) + 1 == row.otherBefore) Player()->SetEmulator(&other);
            Update();
            EXPECT_EQ(Player()->GetControl("Jump")->down, row.jump[i]) << row.what << ", update " << i + 1;
            IPlayerEmulator* holder = Player()->GetEmulator();
            // Any holder that is neither null nor the local emulator is taken to be the event; the
            // check below confirms that it is the event itself.
            Holder got = holder == nullptr ? NONE : holder == &other ? OTHER : EVENT;
            EXPECT_EQ(got, row.holder[i]) << row.what << ", update " << i + 1;
            if (got == EVENT)
            {
                EXPECT_EQ(holder, static_cast<IPlayerEmulator*>(dynamic_cast<PlayerControlEvent*>(event)));
            }
        }
        EXPECT_EQ(other.calls, row.otherCalls) << row.what;
        // Cleared before the local emulator goes out of scope, since in the count-0 row the player
        // still holds its address.
        Player()->SetEmulator(nullptr);
    }
}

TEST_F(ScriptEventsTest, EmulatedControlsPassTheLocks)
{
    // A cut-scene: the player's own controls are locked, the event's are not.
    Queue("SEQ_PushEvent('l', 'ControlLock', 'Cutscene')");
    // Queued after the lock, so the emulated Right is held while the player's own keys are locked.
    Queue("SEQ_PushEvent('r', 'EmulateControl', 2, 'Right')");
    Queue("SEQ_PushEvent('b', 'Blocker')");
    Queue("SEQ_PushEvent('t', 'Timer', 2)");
    Queue("SEQ_PushEvent('b', 'Blocker')");
    Queue("SEQ_PushEvent('u', 'ControlUnlock', 'Cutscene')");
    // The raw key record from the control manager; the player's view of Right is derived from it
    // on each update, after the events have run.
    ControlRecord* right = GetControlManager()->GetControl("Right");
    struct Step
    {
        bool keyDown;
        bool locked;
        bool rightHeld;
    };
    // In update 3 the timer ends, the second blocker is passed and the unlock runs before the
    // player reads the key, so the pressed key shows through.
    const Step steps[] = {
        {false, true, true},  // held by the event through the lock
        {true, true, false},  // the emulation is over; the key is locked out
        {true, false, true},  // unlocked after the timer
    };
    for (size_t i = 0; i < 3; i++)
    {
        right->down = steps[i].keyDown;
        Update();
        EXPECT_EQ(Player()->IsControlLocked(), steps[i].locked) << "update " << i + 1;
        EXPECT_EQ(Player()->GetControl("Right")->down, steps[i].rightHeld) << "update " << i + 1;
    }
    // Released so that the key is not left down after the test.
    right->down = false;
}

TEST_F(ScriptEventsTest, LocksAreAddedAndRemovedByName)
{
    struct Row
    {
        const char* code;
        bool locked;
    };
    // Locks are kept per name: Talk still locks after Cutscene is removed, and removing Talk a
    // second time leaves the player unlocked.
    const Row rows[] = {
        {"SEQ_PushEvent('l', 'ControlLock', 'Cutscene')", true},
        {"SEQ_PushEvent('l', 'ControlLock', 'Talk')", true},
        {"SEQ_PushEvent('u', 'ControlUnlock', 'Cutscene')", true},
        {"SEQ_PushEvent('u', 'ControlUnlock', 'cutscene')", true},
        {"SEQ_PushEvent('u', 'ControlUnlock', 'Talk')", false},
        {"SEQ_PushEvent('u', 'ControlUnlock', 'Talk')", false},
    };
    for (const Row& row : rows)
    {
        Queue(row.code);
        // The blocker is passed in the same update, which deletes both events and empties the
        // queue for the next row.
        Queue("SEQ_PushEvent('b', 'Blocker')");
        Update();
        EXPECT_EQ(Player()->IsControlLocked(), row.locked) << row.code;
        EXPECT_EQ(Queue()->GetCount(), 0) << row.code;
    }
}

TEST_F(ScriptEventsTest, EmulateAnimationForcesTheSlotUntilItsLastUpdate)
{
    struct Row
    {
        int count;
        int index;
        std::vector<int> forced;
    };
    // With a count of 3, slot 4 is forced for the first two updates and -1 follows; counts of 1
    // and 0 never force a slot.
    const Row rows[] = {
        {3, 4, {4, 4, -1, -1}},
        {1, 4, {-1, -1}},
        {0, 2, {-1, -1}},
    };
    for (const Row& row : rows)
    {
        Queue()->Clear();
        // Cleared first, so each row begins with no forced slot.
        Player()->SetForcedAnimation(-1);
        Queue("SEQ_PushEvent('a', 'EmulateAnimation', " + std::to_string(row.count) + ", " +
              std::to_string(row.index) + ")");
        for (size_t i = 0; i < row.forced.size(); i++)
        {
            Update();
            EXPECT_EQ(Player()->forcedSlot, row.forced[i]) << "count " << row.count << ", update " << i + 1;
        }
    }
}

TEST_F(ScriptEventsTest, CreditsEndingAndHappyCharactersReachTheirTargets)
{
    MapManager* map = GetMapManager();
    CheckpointNPC* a = new CheckpointNPC();
    CheckpointNPC* b = new CheckpointNPC();
    // Far from the player, so that only the event makes them happy.
    a->SetBox(5000, 5000);
    b->SetBox(6000, 5000);
    GetEntityManager()->AddEntity("A", a, DeleteRootObject);
    // The probe sits between A and B in the entity list.
    AddProbe("P");
    GetEntityManager()->AddEntity("B", b, DeleteRootObject);
    ASSERT_FALSE(map->IsCreditsActive());
    ASSERT_FALSE(map->IsEndingActive());

    Queue("SEQ_PushEvent('c', 'BeginCredits')");
    Update();
    EXPECT_TRUE(map->IsCreditsActive());
    // The credits begin at tick 0 in the update in which the event runs.
    EXPECT_EQ(map->GetCreditsTick(), 0);
    EXPECT_FALSE(map->IsEndingActive());

    Queue("SEQ_PushEvent('e', 'BeginEnding')");
    Update();
    EXPECT_TRUE(map->IsEndingActive());

    EXPECT_FALSE(a->IsReached());
    Queue("SEQ_PushEvent('n', 'MakeNPCsHappy')");
    Update();
    EXPECT_TRUE(a->IsReached());
    EXPECT_TRUE(b->IsReached());
    // Last() here is the MakeNPCsHappy event, the one queued last.
    EXPECT_TRUE(Last()->IsCompleted());
}

TEST_F(ScriptEventsTest, MakeNPCsHappyWithNoCharactersCompletes)
{
    AddProbe("P");
    Queue("SEQ_PushEvent('n', 'MakeNPCsHappy')");
    Update();
    EXPECT_TRUE(Last()->IsCompleted());
    // The probe's log shows a single update of the only entity present.
    EXPECT_EQ(log, std::vector<std::string>({"P"}));
}

TEST_F(ScriptEventsTest, AnInstalledEmulationEventTouchesNoPlayerWhenDeleted)
{
    // Deleted while installed: it takes itself off the player.
    PlayerControlEvent* event = new PlayerControlEvent();
    // Executing installs the event as the player's emulator; deleting it must take it off again,
    // or the player would keep a dangling pointer.
    event->SetCount(3);
    event->SetControl("Jump");
    event->Execute();
    ASSERT_EQ(Player()->GetEmulator(), static_cast<IPlayerEmulator*>(event));
    delete event;
    EXPECT_EQ(Player()->GetEmulator(), nullptr);

    // Deleted after the player is gone (the sanitizers watch).
    event = new PlayerControlEvent();
    event->SetCount(3);
    // No control name is set, and the event still installs itself.
    event->Execute();
    ASSERT_EQ(Player()->GetEmulator(), static_cast<IPlayerEmulator*>(event));
    EngineRecord* e = GetEngineRecord();
    // Deleting the entity manager, which is the source of the player here, and nulling the record
    // means the event's destructor finds no player to clear.
    delete e->entityManager;
    e->entityManager = nullptr;
    delete event;

    // With no player at all it still counts down and completes.
    event = new PlayerControlEvent();
    event->SetCount(2);
    // With no player, each Execute still counts down: two calls take the count from 2 to 0.
    event->Execute();
    event->EmulateInput();
    event->Execute();
    EXPECT_TRUE(event->IsCompleted());
    delete event;
}

namespace
{
// The world with a GUI and its dialogue box, not loaded and hidden, as
// start-up makes it.
class DialogueEventsTest : public ScriptEventsTest
{
protected:
    void SetUp() override
    {
        // Builds a GUI manager and a hidden box registered under "DialogueScreen", the name the
        // DialogueAction events find it by in these tests.
        ScriptEventsTest::SetUp();
        GetEngineRecord()->guiManager = new GUIManager();
        box = new GUISDialogueScreen();
        box->Hide();
        GetGUIManager()->AddObject("DialogueScreen", box);
    }
    void Action(const std::string& setType)
    {
        // The event is left active by SEQ_PushEvent, so DA_SetType acts on it before the helper
        // pops it.
        Queue("SEQ_PushEvent('d', 'DialogueAction') DA_SetType(" + setType + ")");
    }
    GUISDialogueScreen* box = nullptr;
};
}

TEST_F(DialogueEventsTest, ActionsDriveTheBox)
{
    GUIManager* gui = GetGUIManager();
    Action("'Show'");
    Update();
    EXPECT_TRUE(box->IsVisible());
    // Show makes the box the top modal, not only visible.
    EXPECT_TRUE(gui->IsTopModal(box));

    // The line goes to the box, which takes its own copy.
    Action("'AddLine', 'Hello'");
    Action("'Portrait', 'Face'");
    Update();
    // Only the AddLine event reaches the pending lines; the Portrait action adds none, and the
    // event's own text later reads NULL, since the box took the line.
    EXPECT_EQ(box->GetPendingCount(), 1);
    EXPECT_STREQ(box->GetPendingText(0), "Hello");
    EXPECT_FALSE(box->IsFinished());

    // "Dialogue Complete" waits for the box; what follows waits with it.
    Action("'Dialogue Complete'");
    Action("'Clear'");
    // Two updates: the "Dialogue Complete" blocker waits while the box is unfinished, and the
    // Clear queued after it is not reached.
    Update();
    Update();
    EXPECT_EQ(box->GetPendingCount(), 1);
    EXPECT_EQ(Descriptions(), std::vector<std::string>({"DialogueAction 1 NULL, completed",
                                                        "DialogueAction 4 NULL, completed",
                                                        "DialogueAction 5 Face, completed",
                                                        "DialogueAction 6 NULL, blocker", "DialogueAction 3 NULL"}));
    // As "Accept" on a typed-out box would.
    box->Clear();
    Update();
    EXPECT_EQ(Descriptions(), std::vector<std::string>({"DialogueAction 3 NULL, completed"}));

    // Shown twice more, hidden once: the box is off the stack, not left
    // behind hidden and blocking every button.
    Action("'Show'");
    Action("'Show'");
    Update();
    // A second Show does not push the box a second time, so a single Hide takes it off.
    EXPECT_EQ(gui->GetModalCount(), 1);
    Action("'Hide'");
    Update();
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(gui->GetModalCount(), 0);
}

TEST_F(DialogueEventsTest, HidePopsWhateverIsOnTop)
{
    GUIManager* gui = GetGUIManager();
    Action("'Show'");
    Update();
    // A second modal pushed above the box checks which modal Hide removes.
    GUISDialogueScreen other;
    gui->PushModal(&other);
    Action("'Hide'");
    Update();
    EXPECT_EQ(gui->GetTopModal(), box);
    EXPECT_TRUE(box->IsVisible());
    EXPECT_FALSE(other.IsVisible());
    // Pops the box itself, which Hide left as the top modal.
    gui->PopModal();
}

TEST_F(DialogueEventsTest, WithoutTheBoxActionsDoNothingAndCompleteDoesNotWait)
{
    GUIManager* gui = GetGUIManager();
    // With the box detached the actions find no box; the stray modal checks that Hide then leaves
    // the modal stack alone.
    gui->DetachObject("DialogueScreen");
    GUIBaseObject stray;
    gui->PushModal(&stray);
    for (const char* setType : {"'Show'", "'Hide'", "'Clear'", "'AddLine', 'x'", "'Dialogue Complete'"})
        Action(setType);
    Queue("SEQ_PushEvent('after', 'Timer', 5)");
    Update();
    // Every action completed, the blocker passed and the timer began.
    ASSERT_EQ(Queue()->GetCount(), 1);
    // All five actions completed in one update, so the walk reached the timer, which counted down
    // once, from 5 to 4.
    EXPECT_EQ(Describe(Last()), "Timer 4");
    EXPECT_EQ(gui->GetModalCount(), 1);
    gui->PopModal();
    // Once detached, the box is deleted by the test itself.
    delete box;
}
