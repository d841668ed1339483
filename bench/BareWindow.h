#pragma once

#include <allegro5/allegro.h>

// The reference the window benchmarks measure the game against: a bare
// Allegro program that opens a window as the game opens its own (an OpenGL
// window, windowed, vsync, 16-bit depth and 8-bit stencil buffers asked for,
// double-buffered) and only clears it and flips.

// Starts Allegro and opens the window; NULL when either fails.
ALLEGRO_DISPLAY* OpenBareWindow(int width, int height);
// One frame: the back buffer cleared to black, then flipped.
void DrawBareFrame();
