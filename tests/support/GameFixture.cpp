#include "support/GameFixture.h"

#include "core/EngineRecord.h"
#include "core/Gears.h"
#include "core/MainLoop.h"
#include "core/ProcessState.h"
#include "core/Startup.h"
#include "scripting/LuaManager.h"
#include "support/EngineFixture.h"
#include "support/LumpFixtures.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <lua.hpp>
#include <sstream>

namespace
{
// The fixture whose test runs; the engine's hooks are plain functions.
GameFixture* gRunning = nullptr;

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::string Quoted(const std::string& path)
{
    std::string quoted = "'";
    for (char c : path)
    {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}
}

GameFixture::GameFixture()
{
    ClearLoopState(&loop);
    memset(&keyboard, 0, sizeof keyboard);
    memset(&mouse, 0, sizeof mouse);
}

GameFixture::~GameFixture() = default;

void GameFixture::SetUp()
{
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(EnsureAllegroSystem());
    ResetProcessState();
    folder.reset(new TempDir());
    ASSERT_FALSE(folder->Path().empty()) << "no temporary folder";
    folder->Enter();
    errors.reset(new StderrCapture());
    gRunning = this;
    FrameGrabHook = GrabHook;
    SetInputStateReaders(ReadKeyboard, ReadMouse);
}

void GameFixture::TearDown()
{
    Shutdown();
    ResetProcessState();
    gRunning = nullptr;
    if (errors)
    {
        std::string text = errors->Text();
        if (HasFailure()) fprintf(stderr, "Error stream of the game:\n%s", text.c_str());
    }
    errors.reset();
    // Back to the previous working directory; the folder goes with it.
    folder.reset();
}

const std::string& GameFixture::Folder() const
{
    return folder->Path();
}

void GameFixture::Write(const std::string& relative, const std::string& text)
{
    folder->Write(relative, text);
}

bool GameFixture::WritePicture(const std::string& relative, int width, int height,
                               const std::function<FixturePixel(int x, int y)>& pixel)
{
    // Makes the folders as Write does.
    folder->Write(relative, "");
    return WritePng(folder->File(relative), width, height, pixel);
}

bool GameFixture::CopyGameFile(const std::string& relative)
{
    std::string from = std::string(PELLU_SOURCE_DIR "/game/") + relative;
    std::string command;
    if (relative.empty())
    {
        command = "cp -R " + Quoted(from) + ". " + Quoted(Folder());
    }
    else
    {
        folder->Write(relative, "");
        command = "cp " + Quoted(from) + " " + Quoted(folder->File(relative));
    }
    return system(command.c_str()) == 0;
}

bool GameFixture::MakeLumpFile(const std::string& arguments)
{
    std::string output;
    int code = RunVlfMake(arguments, &output);
    if (code != 0) ADD_FAILURE() << "vlfmake " << arguments << " failed:\n" << output;
    return code == 0;
}

bool GameFixture::Boot(const std::vector<std::string>& switches)
{
    std::vector<std::string> words = {"pellu"};
    words.insert(words.end(), switches.begin(), switches.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);
    // Start-up may install its own hooks; the fixture's own are put back
    // after it (start-up sets neither today).
    running = BootEngine(static_cast<int>(words.size()), argv.data());
    EngineRecord* e = GetEngineRecord();
    if (running && e->eventQueue)
    {
        // The window system's events would reach the queue at any moment
        // (other windows on the same X server move the pointer's focus), and
        // a waiting event holds back the frame; the fixture is the only source.
        if (e->display) al_unregister_event_source(e->eventQueue, al_get_display_event_source(e->display));
        al_unregister_event_source(e->eventQueue, al_get_timer_event_source(e->tickTimer));
        al_unregister_event_source(e->eventQueue, al_get_keyboard_event_source());
        al_unregister_event_source(e->eventQueue, al_get_mouse_event_source());
        al_unregister_event_source(e->eventQueue, al_get_joystick_event_source());
        al_flush_event_queue(e->eventQueue);
    }
    FrameGrabHook = GrabHook;
    SetInputStateReaders(ReadKeyboard, ReadMouse);
    // The loop's record as the program sets it before its first iteration.
    ClearLoopState(&loop);
    loop.lastFpsTime = al_get_time();
    return running;
}

void GameFixture::Shutdown()
{
    if (!running) return;
    CleanUp();
    running = false;
}

void GameFixture::Dispatch(ALLEGRO_EVENT event)
{
    EngineRecord* e = GetEngineRecord();
    if (!e->eventQueue)
    {
        ADD_FAILURE() << "no game is running";
        return;
    }
    event.any.timestamp = static_cast<double>(ticks) / e->tickRate;
    HandleLoopEvent(&loop, event);
}

void GameFixture::Tick(int n)
{
    for (int i = 0; i < n; i++)
    {
        EngineRecord* e = GetEngineRecord();
        ALLEGRO_EVENT event;
        memset(&event, 0, sizeof event);
        event.type = ALLEGRO_EVENT_TIMER;
        event.timer.source = e->tickTimer;
        event.timer.count = ++ticks;
        Dispatch(event);
    }
}

bool GameFixture::Frame()
{
    int before = framesDrawn;
    Tick(1);
    return framesDrawn > before;
}

void GameFixture::Press(int keycode)
{
    if (keycode > 0 && keycode < ALLEGRO_KEY_MAX)
        keyboard.__key_down__internal__[keycode / 32] |= 1u << (keycode % 32);
    ALLEGRO_EVENT event;
    memset(&event, 0, sizeof event);
    event.type = ALLEGRO_EVENT_KEY_DOWN;
    event.any.source = al_is_keyboard_installed() ? al_get_keyboard_event_source() : nullptr;
    event.keyboard.display = GetEngineRecord()->display;
    event.keyboard.keycode = keycode;
    Dispatch(event);
}

void GameFixture::Release(int keycode)
{
    if (keycode > 0 && keycode < ALLEGRO_KEY_MAX)
        keyboard.__key_down__internal__[keycode / 32] &= ~(1u << (keycode % 32));
    ALLEGRO_EVENT event;
    memset(&event, 0, sizeof event);
    event.type = ALLEGRO_EVENT_KEY_UP;
    event.any.source = al_is_keyboard_installed() ? al_get_keyboard_event_source() : nullptr;
    event.keyboard.display = GetEngineRecord()->display;
    event.keyboard.keycode = keycode;
    Dispatch(event);
}

void GameFixture::MouseEvent(unsigned type, int x, int y, int button)
{
    ALLEGRO_EVENT event;
    memset(&event, 0, sizeof event);
    event.type = type;
    event.any.source = al_is_mouse_installed() ? al_get_mouse_event_source() : nullptr;
    event.mouse.display = GetEngineRecord()->display;
    event.mouse.x = x;
    event.mouse.y = y;
    event.mouse.dx = x - mouse.x;
    event.mouse.dy = y - mouse.y;
    event.mouse.z = mouse.z;
    event.mouse.button = static_cast<unsigned>(button);
    mouse.x = x;
    mouse.y = y;
    Dispatch(event);
}

void GameFixture::MoveMouse(int x, int y)
{
    MouseEvent(ALLEGRO_EVENT_MOUSE_AXES, x, y, 0);
}

void GameFixture::MouseDown(int x, int y, int button)
{
    if (button >= 1 && button <= 32) mouse.buttons |= 1 << (button - 1);
    MouseEvent(ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, x, y, button);
}

void GameFixture::MouseUp(int x, int y, int button)
{
    if (button >= 1 && button <= 32) mouse.buttons &= ~(1 << (button - 1));
    MouseEvent(ALLEGRO_EVENT_MOUSE_BUTTON_UP, x, y, button);
}

void GameFixture::Click(int x, int y, int button)
{
    MoveMouse(x, y);
    MouseDown(x, y, button);
    MouseUp(x, y, button);
}

void GameFixture::ReadKeyboard(ALLEGRO_KEYBOARD_STATE* state)
{
    if (!gRunning) return;
    *state = gRunning->keyboard;
    state->display = GetEngineRecord()->display;
}

void GameFixture::ReadMouse(ALLEGRO_MOUSE_STATE* state)
{
    if (!gRunning) return;
    *state = gRunning->mouse;
    state->display = GetEngineRecord()->display;
}

void GameFixture::GrabHook()
{
    if (gRunning) gRunning->GrabFrame();
}

void GameFixture::GrabFrame()
{
    EngineRecord* e = GetEngineRecord();
    framesDrawn++;
    if (!e->display) return;
    frameWidth = al_get_display_width(e->display);
    frameHeight = al_get_display_height(e->display);
    frame.assign(static_cast<size_t>(frameWidth) * frameHeight * 4, 0);
    GLint readBuffer = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, frameWidth, frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    glReadBuffer(static_cast<GLenum>(readBuffer));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

FixturePixel GameFixture::PixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= frameWidth || y >= frameHeight || frame.empty()) return FixturePixel{0, 0, 0, 0};
    // GL rows run from the bottom up.
    const unsigned char* p = &frame[(static_cast<size_t>(frameHeight - 1 - y) * frameWidth + x) * 4];
    return FixturePixel{p[0], p[1], p[2], p[3]};
}

