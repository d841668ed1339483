#pragma once

#include <allegro5/allegro.h>

// The main loop's own record, passed to every gear handler.
struct LoopState
{
    bool redraw;
    int frames;
    double lastFpsTime;
    double now;
    ALLEGRO_KEYBOARD_STATE keyboardState;
    ALLEGRO_MOUSE_STATE mouseState;
};

// Clears the request, the frame count and both times.
void ClearLoopState(LoopState* state);
