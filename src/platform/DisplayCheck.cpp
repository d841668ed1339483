#include "platform/DisplayCheck.h"

#include <X11/Xlib.h>
#include <cstdio>

bool DescribeMissingXServer(const char* display, char* text, size_t size)
{
    // Xlib reads DISPLAY itself for an empty name, so one is never asked.
    if (!display || !display[0])
    {
        snprintf(text, size, "DISPLAY is %s, so there is no X display to open the window on",
                 display ? "empty" : "not set");
        return true;
    }
    if (Display* connection = XOpenDisplay(display))
    {
        XCloseDisplay(connection);
        return false;
    }
    snprintf(text, size, "no X server answered at DISPLAY=%s", display);
    return true;
}
