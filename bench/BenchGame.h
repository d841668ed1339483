#pragma once

#include "engine/LoopState.h"

#include <allegro5/allegro.h>

#include <string>
#include <vector>

// The whole game in this process, started as the program starts it and
// stepped by hand: timer events of the engine's own tick timer and key
// events go through the main loop's handler one at a time, with nothing
// waiting on the clock, as in a game that keeps up. The window system's
// event sources are taken off the queue after start-up; keys pressed here
// are what the game reads as held.
class BenchGame
{
public:
    BenchGame();
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // Start-up in the working directory, with the switches after the
    // program name. False when it failed.
    bool Boot(const std::vector<std::string>& switches = {});
    void Shutdown();

    // One timer event (a tick and the frame the render guard lets through).
    void Step();
    // The game gear's tick alone, without the loop around it or a frame.
    void TickOnly();
    int FramesDrawn() const { return frames; }

    void Press(int keycode);
    void Release(int keycode);

    // Leaves the menus for the map as the level list does: the game gear,
    // the map loaded and its 90-tick intro stepped through, frames
    // included. False when the map did not load.
    bool EnterMap(const char* name);

    LoopState& Loop() { return loop; }

private:
    void Dispatch(ALLEGRO_EVENT event);
    static void CountFrame();
    static void ReadKeyboard(ALLEGRO_KEYBOARD_STATE* state);
    static void ReadMouse(ALLEGRO_MOUSE_STATE* state);

    bool running = false;
    LoopState loop;
    ALLEGRO_KEYBOARD_STATE keyboard;
    ALLEGRO_MOUSE_STATE mouse;
    long long ticks = 0;
    int frames = 0;
};
