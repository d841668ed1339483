/*
 * Runs the whole engine from a test with the fixture as its only source of input and time. SetUp
 * makes a temporary folder, captures stderr and points the engine's frame-grab hook and input
 * readers at this fixture through gRunning. A test then writes or copies game files there and
 * calls Boot; after that, Tick, Press and the mouse calls hand events straight to the loop's
 * handler, stamped with the fixture's own tick count. Each drawn frame is counted and read back
 * from the back buffer, so a test can check pixels in 240x180 logical coordinates, the captured
 * error lines and Lua globals. TearDown shuts the engine down, resets the process and leaves the
 * folder.
 */
#include "support/GameFixture.h"

#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "engine/MainLoop.h"
#include "engine/ProcessState.h"
#include "engine/Startup.h"
#include "graphics/Viewport.h"
#include "scripting/LuaManager.h"
#include "support/EngineFixture.h"
#include "support/LumpFixtures.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <lua.hpp>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The fixture whose test runs; the engine's hooks are plain functions.
GameFixture* gRunning = nullptr;

// getline drops each newline, so text ending in a newline gives no empty last line, and empty text
// gives no lines.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Wraps text in single quotes for the shell, and closes, escapes and reopens the quote around each
// quote inside it: it's becomes 'it'\''s'.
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

// Runs a shell command; its exit code (-1 when it could not run) and, in
// output, what it printed on both streams.
int RunCommand(const std::string& command, std::string* output)
{
    // 2>&1 folds the error stream into the same pipe, in the order the command wrote it.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    char block[4096];
    size_t got;
    while ((got = fread(block, 1, sizeof block, pipe)) > 0) text.append(block, got);
    int status = pclose(pipe);
    if (output) *output = text;
    // A command killed by a signal has no exit code and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool CopyFile(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    // The destination's folders must already exist; UseRealGame makes them before it calls this.
    std::ofstream out(to, std::ios::binary);
    // Streaming an empty file in counts as a failure.
    if (in.peek() != std::ifstream::traits_type::eof()) out << in.rdbuf();
    // Only the output stream's state is reported.
    return static_cast<bool>(out);
}
}

GameFixture::GameFixture()
{
    // Zeroed key and mouse state is what the input readers hand the game until Press or the mouse
    // calls change it.
    ClearLoopState(&loop);
    memset(&keyboard, 0, sizeof keyboard);
    memset(&mouse, 0, sizeof mouse);
}

GameFixture::~GameFixture() = default;

void GameFixture::SetUp()
{
    // The test is skipped before anything of Allegro or the process is touched.
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(EnsureAllegroSystem());
    ResetProcessState();
    folder.reset(new TempDir());
    ASSERT_FALSE(folder->Path().empty()) << "no temporary folder";
    folder->Enter();
    errors.reset(new StderrCapture());
    // gRunning is set before the hooks are installed, so the first call through them already finds
    // this fixture.
    gRunning = this;
    FrameGrabHook = GrabHook;
    SetInputStateReaders(ReadKeyboard, ReadMouse);
}

void GameFixture::TearDown()
{
    // The engine is shut down and the process reset while gRunning still names this fixture; only
    // then are the hooks cut off.
    Shutdown();
    ResetProcessState();
    gRunning = nullptr;
    if (errors)
    {
        std::string text = errors->Text();
        // The game's captured error stream is shown only for a failed test.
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
        // from ends in "/game/", so "game/." copies the folder's contents, hidden files included,
        // into the test folder.
        command = "cp -R " + Quoted(from) + ". " + Quoted(Folder());
    }
    else
    {
        // Writing an empty file first makes the folders; cp then overwrites it.
        folder->Write(relative, "");
        command = "cp " + Quoted(from) + " " + Quoted(folder->File(relative));
    }
    return system(command.c_str()) == 0;
}

