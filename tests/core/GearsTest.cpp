/*
 * Tests the main-loop gears. Each gear installs its own tick, event and render handlers on the
 * engine record, and HandleLoopEvent dispatches events to whichever handlers are current. A timer
 * event runs the gear's ordered steps, bracketed by debug channel output. A render guard decides
 * from redraw, inTick and the event queue whether a frame is drawn and counted. The fixture feeds
 * a real Allegro event queue from a user event source, so the guard sees only what a test queues.
 */
#include "core/ControlManager.h"
#include "core/EngineRecord.h"
#include "core/Gears.h"
#include "core/LoopState.h"
#include "core/MainLoop.h"
#include "core/OptionsManager.h"
#include "graphics/Font.h"
#include "support/EngineFixture.h"
#include "support/StderrCapture.h"
#include "graphics/Viewport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// The event is zero-initialised, so every field but the type is zero unless the caller sets it.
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
    // When the display fixture skips the test, no queue or source is created, so TearDown must
    // check for them. ClearLoopState gives each test fresh frame and redraw counters.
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

    void TearDown() override
    {
        // The source is unregistered before it is destroyed, and only when SetUp got far enough to
        // register it.
        if (GetEngineRecord()->eventQueue)
        {
            al_unregister_event_source(GetEngineRecord()->eventQueue, &source);
            al_destroy_user_event_source(&source);
        }
        DisplayTest::TearDown();
    }

    void Queue(unsigned type)
    {
        ALLEGRO_EVENT event = MakeEvent(type);
        // The event carries no allocated data, so no destructor callback is passed.
        al_emit_user_event(&source, &event, nullptr);
    }

    void EnableChannel(const char* channel)
    {
        // channelOn is a fixture member, so the option's pointer stays valid for the whole test.
        GetOptionsManager()->Define(channel, &channelOn, TV_BOOL);
    }

    ALLEGRO_EVENT_SOURCE source;
    LoopState state;
    bool channelOn = true;
};
}

// The default game gear's tick prints each step one space deep, inside the enabled Debug_GameGear
// level.
TEST_F(GearTest, GameTickRunsItsStepsInOrder)
{
    EnableChannel("Debug_GameGear");
    StderrCapture capture;
    HandleLoopEvent(&state, MakeEvent(ALLEGRO_EVENT_TIMER));
    EXPECT_EQ(capture.Text(), "[Timer] Begin\n"
                              " Controls\n"
                              " Hotkeys\n"
                              " GUI\n"
                              " Map Manager\n"
                              " Entity Manager\n"
                              " Camera Manager\n"
                              " Transition Manager\n"
                              "[Timer] Complete\n");
    // inTick must be cleared once the tick ends, or the game render guard would refuse to draw.
    EXPECT_FALSE(GetEngineRecord()->inTick);
}

// The level select tick keeps the input, GUI and transition steps but skips the map, entity and
// camera managers.
TEST_F(GearTest, MenuTickHasNoWorldSteps)
{
    LevelSelectGear_Install();
    EnableChannel("Debug_LevelSelectGear");
    StderrCapture capture;
    HandleLoopEvent(&state, MakeEvent(ALLEGRO_EVENT_TIMER));
    EXPECT_EQ(capture.Text(), "[Timer] Begin\n Controls\n Hotkeys\n GUI\n Transition Manager\n[Timer] Complete\n");
}

// The first iteration handles a tick while the second timer event is still queued, so it leaves
// redraw set and draws nothing. The second iteration finds the queue empty, draws once and clears
// redraw.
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

// The game render draws only when redraw is set, no tick is running and no event is waiting. The
// menu and title renders skip the inTick check but still yield to a waiting event.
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
        // A drawn frame bumps frames and clears redraw. A skipped frame leaves redraw as it was,
        // which is what the next check expects.
        c.render(&state);
        EXPECT_EQ(state.frames, c.draws ? 1 : 0) << c.what;
        EXPECT_EQ(state.redraw, c.redraw && !c.draws) << c.what;
        // Flushing keeps a key event queued for one case from blocking the next.
        al_flush_event_queue(GetEngineRecord()->eventQueue);
    }
    // inTick is reset so later tests start outside a tick.
    GetEngineRecord()->inTick = false;
}

