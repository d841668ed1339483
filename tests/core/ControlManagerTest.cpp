/*
 * Tests the control manager by handing it hand-built keyboard, mouse and joystick states instead
 * of real input events. Each tick sets whichever states were given, calls Update, then
 * ResetInputFlags, and the tests read each control's pressed, released and down flags. Further
 * tests cover the fourteen default controls, how binding texts are parsed, the typed-character
 * queue, joystick codes, and profiles that record CM_Rebind calls and replay them from Lua.
 */
#include "core/ControlManager.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "engine/Startup.h"
#include "support/ScriptFixture.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Hand-built input states, as the event handler would copy them.
struct Keys
{
    ALLEGRO_KEYBOARD_STATE state;
    explicit Keys(std::vector<int> down = {})
    {
        // Zeroing leaves every key up. Each listed key sets bit key % 32 of word key / 32; for
        // example, key 35 sets bit 3 of word 1.
        memset(&state, 0, sizeof state);
        for (int key : down) state.__key_down__internal__[key / 32] |= 1u << (key % 32);
    }
};

struct Mouse
{
    ALLEGRO_MOUSE_STATE state;
    explicit Mouse(std::vector<int> buttons = {})
    {
        memset(&state, 0, sizeof state);
        // Buttons are numbered from 1, so button 1 sets bit 0 and button 3 sets bit 2.
        for (int b : buttons) state.buttons |= 1 << (b - 1);
    }
};

struct Flags
{
    bool pressed, released, down;
    bool operator==(const Flags& o) const { return pressed == o.pressed && released == o.released && down == o.down; }
};

Flags Read(ControlManager& cm, const char* name)
{
    return Flags{cm.IsPressed(name), cm.IsReleased(name), cm.IsDown(name)};
}

class ControlManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { cm.AddDefaultControls(); }
    // One tick: the states handed over since the last tick, then the update.
    void Tick(const Keys* keys, const Mouse* mouse = nullptr)
    {
        if (keys) cm.SetKeyboardState(&keys->state);
        if (mouse) cm.SetMouseState(&mouse->state);
        cm.Update();
        // ResetInputFlags runs after Update, yet the tests still read pressed and released
        // afterwards. It clears the last-input codes and HadInput, as TypedCharacters shows.
        cm.ResetInputFlags();
    }
    ControlManager cm;
};
}

TEST_F(ControlManagerTest, OnlyTheFourteenDefaultsExist)
{
    const char* names[] = {"Up",    "Down",      "Left",      "Right",     "Jump",                  "Accept",
                           "Shoot", "Dash",      "Pause",     "ShoulderL", "ShoulderR",             "CloseGame",
                           "ToggleDoubleBuffering", "ToggleFullscreen"};
    // There are exactly fourteen, in this order. A name not in the list, or one in another case
    // such as "jump", reads all flags false and IsUp true.
    ASSERT_EQ(cm.GetControls()->GetCount(), 14);
    for (int i = 0; i < 14; i++) EXPECT_STREQ(cm.GetControls()->GetNameAt(i), names[i]);
    Keys all({ALLEGRO_KEY_Z, ALLEGRO_KEY_X, ALLEGRO_KEY_UP});
    Tick(&all);
    for (const char* other : {"Console", "SpeedUp", "Select", "jump"})
    {
        EXPECT_TRUE(Read(cm, other) == (Flags{false, false, false})) << other;
        EXPECT_TRUE(cm.IsUp(other));
    }
}

TEST_F(ControlManagerTest, HoldAndReleaseOverTicks)
{
    Keys z({ALLEGRO_KEY_Z});
    Keys none;
    struct Step
    {
        const Keys* handed;  // NULL: no key event since the last tick
        Flags jump;
        // heldTicks is -1 while the key is up and 0 on the tick it goes down. It then grows only
        // on ticks where a state with the key still down is handed over; a tick with no state
        // leaves it as it was.
        int heldTicks;
    } steps[] = {
        {nullptr, {false, false, false}, -1},
        {&z, {true, false, true}, 0},
        {nullptr, {false, false, true}, 0},  // no event: the key stays held
        {&z, {false, false, true}, 1},
        {&z, {false, false, true}, 2},
        {&none, {false, true, false}, -1},  // released in the tick after key-up
        {nullptr, {false, false, false}, -1},
    };
    int tick = 0;
    for (const Step& s : steps)
    {
        Tick(s.handed);
        EXPECT_TRUE(Read(cm, "Jump") == s.jump) << "tick " << tick;
        // Jump and Accept share Z.
        EXPECT_TRUE(Read(cm, "Accept") == s.jump) << "tick " << tick;
        EXPECT_EQ(cm.GetControl("Jump")->heldTicks, s.heldTicks) << "tick " << tick;
        tick++;
    }
    // The latch is still set after the released flag has gone.
    EXPECT_TRUE(cm.GetControl("Jump")->releaseLatch);
}

