#include "platform/DisplayLoss.h"

#include <X11/Xlib.h>
#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace
{
std::atomic<bool> gEnding{false};

int OnDisplayLost(Display* display)
{
    // Only the first thread to notice speaks and ends the process. Xlib
    // exits when a handler returns, so the others wait here for the end.
    if (gEnding.exchange(true))
        for (;;) pause();
    const char* name = display ? DisplayString(display) : nullptr;
    fprintf(stderr, "X connection to %s broken (its X server ended or the link failed); the game ends.\n",
            name ? name : "the display");
    fflush(stderr);
    // No exit handlers: Allegro's and the GL driver's shutdown would talk to
    // the server that is gone. Nothing is lost: the save file is written
    // whole on every change.
    _exit(1);
}
}

void EndGameOnDisplayLoss()
{
    XSetIOErrorHandler(OnDisplayLost);
}
