#include "engine/Gears.h"

#include "core/ControlManager.h"
#include "core/DebugPrint.h"
#include "core/ProcessReset.h"
#include "debuglink/SocketManager.h"
#include "engine/EngineRecord.h"
#include "engine/LoopState.h"
#include "graphics/DisplayManager.h"
#include "graphics/Font.h"
#include "graphics/Projection.h"
#include "graphics/Viewport.h"
#include "gui/GUIBaseObject.h"
#include "gui/GUIManager.h"
#include "gui/GUISLevelSelect.h"
#include "world/Camera.h"
#include "world/CameraManager.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"
#include "world/TransitionManager.h"

#include <GL/gl.h>
#include <cstdio>

FrameGrabHookFunc FrameGrabHook = nullptr;

namespace
{
void ReadAllegroKeyboard(ALLEGRO_KEYBOARD_STATE* state)
{
    if (al_is_keyboard_installed()) al_get_keyboard_state(state);
}

void ReadAllegroMouse(ALLEGRO_MOUSE_STATE* state)
{
    if (al_is_mouse_installed()) al_get_mouse_state(state);
}

KeyboardStateReader gReadKeyboard = ReadAllegroKeyboard;
MouseStateReader gReadMouse = ReadAllegroMouse;

// A frame is drawn only when a tick asked for one, no event waits (so late
// ticks all run first) and, where the gear cares, no tick is running.
bool RenderWanted(const LoopState* state, bool testInTick)
{
    EngineRecord* e = GetEngineRecord();
    if (!state->redraw) return false;
    if (e->eventQueue && !al_is_event_queue_empty(e->eventQueue)) return false;
    if (testInTick && e->inTick) return false;
    return true;
}

// How a gear opens its frame: its debug channel and bracket lines, and the
// few steps in which the three gears differ.
struct FrameStyle
{
    const char* channel;
    const char* begin;
    const char* unnecessary;
    const char* complete;
    bool guardInTick;
    bool selectDrawBuffer;
    bool announceMatrices;
    // The level-select gear computes the viewport before applying it; the
    // others apply the one of the previous frame first.
    bool viewportFirst;
    bool clearDepth;
    // The menus keep every frame for a transition to start from; a level
    // keeps those its transition starters ask for.
    bool keepEveryFrame;
};

//                                channel, begin, unnecessary, complete,
//                                guardInTick, selectDrawBuffer, announceMatrices, viewportFirst, clearDepth,
//                                keepEveryFrame
const FrameStyle kGameFrame = {"Debug_GameGearRender", "[GameGear Render Begin]\n",
                               "[GameGear Render Unnecessary]\n", "[GameGear Render Complete]\n",
                               true, true, true, false, true, false};
const FrameStyle kLevelSelectFrame = {"Debug_LevelSelectGearRender", "[LevelSelectGear Render Begin]\n",
                                      "[LevelSelectGear Render Unnecessary]\n",
                                      "[LevelSelectGear Render Complete]\n",
                                      false, false, false, true, false, true};
const FrameStyle kTitleFrame = {"Debug_TitleGearRender", "[TitleGear Render Begin]\n",
                                "[TitleGear Render Unnecessary]\n", "[TitleGear Render Complete]\n",
                                false, false, false, false, true, true};

// Opens the frame's debug level and, when the guard lets it draw, clears the
// request, sets the draw buffer, the projection and the viewport and clears
// the screen. False (with the level closed) when nothing is to be drawn.
bool OpenFrame(const FrameStyle& style, LoopState* state)
{
    DebugPushPrintOption(style.channel, "%s", style.begin);
    if (!RenderWanted(state, style.guardInTick))
    {
        DebugPopPrint("%s", style.unnecessary);
        return false;
    }
    DebugPrint("Clearing\n");
    state->redraw = false;
    if (style.selectDrawBuffer)
    {
        DisplayManager* display = GetDisplayManager();
        if (display) glDrawBuffer(display->IsBackBufferTarget() ? GL_BACK : GL_FRONT);
    }
    if (style.announceMatrices) DebugPrint("Setting GL Matrices.\n");
    if (style.viewportFirst)
    {
        UpdateViewport();
        PushLogicalProjection();
    }
    else
    {
        PushLogicalProjection();
        UpdateViewport();
    }
    if (style.clearDepth) glClearDepth(1.0);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(style.clearDepth ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
    return true;
}

// Keeps a copy of the finished frame for the transition to start from when
// one may, hands it to whoever grabs it, flips, restores the projection,
// counts the frame and closes the level.
void CloseFrame(const FrameStyle& style, LoopState* state)
{
    if (TransitionManager* transitions = GetTransitionManager()) transitions->BeforeFlip(style.keepEveryFrame);
    if (FrameGrabHook) FrameGrabHook();
    if (GetEngineRecord()->display) al_flip_display();
    PopProjection();
    UpdateFPSCounter(state);
    DebugPopPrint("%s", style.complete);
}

void UpdateSockets()
{
    if (SocketManager* sockets = GetSocketManager()) sockets->Update();
}

void UpdateControls()
{
    if (ControlManager* controls = GetControlManager()) controls->Update();
}

void ResetControlInputs()
{
    if (ControlManager* controls = GetControlManager()) controls->ResetInputFlags();
}

void UpdateHotkeys()
{
    if (GUIManager* gui = GetGUIManager()) gui->UpdateHotkeys();
}

void DispatchGUI(int event)
{
    if (GUIManager* gui = GetGUIManager()) gui->Update(event);
}

void UpdateTransition()
{
    if (TransitionManager* transitions = GetTransitionManager()) transitions->Update();
}

// A transition fading out or executing holds the world still and is drawn
// alone.
bool TransitionBlocks()
{
    TransitionManager* transitions = GetTransitionManager();
    return transitions && transitions->IsBlocking();
}

void RenderGUI()
{
    if (GUIManager* gui = GetGUIManager()) gui->Render();
    DebugPrint("Rendered GUI\n");
}

void RenderTransition()
{
    if (TransitionManager* transitions = GetTransitionManager()) transitions->Render();
    DebugPrint("Rendered TransitionManager\n");
}

void RenderGUIFade()
{
    if (GUIManager* gui = GetGUIManager()) gui->RenderFade();
}

// The measured frame rate at (x, y) of the logical screen. The atlas glyphs
// stand upright in a y-up space, hence the negative y scale; the matrix is
// restored by the frame's PopProjection.
void DrawFrameRate(float x, float y, bool blend)
{
    EngineRecord* e = GetEngineRecord();
    if (!e->systemFont) return;
    char text[32];
    snprintf(text, sizeof text, "%04.1f", e->measuredFps);
    if (blend) glEnable(GL_BLEND);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(x, y, 0);
    glScalef(0.25f, -0.25f, 1);
    e->systemFont->DrawText(0, 0, 8, text);
}

// What installing a menu gear undoes of a level: the camera's zones, polygons
// and control script, the map (its clean-up script runs), and every entity
// but the player.
void LeaveLevel()
{
    if (Camera* camera = GetActiveCamera()) camera->Reset();
    if (MapManager* map = GetMapManager()) map->UnloadMap();
    if (EntityManager* entities = GetEntityManager())
    {
        entities->ClearNonPersistent();
        entities->ClearSpecialLists();
    }
}

// The world's step of a game tick; a transition fading out or executing
// holds it still.
void UpdateWorld()
{
    if (TransitionBlocks()) return;
    DebugPrint("Map Manager\n");
    if (MapManager* map = GetMapManager()) map->Update();
    DebugPrint("Entity Manager\n");
    if (EntityManager* entities = GetEntityManager()) entities->Update();
    DebugPrint("Camera Manager\n");
    if (CameraManager* cameras = GetCameraManager()) cameras->Update();
}

// What a game tick leaves to its end, once the whole tick has run: the
// return to the level select that the GUI asked for, and the reload the
// dying player asked for.
void FinishGameTick()
{
    GUIManager* gui = GetGUIManager();
    if (gui && gui->goToLevelSelect)
    {
        gui->goToLevelSelect = false;
        LevelSelectGear_Install();
    }
    MapManager* map = GetMapManager();
    if (map && map->restartRequested) map->RestartLevel();
}

// How a gear runs its tick: its debug channel and bracket lines, and the
// steps in which the three gears differ.
struct TickStyle
{
    const char* channel;
    const char* begin;
    const char* complete;
    // Only the game gear marks the tick as running, which holds its frames.
    bool marksInTick;
    // Between the GUI and the transition.
    void (*updateWorld)();
    bool updatesTransition;
    // After the level closes, before the inputs are forgotten.
    void (*finish)();
};

//                              channel, begin, complete, marksInTick, updateWorld, updatesTransition, finish
const TickStyle kGameTick = {"Debug_GameGear", "[Timer] Begin\n", "[Timer] Complete\n",
                             true, UpdateWorld, true, FinishGameTick};
const TickStyle kLevelSelectTick = {"Debug_LevelSelectGear", "[Timer] Begin\n", "[Timer] Complete\n",
                                    false, nullptr, true, nullptr};
const TickStyle kTitleTick = {"Debug_TitleGear", "[TG Timer] Begin\n", "[TG Timer] Complete\n",
                              false, nullptr, false, nullptr};

void RunTick(const TickStyle& style, LoopState* state)
{
    EngineRecord* e = GetEngineRecord();
    DebugPushPrintOption(style.channel, "%s", style.begin);
    if (style.marksInTick) e->inTick = true;
    UpdateSockets();
    DebugPrint("Controls\n");
    UpdateControls();
    DebugPrint("Hotkeys\n");
    UpdateHotkeys();
    DebugPrint("GUI\n");
    DispatchGUI(GUI_EVENT_TICK);
    if (style.updateWorld) style.updateWorld();
    if (style.updatesTransition)
    {
        DebugPrint("Transition Manager\n");
        UpdateTransition();
    }
    state->redraw = true;
    DebugPopPrint("%s", style.complete);
    if (style.finish) style.finish();
    ResetControlInputs();
    if (style.marksInTick) e->inTick = false;
}
}

void SetInputStateReaders(KeyboardStateReader keyboard, MouseStateReader mouse)
{
    gReadKeyboard = keyboard ? keyboard : ReadAllegroKeyboard;
    gReadMouse = mouse ? mouse : ReadAllegroMouse;
}

namespace
{
const ProcessReset kReset("engine", "frame grab hook and input readers", [] {
    FrameGrabHook = nullptr;
    SetInputStateReaders(nullptr, nullptr);
});
}

void GameGear_HandleEvent(LoopState* state)
{
    EngineRecord* e = GetEngineRecord();
    ControlManager* controls = GetControlManager();
    const ALLEGRO_EVENT& event = e->currentEvent;
    switch (event.type)
    {
    case ALLEGRO_EVENT_TIMER:
        if (e->tickHandler) e->tickHandler(state);
        break;
    case ALLEGRO_EVENT_DISPLAY_CLOSE:
        e->quit = true;
        break;
    case ALLEGRO_EVENT_KEY_DOWN:
    case ALLEGRO_EVENT_KEY_UP:
        gReadKeyboard(&state->keyboardState);
        if (controls)
        {
            // The manager borrows the state until its next update.
            controls->SetKeyboardState(&state->keyboardState);
            if (event.type == ALLEGRO_EVENT_KEY_DOWN) controls->RegisterInput(event.keyboard.keycode, -1, -1);
        }
        break;
    case ALLEGRO_EVENT_MOUSE_AXES:
    case ALLEGRO_EVENT_MOUSE_ENTER_DISPLAY:
        if (controls)
        {
            float x = static_cast<float>(event.mouse.x), y = static_cast<float>(event.mouse.y);
            ScreenToLogical(&x, &y);
            controls->SetMousePosition(x, y, static_cast<float>(event.mouse.z));
        }
        break;
    case ALLEGRO_EVENT_MOUSE_BUTTON_DOWN:
    case ALLEGRO_EVENT_MOUSE_BUTTON_UP:
        gReadMouse(&state->mouseState);
        if (controls)
        {
            controls->SetMouseState(&state->mouseState);
            if (event.type == ALLEGRO_EVENT_MOUSE_BUTTON_DOWN)
                controls->RegisterInput(-1, static_cast<int>(event.mouse.button), -1);
        }
        if (EntityManager* entities = GetEntityManager())
            entities->SetMouseState(event.type == ALLEGRO_EVENT_MOUSE_BUTTON_DOWN ? 0 : 1);
        // A click reaches the GUI at once, between ticks.
        DebugPushPrint(false, "[GUI] Mouse button\n");
        DispatchGUI(event.type == ALLEGRO_EVENT_MOUSE_BUTTON_DOWN ? GUI_EVENT_MOUSE_DOWN : GUI_EVENT_MOUSE_UP);
        DebugPopPrint("[GUI] Mouse button handled\n");
        break;
    case ALLEGRO_EVENT_JOYSTICK_AXIS:
    case ALLEGRO_EVENT_JOYSTICK_BUTTON_DOWN:
    case ALLEGRO_EVENT_JOYSTICK_BUTTON_UP:
        if (controls && e->joystick) controls->RegisterInput(-1, -1, event.joystick.button);
        break;
    default:
        break;
    }
}

void GameGear_Timer(LoopState* state)
{
    RunTick(kGameTick, state);
}

void GameGear_Render(LoopState* state)
{
    if (!OpenFrame(kGameFrame, state)) return;
    if (!TransitionBlocks())
    {
        if (MapManager* map = GetMapManager())
        {
            float x, y;
            map->GetShakeOffset(&x, &y);
            glMatrixMode(GL_MODELVIEW);
            glTranslatef(x, y, 0);
            DebugPrint("Set shake factor.\n");
            map->RenderBackground();
            DebugPrint("Rendered BG Module.\n");
        }
        if (EntityManager* entities = GetEntityManager()) entities->Render();
        DebugPrint("Rendered Entities\n");
        if (MapManager* map = GetMapManager()) map->Render();
        DebugPrint("Rendered Map\n");
        RenderGUI();
    }
    RenderTransition();
    RenderGUIFade();
    CloseFrame(kGameFrame, state);
}

void GameGear_Install()
{
    EngineRecord* e = GetEngineRecord();
    e->eventHandler = GameGear_HandleEvent;
    e->tickHandler = GameGear_Timer;
    e->renderHandler = GameGear_Render;
}

void LevelSelectGear_HandleEvent(LoopState* state)
{
    GameGear_HandleEvent(state);
}

void LevelSelectGear_Timer(LoopState* state)
{
    RunTick(kLevelSelectTick, state);
}

void LevelSelectGear_Render(LoopState* state)
{
    if (!OpenFrame(kLevelSelectFrame, state)) return;
    if (!TransitionBlocks()) RenderGUI();
    RenderTransition();
    // Drawn where the title gear draws it, inside the logical screen.
    DrawFrameRate(static_cast<float>(GetEngineRecord()->logicalWidth - 40), 10, true);
    CloseFrame(kLevelSelectFrame, state);
}

void LevelSelectGear_Install()
{
    EngineRecord* e = GetEngineRecord();
    e->eventHandler = LevelSelectGear_HandleEvent;
    e->tickHandler = LevelSelectGear_Timer;
    e->renderHandler = LevelSelectGear_Render;
    LeaveLevel();
    // The level select opens on its first splash page with the title music;
    // the HUD goes.
    if (GUISLevelSelect* select = GetLevelSelect()) select->Open();
    if (GUIManager* gui = GetGUIManager())
    {
        if (GUIBaseObject* select = gui->FindObject("LevelSelect")) select->Show();
        if (GUIBaseObject* meter = gui->FindObject("FlightMeter")) meter->Hide();
    }
}

bool IsLevelSelectGearRunning()
{
    return GetEngineRecord()->tickHandler == LevelSelectGear_Timer;
}

void TitleGear_HandleEvent(LoopState* state)
{
    GameGear_HandleEvent(state);
}

void TitleGear_Timer(LoopState* state)
{
    RunTick(kTitleTick, state);
}

void TitleGear_Render(LoopState* state)
{
    if (!OpenFrame(kTitleFrame, state)) return;
    if (!TransitionBlocks()) RenderGUI();
    RenderTransition();
    RenderGUIFade();
    DrawFrameRate(static_cast<float>(GetEngineRecord()->logicalWidth - 40), 10, false);
    CloseFrame(kTitleFrame, state);
}

bool IsGameGearRunning()
{
    return GetEngineRecord()->tickHandler == GameGear_Timer;
}

void TitleGear_Install()
{
    EngineRecord* e = GetEngineRecord();
    e->eventHandler = TitleGear_HandleEvent;
    e->tickHandler = TitleGear_Timer;
    e->renderHandler = TitleGear_Render;
    LeaveLevel();
}

void UpdateFPSCounter(LoopState* state)
{
    UpdateFPSCounterAt(state, al_get_time());
}

void UpdateFPSCounterAt(LoopState* state, double now)
{
    EngineRecord* e = GetEngineRecord();
    state->now = now;
    double elapsed = state->now - state->lastFpsTime;
    if (elapsed >= 1.0)
    {
        e->measuredFps = static_cast<float>(state->frames / elapsed);
        if (e->logFps) fprintf(stderr, "FPS: %f\n", e->measuredFps);
        state->frames = 0;
        state->lastFpsTime = state->now;
    }
    state->frames++;
}
