/*
 * Tests the main loop's gears: which steps a tick runs, when a render handler may draw, how loop
 * events reach the controls, how the frame rate is measured and how handlers are installed or fall
 * back. GearTest sits on a display with a real event queue fed only by its own user event source,
 * so the loop and the render guard see exactly what a test queues. Most of its tests call the loop
 * pieces directly on a LoopState. GameGearTest boots the whole game and steps it with Tick, Frame
 * and input helpers, so its checks cover boot, ticks and drawn frames together.
 */
#include "audio/RecordingAudioDevice.h"
#include "core/ControlManager.h"
#include "core/OptionsManager.h"
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "engine/LoopState.h"
#include "engine/MainLoop.h"
#include "graphics/Font.h"
#include "graphics/Viewport.h"
#include "platform/AudioDevice.h"
#include "support/EngineFixture.h"
#include "support/GameFixture.h"
#include "support/StderrCapture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Every field other than the type is zeroed, so handlers read no leftover key codes, coordinates
// or buttons.
ALLEGRO_EVENT MakeEvent(unsigned type)
{
    ALLEGRO_EVENT event = {};
    event.type = type;
    return event;
}

// Gear tests own a real event queue fed from a user event source, so the
// render guard sees exactly the events a test queues.
class GearTest : public DisplayTest
{
protected:
    // Tests skipped for want of a display return before a queue exists. The queue is created
    // before the source is registered with it, and the loop state starts cleared.
    void SetUp() override
    {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        EngineRecord* e = GetEngineRecord();
        e->eventQueue = al_create_event_queue();
        al_init_user_event_source(&source);
        al_register_event_source(e->eventQueue, &source);
        ClearLoopState(&state);
    }

    // A skipped setup left no queue, so the source is only unregistered and destroyed when there
    // is one. It is unregistered before it is destroyed.
    void TearDown() override
    {
        if (GetEngineRecord()->eventQueue)
        {
            al_unregister_event_source(GetEngineRecord()->eventQueue, &source);
            al_destroy_user_event_source(&source);
        }
        DisplayTest::TearDown();
    }

    // Events go through the user source into the engine's queue. That is how the loop and the
    // render guard find an event waiting.
    void Queue(unsigned type)
    {
        ALLEGRO_EVENT event = MakeEvent(type);
        al_emit_user_event(&source, &event, nullptr);
    }

    // Defines the named channel as a bool option bound to channelOn, which is true. This turns on
    // the step lines a debug channel prints to stderr.
    void EnableChannel(const char* channel)
    {
        GetOptionsManager()->Define(channel, &channelOn, TV_BOOL);
    }

    ALLEGRO_EVENT_SOURCE source;
    LoopState state;
    bool channelOn = true;
};
}

// A level-select tick runs only controls, hotkeys, GUI and the transition manager. The game tick
// checked below adds the map, entity and camera managers between GUI and transition.
TEST_F(GearTest, MenuTickHasNoWorldSteps)
{
    LevelSelectGear_Install();
    EnableChannel("Debug_LevelSelectGear");
    StderrCapture capture;
    // Handed straight to the loop, not queued, so only this one tick runs.
    HandleLoopEvent(&state, MakeEvent(ALLEGRO_EVENT_TIMER));
    EXPECT_EQ(capture.Text(), "[Timer] Begin\n Controls\n Hotkeys\n GUI\n Transition Manager\n[Timer] Complete\n");
}

// Two queued ticks end up as one frame. The first iteration sees the second tick still waiting, so
// it leaves redraw set without drawing. The second iteration finds the queue empty, draws once and
// clears redraw.
TEST_F(GearTest, LateTicksAllRunBeforeTheNextFrame)
{
    Queue(ALLEGRO_EVENT_TIMER);
    Queue(ALLEGRO_EVENT_TIMER);
    RunLoopIteration(&state);
    EXPECT_EQ(state.frames, 0) << "a tick with another event waiting must not draw";
    EXPECT_TRUE(state.redraw);
    RunLoopIteration(&state);
    EXPECT_EQ(state.frames, 1);
    EXPECT_FALSE(state.redraw);
}