std::string GameFixture::BuiltGameData()
{
    // Both statics live for the whole process, so the build runs at most once. A failed build
    // leaves folder empty, and every later call returns that empty path without trying again.
    static bool tried = false;
    static std::string folder;
    if (tried) return folder;
    tried = true;
    const std::string out = PELLU_GAME_DATA_DIR;
    // Test processes run side by side; one builds while the others wait and
    // then find the data up to date.
    int lock = open((out + ".lock").c_str(), O_CREAT | O_RDWR, 0644);
    if (lock < 0 || flock(lock, LOCK_EX) != 0)
    {
        ADD_FAILURE() << "cannot lock " << out << ".lock";
        if (lock >= 0) close(lock);
        return folder;
    }
    std::string output;
    int code = RunCommand(Quoted(PELLU_PYTHON) + " " + Quoted(PELLU_SOURCE_DIR "/tools/assets/build.py") + " --vlfmake " +
                              Quoted(PELLU_VLF_TOOL) + " --out " + Quoted(out) + " --work " +
                              Quoted(out + "-work") + " --if-stale",
                          &output);
    // The lock is released whether or not the build succeeded, so a waiting process can try the
    // build itself.
    flock(lock, LOCK_UN);
    close(lock);
    if (code == 0) folder = out;
    else ADD_FAILURE() << "the game data build failed:\n" << output;
    return folder;
}

