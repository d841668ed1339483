#pragma once

#include "engine/LoopState.h"
#include "support/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class StderrCapture;
class TempDir;

// The whole game in this process, stepped by hand. Each test gets a fresh
// temporary game folder (the working directory until the test ends) into
// which it writes the files the game should find, then boots the real
// start-up (BootEngine, the steps the program runs before its main loop)
// and drives the installed gear through HandleLoopEvent, one event at a
// time, exactly as the main loop would hand the events over. Nothing waits
// on the clock: the tick timer never runs; ticks are timer events from the
// engine's own tick timer, made by the fixture.
//
// The fixture is the only source of events: after start-up it takes the
// window system's sources off the engine's queue, so that the render guard
// sees an empty queue, as in a game that keeps up. Keys and mouse buttons pressed through the fixture are
// what the event handler reads as the keyboard and mouse states (it reads
// them through SetInputStateReaders), so a key held with Press stays down
// until Release.
//
// Every drawn frame is read back from the back buffer just before its flip
// (through FrameGrabHook); PixelAt reads the last one.
//
// Everything the test printed to the error stream is captured from SetUp
// on (ErrorLines), and shown when the test fails. The process state is
// reset (ResetProcessState) before and after each test; TearDown shuts a
// running game down through CleanUp.
//
// Tests are skipped when there is no X display.
class GameFixture : public ::testing::Test
{
public:
    GameFixture();
    ~GameFixture() override;

protected:
    void SetUp() override;
    void TearDown() override;

    // The game folder. Paths are relative to it; folders are made as needed.
    const std::string& Folder() const;
    void Write(const std::string& relative, const std::string& text);
    bool WritePicture(const std::string& relative, int width, int height,
                      const std::function<FixturePixel(int x, int y)>& pixel);
    // Copies a file (or, for "", everything) of the repository's game folder.
    bool CopyGameFile(const std::string& relative);
    // The real game: the repository's game folder without its generated
    // data (the files git keeps or would keep: scripts, shaders, the system
    // font), and, linked in, the game data built from tools/assets into the
    // test build once per test run (BuiltGameData). Files written afterwards
    // replace the links, never the shared data. False, with a failure, when
    // the data cannot be built.
    bool UseRealGame();
    // The folder of the tests' game data build, brought up to date by the
    // first call in the process (later calls and processes find it fresh);
    // empty when the build failed.
    static std::string BuiltGameData();
    // Runs vlfmake in the game folder with the arguments (shell words), e.g.
    // "Data/Maps/Forest1.vlf --map-back back.png --map-clip clip.png".
    bool MakeLumpFile(const std::string& arguments);
    // "Data/Maps/<name>.vlf": a grey map of 16 by 16 pixels, solid all over,
    // in chunks of 8 by 8.
    bool MakeSolidMap(const std::string& name);

    // The seed of the C library's random numbers after every Boot.
    static const unsigned kRandomSeed = 20;

    // Start-up with the switches after the program name. False when
    // Allegro or the display could not start (the game would exit then).
    // Afterwards the game's random numbers run from kRandomSeed.
    bool Boot(const std::vector<std::string>& switches = {});
    bool Running() const { return running; }
    // CleanUp, as the program runs it after its loop; nothing when no game
    // runs. TearDown calls it too.
    void Shutdown();

    // n timer events of the engine's tick timer, one loop iteration each.
    // As in a game that keeps up, the gear draws a frame after each tick
    // whose redraw request the render guard lets through.
    void Tick(int n = 1);
    // One tick and the frame drawn after it; false when the render guard
    // drew nothing (the frame would have been skipped in the game too).
    bool Frame();
    // The frame drawn again from the game as it stands, without a tick;
    // false when nothing was drawn.
    bool Redraw();
    int FramesDrawn() const { return framesDrawn; }
    // Ticks made by the fixture since SetUp.
    int64_t TicksRun() const { return ticks; }
    // With an interval n above 1 the game runs as one that falls behind and
    // draws after every nth tick only: before the other ticks an event of
    // the fixture's own waits in the engine's queue, so the render guard
    // draws nothing (a map load, which empties the queue, lets its tick's
    // frame through). What needs a frame waits for the next one drawn (a
    // transition grabs the picture in a frame). Long runs of play go
    // several times faster. 1 (every tick) by default; Frame sets 1.
    void SetFrameInterval(int ticks);

    // A key goes down or up: the keyboard state changes, then the key event
    // takes one loop iteration.
    void Press(int keycode);
    void Release(int keycode);
    // The pointer moves to (x, y) in window pixels (top-left origin).
    void MoveMouse(int x, int y);
    // The pointer moves there, then the button goes down and up: three loop
    // iterations, no tick between them.
    void Click(int x, int y, int button = 1);
    void MouseDown(int x, int y, int button = 1);
    void MouseUp(int x, int y, int button = 1);

    // The pixel at (x, y) of the last drawn frame, in window pixels with the
    // origin at the top left; all zero outside the window or before the
    // first frame.
    FixturePixel PixelAt(int x, int y) const;
    // The window pixels of the last frame that lie in the logical rectangle
    // [x0, x1) by [y0, y1) (the 240 by 180 picture, placed by the viewport)
    // and pass the test.
    int CountLogicalPixels(int x0, int y0, int x1, int y1, const std::function<bool(FixturePixel)>& test) const;
    // The last frame's window size.
    int FrameWidth() const { return frameWidth; }
    int FrameHeight() const { return frameHeight; }
    // The last frame's pixels as read: RGBA, GL's rows from the bottom up.
    const std::vector<unsigned char>& FramePixels() const { return frame; }

    // The error stream since SetUp, one entry per line (without the line
    // end; indentation kept).
    std::vector<std::string> ErrorLines() const;
    // The lines since the previous call of NewErrorLines.
    std::vector<std::string> NewErrorLines();
    // Whether the error lines hold each of the texts, in this order.
    ::testing::AssertionResult LinesInOrder(const std::vector<std::string>& texts) const;

    // Runs Lua text as a passed chunk in the game's Lua state; false when it
    // failed to load or run. A global of that state as text: its string or
    // number, "true"/"false", "nil", or "<type>" for other kinds.
    bool RunLua(const std::string& code);
    std::string LuaGlobal(const char* name) const;

    LoopState& Loop() { return loop; }

private:
    void Dispatch(ALLEGRO_EVENT event);
    void MouseEvent(unsigned type, int x, int y, int button);
    void GrabFrame();
    static void GrabHook();
    static void ReadKeyboard(ALLEGRO_KEYBOARD_STATE* state);
    static void ReadMouse(ALLEGRO_MOUSE_STATE* state);

    void HoldBackFrame(bool hold);

    std::unique_ptr<TempDir> folder;
    int frameInterval = 1;
    bool userSourceMade = false;
    ALLEGRO_EVENT_SOURCE userSource;
    std::unique_ptr<StderrCapture> errors;
    size_t linesTaken = 0;
    bool running = false;
    LoopState loop;
    ALLEGRO_KEYBOARD_STATE keyboard;
    ALLEGRO_MOUSE_STATE mouse;
    int64_t ticks = 0;
    int framesDrawn = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    std::vector<unsigned char> frame;
};