// The game gear draws only when redraw is set, no tick is running and no event is waiting. The
// level-select and title gears ignore inTick but still give way to a waiting event.
TEST_F(GearTest, RenderGuard)
{
    struct Case
    {
        const char* what;
        bool redraw;
        bool inTick;
        bool eventWaiting;
        GearHandler render;
        bool draws;
    } cases[] = {
        {"game frame", true, false, false, GameGear_Render, true},
        {"no tick asked", false, false, false, GameGear_Render, false},
        {"event waiting", true, false, true, GameGear_Render, false},
        {"inside a tick", true, true, false, GameGear_Render, false},
        {"menu ignores inTick", true, true, false, LevelSelectGear_Render, true},
        {"menu with event waiting", true, false, true, LevelSelectGear_Render, false},
        {"title ignores inTick", true, true, false, TitleGear_Render, true},
    };
    for (const Case& c : cases)
    {
        ClearLoopState(&state);
        state.redraw = c.redraw;
        GetEngineRecord()->inTick = c.inTick;
        if (c.eventWaiting) Queue(ALLEGRO_EVENT_KEY_CHAR);
        c.render(&state);
        EXPECT_EQ(state.frames, c.draws ? 1 : 0) << c.what;
        // Redraw is cleared exactly when a frame was drawn, and left as it was otherwise.
        EXPECT_EQ(state.redraw, c.redraw && !c.draws) << c.what;
        // Removes the waiting key event so it does not count as waiting in the next case.
        al_flush_event_queue(GetEngineRecord()->eventQueue);
    }
    // inTick lives on the shared engine record, so it is put back for the tests that follow.
    GetEngineRecord()->inTick = false;
}

// With redraw set, the iteration that handles the close event still renders once the queue is
// empty; only then does the loop stop.
TEST_F(GearTest, CloseEventEndsTheLoopAfterItsIteration)
{
    Queue(ALLEGRO_EVENT_DISPLAY_CLOSE);
    state.redraw = true;
    RunMainLoop(&state);
    EXPECT_TRUE(GetEngineRecord()->quit);
    EXPECT_EQ(state.frames, 1) << "the closing iteration still renders";
}

TEST_F(GearTest, InstallingGearsAndNullHandlersFallBack)
{
    EngineRecord* e = GetEngineRecord();
    LevelSelectGear_Install();
    EXPECT_EQ(e->tickHandler, LevelSelectGear_Timer);
    TitleGear_Install();
    EXPECT_EQ(e->renderHandler, TitleGear_Render);
    // With both handlers null, the next loop event installs the game gear's event and render
    // handlers in their place.
    e->eventHandler = nullptr;
    e->renderHandler = nullptr;
    HandleLoopEvent(&state, MakeEvent(ALLEGRO_EVENT_KEY_CHAR));
    EXPECT_EQ(e->eventHandler, GameGear_HandleEvent);
    EXPECT_EQ(e->renderHandler, GameGear_Render);
    GameGear_Install();
    EXPECT_EQ(e->tickHandler, GameGear_Timer);
}

// Each case starts 100 seconds in and calls at 100 plus the elapsed time. Below one second the
// frame count only rises by one. From one second on, the rate is frames divided by elapsed time,
// for example 121 / 2 = 60.5. It is logged, the count restarts at 1 and lastFpsTime moves to the
// call time. The current time is stored in every case.
TEST_F(GearTest, FrameRateIsMeasuredOnceASecondHasPassed)
{
    struct Case
    {
        double elapsed;
        int frames;
        const char* logged;  // nullptr: no measurement
        float fps;
        int framesAfter;
    } cases[] = {
        {0.0, 30, nullptr, 0.0f, 31},
        {0.999, 59, nullptr, 0.0f, 60},
        {1.0, 45, "FPS: 45.000000\n", 45.0f, 1},
        {2.0, 121, "FPS: 60.500000\n", 60.5f, 1},
    };
    EngineRecord* e = GetEngineRecord();
    // With logFps off, a measurement would print nothing.
    e->logFps = true;
    for (const Case& c : cases)
    {
        e->measuredFps = 0.0f;
        state.lastFpsTime = 100.0;
        state.frames = c.frames;
        StderrCapture capture;
        UpdateFPSCounterAt(&state, 100.0 + c.elapsed);
        EXPECT_EQ(capture.Text(), c.logged ? c.logged : "") << c.elapsed;
        EXPECT_EQ(e->measuredFps, c.fps) << c.elapsed;
        EXPECT_EQ(state.frames, c.framesAfter) << c.elapsed;
        EXPECT_EQ(state.now, 100.0 + c.elapsed);
        EXPECT_EQ(state.lastFpsTime, c.logged ? 100.0 + c.elapsed : 100.0) << c.elapsed;
    }
}