TEST_F(ControlManagerTest, MouseBindingsAndTheStatesAreForgottenEachTick)
{
    ControlRecord* click = NewMouseControlRecord(1, -1);
    cm.AddControl("Click", click);
    Mouse left({1});
    Tick(nullptr, &left);
    EXPECT_TRUE(cm.IsPressed("Click"));
    Mouse none;
    Tick(nullptr, &none);
    EXPECT_TRUE(cm.IsReleased("Click"));
    // With true, the code goes to the second slot: the record made above now has Space in key[1].
    cm.SetBindingCodes("Click", true, ALLEGRO_KEY_SPACE, -1, -1);
    EXPECT_EQ(click->key[1], ALLEGRO_KEY_SPACE);
}

TEST_F(ControlManagerTest, BindingTexts)
{
    struct Case
    {
        const char* text;
        int key, joy;
        const char* message;
    } cases[] = {
        {"KEY_SPACE", ALLEGRO_KEY_SPACE, -1, ""},
        {"KEY_space", ALLEGRO_KEY_SPACE, -1, ""},
        {"KEY_UP_ARROW", ALLEGRO_KEY_UP, -1, ""},
        {"KEY_LEFT_ARROW", ALLEGRO_KEY_LEFT, -1, ""},
        {"KEY_PAD 0", ALLEGRO_KEY_PAD_0, -1, ""},
        {"KEY_PAD_ENTER", ALLEGRO_KEY_PAD_ENTER, -1, ""},
        {"KEY_ENTER", ALLEGRO_KEY_ENTER, -1, ""},
        {"KEY_NOSUCHKEY", -1, -1, ""},
        {"NULL", -1, -1, ""},
        {"MOS1", -1, -1, ""},
        {"JOYBTN0", -1, 0, ""},
        {"JOYBTN12", -1, 12, ""},
        {"JOYBTNx", -1, -1, "Warning, type JOYBTNx is not a valid Joystick type.\n"},
        {"JOYSTK_0_1_N", -1, 102, "Successfully bound JOYSTK_0_1_N to 102\n"},
        {"JOYSTK_0_1_P", -1, 103, "Successfully bound JOYSTK_0_1_P to 103\n"},
        {"JOYSTK_2_0_Q", -1, 120,
         "Warning, type JOYSTK_2_0_Q should be P or N, assuming N for now.\nSuccessfully bound JOYSTK_2_0_Q to 120\n"},
        {"JOYSTK_0_7_P", -1, -1, "Warning, type JOYSTK_0_7_P is not a valid Joystick type.\n"},
        {"JOYSTK", -1, -1, "Warning, type JOYSTK is not a valid Joystick type.\n"},
        {"Z", -1, -1, "Warning, could not resolve control type Z\n"},
    };
    // Each text rebinds Jump's first slot with no second text. The test checks the key and
    // joystick codes, that the mouse slot and second key stay unbound, and the exact stderr
    // output. Stick codes read as 100 + 10 * stick + 2 * axis, plus 1 for P; JOYSTK_2_0_Q gives
    // 100 + 20 + 0 = 120, with Q taken as N.
    for (const Case& c : cases)
    {
        StderrCapture err;
        cm.Rebind("Jump", c.text, nullptr);
        ControlRecord* jump = cm.GetControl("Jump");
        EXPECT_EQ(jump->key[0], c.key) << c.text;
        EXPECT_EQ(jump->joy[0], c.joy) << c.text;
        EXPECT_EQ(jump->mouse[0], -1) << c.text;
        EXPECT_EQ(jump->key[1], -1) << c.text;
        EXPECT_EQ(err.Text(), c.message) << c.text;
    }
    // A rebound control starts idle; an unknown control is ignored silently.
    Keys z({ALLEGRO_KEY_Z});
    // Z is held before the rebind to show that rebinding drops the held state.
    Tick(&z);
    cm.Rebind("Jump", "KEY_SPACE", "JOYBTN0");
    EXPECT_FALSE(cm.IsDown("Jump"));
    EXPECT_EQ(cm.GetControl("Jump")->joy[1], 0);
    StderrCapture err;
    // A null or unknown control name changes nothing and prints nothing.
    cm.Rebind("Nothing", "KEY_Z", "NULL");
    cm.Rebind(nullptr, "KEY_Z", "NULL");
    EXPECT_EQ(err.Text(), "");
}

