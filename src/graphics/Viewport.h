#pragma once

// The place of the logical screen in the window, in window pixels; all zero
// until the first UpdateViewport.
struct Viewport
{
    int x;
    int y;
    int width;
    int height;
};

Viewport& GetViewport();

// Pure form of the viewport arithmetic: given the window and logical sizes
// and the mode, updates *viewport (left alone where the arithmetic stops
// early) and writes the output size.
void ComputeViewport(int windowW, int windowH, int logicalW, int logicalH, bool direct, Viewport* viewport,
                     int* outputW, int* outputH);

// Recomputes the viewport and the output size from the engine record.
void UpdateViewport();

// Maps a window pixel position in place into logical coordinates.
void ScreenToLogical(float* x, float* y);
// The same arithmetic against an explicit viewport.
void MapScreenToLogical(const Viewport& viewport, int logicalW, int logicalH, float* x, float* y);