// The viewport is the 800 by 600 window, so a mouse at (400, 300) lands on logical (120, 90) of
// the 240 by 180 screen: 400 * 240 / 800 and 300 * 180 / 600. The wheel value 3 passes through
// unchanged.
TEST_F(GearTest, InputEventsReachTheControlsAndTicksResetThem)
{
    EngineRecord* e = GetEngineRecord();
    e->controlManager = new ControlManager();
    e->controlManager->AddDefaultControls();
    // A zeroed keyboard state means no key reads as held apart from the events sent here.
    memset(&state.keyboardState, 0, sizeof state.keyboardState);
    GetViewport() = Viewport{0, 0, 800, 600};

    ALLEGRO_EVENT key = MakeEvent(ALLEGRO_EVENT_KEY_DOWN);
    key.keyboard.keycode = ALLEGRO_KEY_9;
    HandleLoopEvent(&state, key);
    ALLEGRO_EVENT move = MakeEvent(ALLEGRO_EVENT_MOUSE_AXES);
    move.mouse.x = 400;
    move.mouse.y = 300;
    move.mouse.z = 3;
    HandleLoopEvent(&state, move);

    ControlManager* cm = GetControlManager();
    EXPECT_TRUE(cm->HadInput());
    int x, y, z;
    cm->GetMousePosition(&x, &y, &z);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 90);
    EXPECT_EQ(z, 3);
    // The KEY_DOWN for the 9 key alone queues the typed character '9'.
    EXPECT_EQ(cm->PopTypedChar(), '9');

    // Joystick events count only while a joystick was found.
    ALLEGRO_EVENT stick = MakeEvent(ALLEGRO_EVENT_JOYSTICK_BUTTON_DOWN);
    stick.joystick.button = 2;
    // A tick clears the input flag, so the joystick check that follows starts from no input.
    HandleLoopEvent(&state, MakeEvent(ALLEGRO_EVENT_TIMER));
    EXPECT_FALSE(cm->HadInput());
    HandleLoopEvent(&state, stick);
    EXPECT_FALSE(cm->HadInput());
}

TEST_F(GearTest, FrameRateTextKeepsTheStacksBalanced)
{
    // FreeType has to be started before a TrueType font can load.
    BootFreeType();
    Font font;
    {
        // Only swallows what the font load prints to stderr.
        StderrCapture quiet;
        font.LoadTrueType(PELLU_SOURCE_DIR "/game/Data/ZizurOvoro.ttf", 0, 0);
    }
    ASSERT_TRUE(font.IsLoaded());
    EngineRecord* e = GetEngineRecord();
    e->systemFont = &font;
    // A non-zero rate gives the renderers text to draw.
    e->measuredFps = 59.9f;
    GLint model = 0, attributes = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &model);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attributes);
    // Both gears draw the frame-rate text. After each one, the modelview and attribute stack
    // depths must match what they were before, so every push was popped.
    for (GearHandler render : {LevelSelectGear_Render, TitleGear_Render})
    {
        state.redraw = true;
        render(&state);
        EXPECT_FALSE(state.redraw);
        GLint after = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
        EXPECT_EQ(after, model);
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &after);
        EXPECT_EQ(after, attributes);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The font is a local that dies with the test, so the engine must not keep pointing at it.
    e->systemFont = nullptr;
}

namespace
{
// The whole game, its gear stepped by hand.
class GameGearTest : public GameFixture
{
protected:
    // Records the calls the audio manager makes. Take hands back what was recorded and lets the
    // test compare only the calls since the last Take.
    RecordingAudioDevice device;
};
}

TEST_F(GameGearTest, GameTickRunsItsStepsInOrder)
{
    // Defines the game gear's debug channel so its tick prints each step.
    Write("Configuration.lua", "OM_DefineOption('Debug_GameGear', 'B', true)\n");
    // Set before Boot so the game's audio goes to the recording device.
    SetAudioDevice(&device);
    ASSERT_TRUE(Boot());
    GameGear_Install();
    ControlManager* controls = GetControlManager();
    // The press marks input at once, but Jump only reads as down after a tick evaluates the
    // controls.
    Press(ALLEGRO_KEY_Z);
    ASSERT_TRUE(controls->HadInput());
    ASSERT_FALSE(controls->IsDown("Jump"));
    // Discards the boot's error lines and the device calls made so far, so the checks see only
    // this tick.
    NewErrorLines();
    device.Take();
    int frames = FramesDrawn();

    Tick();
    // The frame after the tick draws the player, whose animations no script
    // gave it.
    EXPECT_EQ(NewErrorLines(), std::vector<std::string>({"[Timer] Begin", " Controls", " Hotkeys", " GUI",
                                                         " Map Manager", " Entity Manager", " Camera Manager",
                                                         " Transition Manager", "[Timer] Complete",
                                                         "Player: Error resolving animation 0!"}));
    // The controls were updated from the held key...
    EXPECT_TRUE(controls->IsPressed("Jump"));
    // The single held Z key also holds Accept.
    EXPECT_TRUE(controls->IsDown("Accept"));
    // ...the tick asked for a frame, which followed it...
    EXPECT_EQ(FramesDrawn(), frames + 1);
    // ...the audio slides moved on once...
    EXPECT_EQ(device.Take(), std::vector<std::string>({"Update"}));
    // ...and the tick's inputs were forgotten at its end.
    EXPECT_FALSE(controls->HadInput());
    int key = 0, button = 0, joystick = 0;
    controls->GetLastInputs(&key, &button, &joystick);
    // -1 means no key is left recorded as the last input.
    EXPECT_EQ(key, -1);
    EXPECT_FALSE(GetEngineRecord()->inTick);
}