bool GameFixture::UseRealGame()
{
    // The built data comes first; without it nothing is copied.
    std::string data = BuiltGameData();
    if (data.empty()) return false;
    const std::string source = PELLU_SOURCE_DIR "/game";
    std::string listing;
    // Lists the files git tracks plus the untracked ones it does not ignore, as paths relative to
    // the game folder.
    if (RunCommand("git -C " + Quoted(source) + " ls-files --cached --others --exclude-standard .", &listing) != 0)
    {
        ADD_FAILURE() << "cannot list the game folder:\n" << listing;
        return false;
    }
    for (const std::string& name : SplitLines(listing))
    {
        struct stat info;
        // Files deleted but not yet committed are listed too.
        if (stat((source + "/" + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        folder->Write(name, "");
        if (!CopyFile(source + "/" + name, folder->File(name)))
        {
            ADD_FAILURE() << "cannot copy game/" << name;
            return false;
        }
    }
    std::string output;
    // Symbolic links to the built data are laid over the copies; a built file replaces a copied
    // file of the same name.
    if (RunCommand("cp -Rs --remove-destination " + Quoted(data) + "/. " + Quoted(Folder()), &output) != 0)
    {
        ADD_FAILURE() << "cannot link the game data:\n" << output;
        return false;
    }
    return true;
}

bool GameFixture::MakeLumpFile(const std::string& arguments)
{
    std::string output;
    // RunVlfMake comes from LumpFixtures; a failure is recorded together with the tool's output.
    int code = RunVlfMake(arguments, &output);
    if (code != 0) ADD_FAILURE() << "vlfmake " << arguments << " failed:\n" << output;
    return code == 0;
}

bool GameFixture::MakeSolidMap(const std::string& name)
{
    auto grey = [](int, int) { return FixturePixel{90, 90, 90, 255}; };
    auto solid = [](int, int) { return FixturePixel{255, 255, 255, 255}; };
    // A 16x16 grey backdrop and a 16x16 fully solid clip picture, both at the folder's root.
    if (!WritePicture("back.png", 16, 16, grey) || !WritePicture("clip.png", 16, 16, solid)) return false;
    // mkdir's result is ignored, so folders that already exist are fine.
    mkdir((Folder() + "/Data").c_str(), 0755);
    mkdir((Folder() + "/Data/Maps").c_str(), 0755);
    return MakeLumpFile("Data/Maps/" + name + ".vlf --map-back back.png --map-clip clip.png --chunk 8x8");
}

bool GameFixture::Boot(const std::vector<std::string>& switches)
{
    std::vector<std::string> words = {"pellu"};
    words.insert(words.end(), switches.begin(), switches.end());
    std::vector<char*> argv;
    // The pointers point into words, which must not change until BootEngine has returned.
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
        // Drops any event that reached the queue before its sources were removed.
        al_flush_event_queue(e->eventQueue);
    }
    FrameGrabHook = GrabHook;
    SetInputStateReaders(ReadKeyboard, ReadMouse);
    // Start-up seeds the C library's generator from the clock; from here on
    // every random choice of the game (an enemy's colours and phase, a
    // bubble's bob, a boss's way) is the same in every run.
    srand(kRandomSeed);
    // The loop's record as the program sets it before its first iteration.
    ClearLoopState(&loop);
    // lastFpsTime is the one field taken from the real clock.
    loop.lastFpsTime = al_get_time();
    return running;
}

void GameFixture::Shutdown()
{
    if (!running) return;
    // The fixture's user event source is destroyed before CleanUp runs.
    SetFrameInterval(1);
    CleanUp();
    running = false;
}

void GameFixture::SetFrameInterval(int ticks)
{
    // Values below 1 become 1. With 3, ticks 1 and 2 hold the frame back and tick 3 lets it be
    // drawn.
    frameInterval = ticks > 1 ? ticks : 1;
    if (frameInterval == 1 && userSourceMade)
    {
        // Destroying the source takes it, and its waiting event, off the queue.
        al_destroy_user_event_source(&userSource);
        userSourceMade = false;
    }
}

void GameFixture::HoldBackFrame(bool hold)
{
    EngineRecord* e = GetEngineRecord();
    // With an interval of 1 no tick ever holds a frame back, so no source is needed.
    if (frameInterval == 1 || !e->eventQueue) return;
    // The source is made the first time a tick has to hold a frame back, and registered on the
    // engine's queue.
    if (!userSourceMade)
    {
        al_init_user_event_source(&userSource);
        al_register_event_source(e->eventQueue, &userSource);
        userSourceMade = true;
    }
    // Only the fixture's own events can wait there: it took every other
    // source off the queue.
    if (!hold)
    {
        al_flush_event_queue(e->eventQueue);
        return;
    }
    // At most one event of the fixture's own waits on the queue; a second hold posts nothing.
    if (!al_is_event_queue_empty(e->eventQueue)) return;
    ALLEGRO_EVENT event;
    memset(&event, 0, sizeof event);
    event.user.type = ALLEGRO_GET_EVENT_TYPE('P', 'e', 'l', 'u');
    al_emit_user_event(&userSource, &event, nullptr);
}

void GameFixture::Dispatch(ALLEGRO_EVENT event)
{
    EngineRecord* e = GetEngineRecord();
    if (!e->eventQueue)
    {
        ADD_FAILURE() << "no game is running";
        return;
    }
    // The loop's clock is the fixture's tick count: tick 120 at a rate of 60 gives 2.0 seconds.
    event.any.timestamp = static_cast<double>(ticks) / e->tickRate;
    // The event goes to the loop's handler directly, never through the queue.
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
        // ticks is raised before use, so the first timer event carries count 1.
        event.timer.count = ++ticks;
        // The frame is held back on every tick that is not a multiple of the interval; with an
        // interval of 2, tick 1 is held and tick 2 is not.
        HoldBackFrame(ticks % frameInterval != 0);
        Dispatch(event);
    }
}

bool GameFixture::Frame()
{
    // Setting the interval to 1 means this tick never holds the frame back.
    SetFrameInterval(1);
    int before = framesDrawn;
    Tick(1);
    // True only when GrabHook ran during the tick, that is, when a frame was drawn.
    return framesDrawn > before;
}

bool GameFixture::Redraw()
{
    // No event of the engine's own: the gear's handlers see nothing to do,
    // and the render guard finds the request and an empty queue.
    HoldBackFrame(false);
    int before = framesDrawn;
    // The redraw request is set by hand; the zeroed event has type 0.
    loop.redraw = true;
    ALLEGRO_EVENT event;
    memset(&event, 0, sizeof event);
    Dispatch(event);
    return framesDrawn > before;
}

void GameFixture::Press(int keycode)
{
    if (keycode > 0 && keycode < ALLEGRO_KEY_MAX)
        keyboard.__key_down__internal__[keycode / 32] |= 1u << (keycode % 32);
    ALLEGRO_EVENT event;
    memset(&event, 0, sizeof event);
    event.type = ALLEGRO_EVENT_KEY_DOWN;
    // When no keyboard is installed the event has no source.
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
    // The deltas are measured from the last position the fixture sent; that position is updated
    // only after they are computed.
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
    // Buttons 1 to 32 map to bits 0 to 31; any other button changes no state but is still sent.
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
    // Moving first means the down and up events carry zero deltas.
    MoveMouse(x, y);
    MouseDown(x, y, button);
    MouseUp(x, y, button);
}

void GameFixture::ReadKeyboard(ALLEGRO_KEYBOARD_STATE* state)
{
    // With no fixture running, the engine's state is left as it was passed in.
    if (!gRunning) return;
    *state = gRunning->keyboard;
    // The stored state's display may be stale, so the current window is put in.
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
    // Frames are counted even with no window, so Frame and Redraw still report that a frame was
    // drawn.
    framesDrawn++;
    if (!e->display) return;
    frameWidth = al_get_display_width(e->display);
    frameHeight = al_get_display_height(e->display);
    frame.assign(static_cast<size_t>(frameWidth) * frameHeight * 4, 0);
    GLint readBuffer = GL_BACK;
    // The read buffer in use is saved and restored afterwards, so the engine's GL state is left as
    // it was.
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    // An alignment of 1 packs the rows tightly, matching the width*height*4 buffer; 4, GL's
    // default, is put back afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, frameWidth, frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    glReadBuffer(static_cast<GLenum>(readBuffer));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

FixturePixel GameFixture::PixelAt(int x, int y) const
{
    // Outside the frame, or before any frame was grabbed, the result is all zeros.
    if (x < 0 || y < 0 || x >= frameWidth || y >= frameHeight || frame.empty()) return FixturePixel{0, 0, 0, 0};
    // GL rows run from the bottom up.
    const unsigned char* p = &frame[(static_cast<size_t>(frameHeight - 1 - y) * frameWidth + x) * 4];
    return FixturePixel{p[0], p[1], p[2], p[3]};
}

int GameFixture::CountLogicalPixels(int x0, int y0, int x1, int y1,
                                    const std::function<bool(FixturePixel)>& test) const
{
    const Viewport& v = GetViewport();
    // The viewport's y counts from the bottom, so the viewport's top row is found by counting down
    // from the frame's top.
    const int top = frameHeight - v.y - v.height;
    int count = 0;
    // A half-open rectangle in 240x180 logical pixels, scaled to the viewport. With a 480x360
    // viewport at (0,0) in a 360-high frame, logical rows 10 to 20 and columns 0 to 4 test window
    // rows 20 to 39 and columns 0 to 7: 160 pixels.
    for (int y = top + y0 * v.height / 180; y < top + y1 * v.height / 180; y++)
        for (int x = v.x + x0 * v.width / 240; x < v.x + x1 * v.width / 240; x++)
            if (test(PixelAt(x, y))) count++;
    return count;
}

std::vector<std::string> GameFixture::ErrorLines() const
{
    // Without a capture, before SetUp or after TearDown, there are no lines.
    return errors ? SplitLines(errors->Peek()) : std::vector<std::string>();
}

std::vector<std::string> GameFixture::NewErrorLines()
{
    std::vector<std::string> all = ErrorLines();
    // linesTaken is capped at the current line count, so a shorter capture gives an empty result
    // instead of running past the end.
    std::vector<std::string> fresh(all.begin() + static_cast<long>(std::min(linesTaken, all.size())), all.end());
    linesTaken = all.size();
    return fresh;
}

::testing::AssertionResult GameFixture::LinesInOrder(const std::vector<std::string>& texts) const
{
    // Each text must appear as a substring of a line after the line the previous text matched, so
    // one line can never answer two texts.
    std::vector<std::string> lines = ErrorLines();
    size_t at = 0;
    for (const std::string& text : texts)
    {
        while (at < lines.size() && lines[at].find(text) == std::string::npos) at++;
        if (at == lines.size()) return ::testing::AssertionFailure() << "missing, or out of order: " << text;
        at++;
    }
    return ::testing::AssertionSuccess();
}

bool GameFixture::RunLua(const std::string& code)
{
    LuaManager* lua = GetLuaManager();
    if (!lua) return false;
    // The chunk runs only if it loaded; a failure at either step gives false.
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
    // Renders the value as text: nil, the string itself or the number turned into text, true or
    // false, and the type name in angle brackets for anything else. The value is popped at the
    // end, so the stack is left as it was.
    if (type == LUA_TNIL) value = "nil";
    else if (type == LUA_TSTRING || type == LUA_TNUMBER) value = lua_tostring(state, -1);
    else if (type == LUA_TBOOLEAN) value = lua_toboolean(state, -1) ? "true" : "false";
    else value = std::string("<") + lua_typename(state, type) + ">";
    lua_pop(state, 1);
    return value;
}
