#pragma once

#include <allegro5/allegro.h>

// The window of the reference programs (frame_reference, load_reference),
// opened as the game opens its own: an OpenGL window, windowed, vsync, 16-bit
// depth and 8-bit stencil buffers asked for, double-buffered.

// Starts Allegro and opens the window; NULL when either fails.
ALLEGRO_DISPLAY* OpenBareWindow(int width, int height);
// The GL state the engine sets when it opens its window and every renderer
// relies on: depth test less-or-equal, blending by source alpha, alpha test
// above 0. (Set here by hand: the references use none of the engine.)
void SetBaseGLState();
// One frame: the back buffer cleared to black, then flipped.
void DrawBareFrame();
// One frame showing a texture (0: none) over the whole window, drawn in the
// engine's base state (depth test less-or-equal, blending by source alpha,
// alpha test above 0), then flipped.
void DrawPictureFrame(unsigned texture, int width, int height);