// After the press, Jump is down over three ticks but reads as pressed only on its first one. A
// release sets no input flag and types no character. Jump reads as released on the next tick only,
// and no longer on the tick after.
TEST_F(GameGearTest, AKeyReleaseRegistersNoInputAndIsSeenInTheNextTick)
{
    ASSERT_TRUE(Boot());
    ControlManager* controls = GetControlManager();
    Press(ALLEGRO_KEY_Z);
    EXPECT_EQ(controls->PopTypedChar(), 'z');
    Tick(3);
    EXPECT_TRUE(controls->IsDown("Jump"));
    EXPECT_FALSE(controls->IsPressed("Jump"));
    EXPECT_EQ(controls->GetControl("Jump")->heldTicks, 0) << "no key event since the press: not evaluated";

    Release(ALLEGRO_KEY_Z);
    EXPECT_FALSE(controls->HadInput());
    EXPECT_EQ(controls->PopTypedChar(), 0);
    EXPECT_TRUE(controls->IsDown("Jump")) << "the release is seen by the next tick";
    Tick();
    EXPECT_TRUE(controls->IsReleased("Jump"));
    EXPECT_FALSE(controls->IsDown("Jump"));
    Tick();
    EXPECT_FALSE(controls->IsReleased("Jump"));
}

TEST_F(GameGearTest, TheLevelSelectFrameShowsTheFrameRateAloneInTheTopRight)
{
    // Copying the game's font lets boot set up the system font that draws the frame rate.
    ASSERT_TRUE(CopyGameFile("Data/ZizurOvoro.ttf"));
    ASSERT_TRUE(Boot());
    ASSERT_NE(GetEngineRecord()->systemFont, nullptr);
    ASSERT_TRUE(Frame());
    ASSERT_EQ(FrameWidth(), 800);
    ASSERT_EQ(FrameHeight(), 600);

    // The 240 by 180 logical screen fills the 800 by 600 window, 10/3 window
    // pixels to a logical one. The text "00.0" (no second has passed) is
    // centred on logical (200, 10), window (667, 33), at a quarter of the
    // font's 60 pixels: every lit pixel lies within 100 window pixels of it
    // across and above the line, 17 below; the rest of the screen is cleared.
    int lit = 0, stray = 0;
    // Counts non-black pixels inside the box around the text and anywhere else. The box runs
    // across 667 - 100 = 567 to 667 + 100 = 767 and down to 33 + 17 = 50.
    for (int y = 0; y < FrameHeight(); y++)
    {
        for (int x = 0; x < FrameWidth(); x++)
        {
            FixturePixel p = PixelAt(x, y);
            if (p.r + p.g + p.b == 0) continue;
            bool nearText = x >= 567 && x <= 767 && y <= 50;
            (nearText ? lit : stray)++;
        }
    }
    // The text must light more than 100 pixels, and nothing outside the box may be lit.
    EXPECT_GT(lit, 100);
    EXPECT_EQ(stray, 0);
}

// Clicking window (400, 300) with button 2 gives logical (120, 90), the same scale as the input
// test. It records button 2 with no key, and sets the input flag until the next tick clears it.
TEST_F(GameGearTest, AClickReachesTheControlsBeforeTheNextTick)
{
    ASSERT_TRUE(Boot());
    // The first frame places the logical screen in the 800 by 600 window.
    ASSERT_TRUE(Frame());
    ControlManager* controls = GetControlManager();
    Click(400, 300, 2);
    int x = 0, y = 0, z = 0;
    controls->GetMousePosition(&x, &y, &z);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 90);
    int key = 0, button = 0, joystick = 0;
    controls->GetLastInputs(&key, &button, &joystick);
    EXPECT_EQ(key, -1);
    EXPECT_EQ(button, 2);
    EXPECT_TRUE(controls->HadInput());
    Tick();
    EXPECT_FALSE(controls->HadInput());
}