// The close event sets quit, but the loop still finishes its current iteration, including the
// pending render.
TEST_F(GearTest, CloseEventEndsTheLoopAfterItsIteration)
{
    Queue(ALLEGRO_EVENT_DISPLAY_CLOSE);
    state.redraw = true;
    RunMainLoop(&state);
    EXPECT_TRUE(GetEngineRecord()->quit);
    EXPECT_EQ(state.frames, 1) << "the closing iteration still renders";
}

// Installing a gear replaces the record's handlers. Handlers cleared to null are refilled with the
// game gear's on the next dispatched event.
TEST_F(GearTest, InstallingGearsAndNullHandlersFallBack)
{
    EngineRecord* e = GetEngineRecord();
    LevelSelectGear_Install();
    EXPECT_EQ(e->tickHandler, LevelSelectGear_Timer);
    TitleGear_Install();
    EXPECT_EQ(e->renderHandler, TitleGear_Render);
    e->eventHandler = nullptr;
    e->renderHandler = nullptr;
    HandleLoopEvent(&state, MakeEvent(ALLEGRO_EVENT_KEY_CHAR));
    EXPECT_EQ(e->eventHandler, GameGear_HandleEvent);
    EXPECT_EQ(e->renderHandler, GameGear_Render);
    GameGear_Install();
    EXPECT_EQ(e->tickHandler, GameGear_Timer);
}

// Under a second since the last report, the counter only adds a frame (30 becomes 31). Once more
// than a second has passed, it logs one "FPS:" line, stores the measured rate and restarts the
// count at 1. Here 120 frames over about two seconds give a rate near 60.
TEST_F(GearTest, FrameRateIsLoggedOncePerSecond)
{
    GetEngineRecord()->logFps = true;
    StderrCapture capture;
    state.lastFpsTime = al_get_time();
    state.frames = 30;
    UpdateFPSCounter(&state);
    EXPECT_EQ(state.frames, 31);
    state.lastFpsTime = al_get_time() - 2.0;
    state.frames = 120;
    UpdateFPSCounter(&state);
    EXPECT_EQ(state.frames, 1);
    std::string text = capture.Text();
    // rfind with position 0 checks that the text begins with the report, and find from position 1
    // checks that no second report follows.
    EXPECT_EQ(text.rfind("FPS: ", 0), 0u) << text;
    EXPECT_NEAR(GetEngineRecord()->measuredFps, 60.0f, 1.0f);
    EXPECT_EQ(text.find("FPS: ", 1), std::string::npos);
}

TEST_F(GearTest, InputEventsReachTheControlsAndTicksResetThem)
{
    EngineRecord* e = GetEngineRecord();
    e->controlManager = new ControlManager();
    e->controlManager->AddDefaultControls();
    // A zeroed keyboard state means no key counts as held from an earlier test.
    memset(&state.keyboardState, 0, sizeof state.keyboardState);
    // With an 800 by 600 viewport, the test expects mouse position 400, 300 to be reported as 120,
    // 90, while the wheel value 3 passes through unchanged.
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
    // The key-down for ALLEGRO_KEY_9 is expected to queue the typed character '9'.
    EXPECT_EQ(cm->PopTypedChar(), '9');

    // Joystick events count only while a joystick was found.
    ALLEGRO_EVENT stick = MakeEvent(ALLEGRO_EVENT_JOYSTICK_BUTTON_DOWN);
    stick.joystick.button = 2;
    // A timer tick clears the input flag, so the following check shows whether the joystick event
    // alone raised it again.
    HandleLoopEvent(&state, MakeEvent(ALLEGRO_EVENT_TIMER));
    EXPECT_FALSE(cm->HadInput());
    HandleLoopEvent(&state, stick);
    EXPECT_FALSE(cm->HadInput());
}

// The menu and title renders draw the frame-rate text with a loaded font. Each must leave the GL
// modelview and attribute stack depths as it found them and raise no GL error.
TEST_F(GearTest, FrameRateTextKeepsTheStacksBalanced)
{
    BootFreeType();
    Font font;
    {
        // The capture only silences output from font loading and ends with this block.
        StderrCapture quiet;
        font.LoadTrueType(PELLU_SOURCE_DIR "/game/Data/ZizurOvoro.ttf", 0, 0);
    }
    ASSERT_TRUE(font.IsLoaded());
    EngineRecord* e = GetEngineRecord();
    e->systemFont = &font;
    e->measuredFps = 59.9f;
    GLint model = 0, attributes = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &model);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attributes);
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
    // The font is a local, so the record's pointer is cleared before the font goes out of scope.
    e->systemFont = nullptr;
}