TEST_F(ControlManagerTest, TypedCharacters)
{
    Keys shift({ALLEGRO_KEY_LSHIFT});
    Keys plain;
    struct Case
    {
        int key;
        const Keys* state;
        unsigned char typed;
    } cases[] = {
        {ALLEGRO_KEY_9, &plain, '9'},        {ALLEGRO_KEY_9, &shift, '('},    {ALLEGRO_KEY_F1, &plain, 0},
        {ALLEGRO_KEY_A, nullptr, 'a'},       {ALLEGRO_KEY_A, &shift, 'A'},    {ALLEGRO_KEY_2, &shift, '@'},
        {ALLEGRO_KEY_ENTER, &plain, 254},    {ALLEGRO_KEY_ESCAPE, &shift, 253}, {ALLEGRO_KEY_SLASH, &shift, '?'},
        {ALLEGRO_KEY_SPACE, &shift, ' '},    {0, &plain, 0},                  {300, &plain, 0},
        {-1, &plain, 0},
    };
    for (const Case& c : cases)
    {
        // States are forgotten before each case so a shift from the previous case cannot carry
        // over; with a null state no keyboard state is set, and A types lowercase.
        cm.ForgetInputStates();
        if (c.state) cm.SetKeyboardState(&c.state->state);
        cm.RegisterInput(c.key, -1, -1);
        EXPECT_TRUE(cm.HadInput());
        // Each press yields at most one character. Enter and Escape come out as 254 and 253, and
        // function keys or out-of-range codes (0, 300, -1) give 0, yet every press still counts as
        // input.
        EXPECT_EQ(cm.PopTypedChar(), c.typed) << c.key;
        EXPECT_EQ(cm.PopTypedChar(), 0);
    }
    cm.RegisterInput(ALLEGRO_KEY_B, -1, -1);
    int key, mouse, joy;
    cm.GetLastInputs(&key, &mouse, &joy);
    EXPECT_EQ(key, ALLEGRO_KEY_B);
    // This sets the last key back to -1 and clears HadInput.
    cm.ResetInputFlags();
    cm.GetLastInputs(&key, &mouse, &joy);
    EXPECT_EQ(key, -1);
    EXPECT_FALSE(cm.HadInput());
    cm.ClearTypedChars();
    EXPECT_EQ(cm.PopTypedChar(), 0);
}

TEST_F(ControlManagerTest, TypedCharactersNobodyReadsKeepOnlyTheNewest)
{
    // 300 presses of a to z in turn: the first 44 fall out, so the queue
    // starts at press 44, an 's' (44 = 26 + 18), and ends at press 299, an
    // 'n' (299 = 11 * 26 + 13).
    Keys plain;
    cm.SetKeyboardState(&plain.state);
    // i % 26 walks A to Z over and over, and nothing pops in between, so only the newest 256
    // characters survive.
    for (int i = 0; i < 300; i++) cm.RegisterInput(ALLEGRO_KEY_A + i % 26, -1, -1);
    std::string typed;
    for (unsigned char c = cm.PopTypedChar(); c != 0; c = cm.PopTypedChar()) typed += static_cast<char>(c);
    ASSERT_EQ(typed.size(), 256u);
    EXPECT_EQ(typed.substr(0, 3), "stu");
    EXPECT_EQ(typed.substr(253), "lmn");
}

