/*
 * Runs the engine inside this process and feeds it hand-made Allegro events instead of real ones.
 * Boot calls BootEngine with a built argument vector, takes the real sources off the event queue
 * and installs static hooks (frame counter, keyboard and mouse readers) that reach the object
 * through gRunning. Step, Press and Release build events and pass them to Dispatch, which stamps
 * them with game time from the tick count before the loop handler sees them. gRunning is a single
 * pointer that each Boot overwrites, so only one booted BenchGame is served at a time; Shutdown
 * removes the hooks.
 */
#include "BenchGame.h"

#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "engine/MainLoop.h"
#include "engine/Startup.h"
#include "gui/GUIBaseObject.h"
#include "gui/GUIManager.h"
#include "world/MapManager.h"

#include <cstring>

namespace
{
// The booted instance; the static hooks find it here and do nothing while it is null.
BenchGame* gRunning = nullptr;
}

BenchGame::BenchGame()
{
    ClearLoopState(&loop);
    memset(&keyboard, 0, sizeof keyboard);
    memset(&mouse, 0, sizeof mouse);
}

BenchGame::~BenchGame()
{
    Shutdown();
}

bool BenchGame::Boot(const std::vector<std::string>& switches)
{
    // The first entry stands for the program name, as argv[0]; the switches follow it.
    std::vector<std::string> words = {"pellu"};
    words.insert(words.end(), switches.begin(), switches.end());
    std::vector<char*> argv;
    // The pointers point into words, which lives until after BootEngine returns; the vector ends
    // with a null entry, as argv does.
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);
    gRunning = this;
    running = BootEngine(static_cast<int>(words.size()), argv.data());
    EngineRecord* e = GetEngineRecord();
    // A start-up without an event queue also fails here, but running may already be true, so
    // Shutdown still cleans up.
    if (!running || !e->eventQueue) return false;
    // Only this harness makes events: a waiting event would hold back the
    // frame.
    if (e->display) al_unregister_event_source(e->eventQueue, al_get_display_event_source(e->display));
    al_unregister_event_source(e->eventQueue, al_get_timer_event_source(e->tickTimer));
    al_unregister_event_source(e->eventQueue, al_get_keyboard_event_source());
    al_unregister_event_source(e->eventQueue, al_get_mouse_event_source());
    al_unregister_event_source(e->eventQueue, al_get_joystick_event_source());
    // Drops whatever those sources had already queued.
    al_flush_event_queue(e->eventQueue);
    FrameGrabHook = CountFrame;
    SetInputStateReaders(ReadKeyboard, ReadMouse);
    // The loop state is cleared again after start-up, with its FPS clock starting at the current
    // time.
    ClearLoopState(&loop);
    loop.lastFpsTime = al_get_time();
    return true;
}

void BenchGame::Shutdown()
{
    // Does nothing when not booted, so the destructor can call it after an explicit Shutdown.
    if (!running) return;
    CleanUp();
    running = false;
    FrameGrabHook = nullptr;
    SetInputStateReaders(nullptr, nullptr);
    gRunning = nullptr;
}

void BenchGame::Dispatch(ALLEGRO_EVENT event)
{
    EngineRecord* e = GetEngineRecord();
    // Game time from ticks, not the wall clock: 120 ticks at a tick rate of 60 give a timestamp of
    // 2.0 seconds.
    event.any.timestamp = static_cast<double>(ticks) / e->tickRate;
    HandleLoopEvent(&loop, event);
}

void BenchGame::Step()
{
    EngineRecord* e = GetEngineRecord();
    ALLEGRO_EVENT event;
    memset(&event, 0, sizeof event);
    event.type = ALLEGRO_EVENT_TIMER;
    event.timer.source = e->tickTimer;
    // The count starts at 1 on the first Step, and every TickOnly in between raises it too.
    event.timer.count = ++ticks;
    Dispatch(event);
}

void BenchGame::TickOnly()
{
    ++ticks;
    GameGear_Timer(&loop);
}

void BenchGame::Press(int keycode)
{
    // keycode / 32 picks the 32-bit word and keycode % 32 the bit: keycode 84 sets bit 20 of word
    // 2. ReadKeyboard hands this held state to the game.
    keyboard.__key_down__internal__[keycode / 32] |= 1u << (keycode % 32);
    ALLEGRO_EVENT event;
    memset(&event, 0, sizeof event);
    event.type = ALLEGRO_EVENT_KEY_DOWN;
    event.any.source = al_get_keyboard_event_source();
    event.keyboard.display = GetEngineRecord()->display;
    event.keyboard.keycode = keycode;
    Dispatch(event);
}

void BenchGame::Release(int keycode)
{
    keyboard.__key_down__internal__[keycode / 32] &= ~(1u << (keycode % 32));
    ALLEGRO_EVENT event;
    memset(&event, 0, sizeof event);
    event.type = ALLEGRO_EVENT_KEY_UP;
    event.any.source = al_get_keyboard_event_source();
    event.keyboard.display = GetEngineRecord()->display;
    event.keyboard.keycode = keycode;
    Dispatch(event);
}

bool BenchGame::EnterMap(const char* name)
{
    // Hides the level list object, when the GUI has one.
    if (GUIManager* gui = GetGUIManager())
        if (GUIBaseObject* select = gui->FindObject("LevelSelect")) select->Hide();
    GameGear_Install();
    MapManager* map = GetMapManager();
    // After loading, steps tick by tick until the intro ends; frames drawn meanwhile are counted.
    if (!map || !map->LoadMapFile(name)) return false;
    while (map->IsIntroActive()) Step();
    return true;
}

void BenchGame::CountFrame()
{
    if (gRunning) gRunning->frames++;
}

void BenchGame::ReadKeyboard(ALLEGRO_KEYBOARD_STATE* state)
{
    // The copied state gets the engine's current display, not the one stored here.
    if (!gRunning) return;
    *state = gRunning->keyboard;
    state->display = GetEngineRecord()->display;
}

void BenchGame::ReadMouse(ALLEGRO_MOUSE_STATE* state)
{
    if (!gRunning) return;
    *state = gRunning->mouse;
    state->display = GetEngineRecord()->display;
}