std::vector<std::string> GameFixture::ErrorLines() const
{
    return errors ? SplitLines(errors->Peek()) : std::vector<std::string>();
}

std::vector<std::string> GameFixture::NewErrorLines()
{
    std::vector<std::string> all = ErrorLines();
    std::vector<std::string> fresh(all.begin() + static_cast<long>(std::min(linesTaken, all.size())), all.end());
    linesTaken = all.size();
    return fresh;
}

bool GameFixture::RunLua(const std::string& code)
{
    LuaManager* lua = GetLuaManager();
    if (!lua) return false;
    return lua->LoadPassedChunk(code.c_str()) && lua->ExecuteLoadedChunk();
}

std::string GameFixture::LuaGlobal(const char* name) const
{
    LuaManager* lua = GetLuaManager();
    if (!lua) return "<no Lua state>";
    lua_State* state = lua->GetLuaState();
    lua_getglobal(state, name);
    std::string value;
    int type = lua_type(state, -1);
    if (type == LUA_TNIL) value = "nil";
    else if (type == LUA_TSTRING || type == LUA_TNUMBER) value = lua_tostring(state, -1);
    else if (type == LUA_TBOOLEAN) value = lua_toboolean(state, -1) ? "true" : "false";
    else value = std::string("<") + lua_typename(state, type) + ">";
    lua_pop(state, 1);
    return value;
}