TEST(JoystickCode, ButtonsSticksAndAxesAreChecked)
{
    ALLEGRO_JOYSTICK_STATE state;
    memset(&state, 0, sizeof state);
    state.button[3] = 1;
    state.stick[0].axis[1] = 0.5f;
    state.stick[1].axis[0] = -0.31f;
    state.stick[1].axis[2] = 0.9f;
    // Both sticks report two axes, so axis 2 of stick 1 is out of range even though the state
    // holds a value there.
    int axes[2] = {2, 2};
    struct Case
    {
        int code;
        bool down;
    } cases[] = {
        {3, true},   {2, false},  {31, false},  // button 3; button 31 beyond the 4 buttons
        {103, true}, {102, false},              // stick 0 axis 1 positive / negative
        {110, true},                            // stick 1 axis 0 negative
        {115, false},                           // stick 1 axis 2: the stick has only 2 axes
        {121, false},                           // stick 2 does not exist
        {-1, false},                            // no binding
    };
    // After the code come the button count (4), the stick count (2) and the axes per stick.
    for (const Case& c : cases) EXPECT_EQ(JoystickCodeDown(c.code, 4, 2, axes, &state), c.down) << c.code;
}

namespace
{
class ProfileTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        GetEngineRecord()->controlManager = new ControlManager();
        GetControlManager()->AddDefaultControls();
        // The bindings are registered once the manager is on the engine record, where the scripts'
        // CM_Rebind and Profile_ calls reach it.
        RegisterScriptBindings(L());
    }
};
}

TEST_F(ProfileTest, RecordAndReplay)
{
    ControlManager* cm = GetControlManager();
    ASSERT_TRUE(Run("Profile_Begin('Pad')\n"
                    "CM_Rebind('Jump', 'KEY_SPACE', nil)\n"
                    "CM_Rebind('Shoot', 'KEY_S', 'KEY_D')\n"
                    "Profile_End()\n"));
    // Recording binds nothing.
    EXPECT_EQ(cm->GetControl("Jump")->key[0], ALLEGRO_KEY_Z);
    NamedList* pad = static_cast<NamedList*>(cm->GetProfiles()->Find("Pad"));
    ASSERT_NE(pad, nullptr);
    // Two recorded rebinds make six entries, so each call adds three.
    EXPECT_EQ(pad->GetCount(), 6);

    // Activating an unknown profile after Pad leaves Pad's bindings in place, and the nil second
    // text leaves Jump's second key at -1.
    ASSERT_TRUE(Run("Profile_SetActive('Pad') Profile_SetActive('NoSuchProfile')"));
    EXPECT_EQ(cm->GetControl("Jump")->key[0], ALLEGRO_KEY_SPACE);
    EXPECT_EQ(cm->GetControl("Jump")->key[1], -1);
    EXPECT_EQ(cm->GetControl("Shoot")->key[0], ALLEGRO_KEY_S);
    EXPECT_EQ(cm->GetControl("Shoot")->key[1], ALLEGRO_KEY_D);

    // A second profile of the same name is never found.
    ASSERT_TRUE(Run("Profile_Begin('Pad') CM_Rebind('Jump', 'KEY_Q', 'NULL') Profile_End()\n"
                    "Profile_SetActive('Pad')"));
    // Jump still reads Space from the first Pad, not the Q recorded in the second.
    EXPECT_EQ(cm->GetControl("Jump")->key[0], ALLEGRO_KEY_SPACE);

    // Replaying the profile being recorded records it again, and ends.
    ASSERT_TRUE(Run("Profile_Begin('Loop') CM_Rebind('Dash', 'KEY_V', 'NULL')\n"
                    "Profile_SetActive('Loop') Profile_SetActive('Loop') Profile_End()"));
    NamedList* loop = static_cast<NamedList*>(cm->GetProfiles()->Find("Loop"));
    EXPECT_EQ(loop->GetCount(), 12);
    EXPECT_FALSE(cm->IsRecording());
    // Dash is still C, so the V recorded into Loop never reached the live controls.
    EXPECT_EQ(cm->GetControl("Dash")->key[0], ALLEGRO_KEY_C);
}

TEST_F(ProfileTest, ClonedSnapshotIsIndependent)
{
    ControlManager* cm = GetControlManager();
    // The caller owns the returned list and deletes it; rebinding the live Jump leaves the copy at
    // its default Z.
    NamedList* copy = cm->CloneControls();
    ASSERT_EQ(copy->GetCount(), 14);
    cm->Rebind("Jump", "KEY_SPACE", "NULL");
    EXPECT_EQ(static_cast<ControlRecord*>(copy->Find("Jump"))->key[0], ALLEGRO_KEY_Z);
    delete copy;
}
