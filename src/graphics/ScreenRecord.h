#pragma once

#include <allegro5/allegro.h>

// The window and the screens drawn into it: the display (NULL until the
// DisplayManager opens it), the window's size (800 by 600 until the display
// reports its own), the logical screen (240 by 180; nothing changes it) and
// the size of the letterboxed viewport. These are fields of the engine
// record, which the engine, on the top floor, defines; the DisplayManager
// and the viewport fill them in, and whatever draws reads them here.
struct ScreenRecord
{
    ALLEGRO_DISPLAY* display;
    int windowWidth, windowHeight;
    int logicalWidth, logicalHeight;
    int outputWidth, outputHeight;
};

// The engine record's screen fields.
ScreenRecord* GetScreenRecord();
