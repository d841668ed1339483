/*
 * Draws a VirtualConsole inside a white-bordered black box and drives it from the GUI. Show and
 * Hide open and close its input line. Ticks while the window is visible update the console and
 * take the player's "ConsoleLock" when it is free, and Hide gives the lock back only if this
 * window took it. Release can free the console early, so every use checks the pointer first.
 */
#include "gui/GUIConsole.h"

#include "graphics/DrawPrimitives.h"
#include "graphics/Projection.h"
#include "gui/GUIPlayer.h"
#include "gui/VirtualConsole.h"

#include <GL/gl.h>

namespace
{
const char* const kConsoleLock = "ConsoleLock";
const float kBorderWidth = 5.0f;
}

GUIConsole::GUIConsole() : released(false), console(new VirtualConsole()), holdsLock(false)
{
    SetName("Unnamed GUI Console");
}

GUIConsole::~GUIConsole()
{
    delete console;
}

void GUIConsole::Show()
{
    GUIBaseObject::Show();
    if (console) console->BeginInput();
}

void GUIConsole::Hide()
{
    GUIBaseObject::Hide();
    if (console) console->EndInput();
    if (holdsLock)
    {
        UnlockPlayer(kConsoleLock);
        holdsLock = false;
    }
}

bool GUIConsole::OnEvent(int event, int, int)
{
    if (event != GUI_EVENT_TICK || !visible) return false;
    // holdsLock is only set here, so Hide unlocks only a lock this window actually took.
    if (LockPlayerIfFree(kConsoleLock)) holdsLock = true;
    if (console) console->Update();
    return false;
}

void GUIConsole::DrawContents()
{
    PushModelView();
    glTranslatef(x1, y1, 0.0f);
    float w = x2 - x1;
    float h = y2 - y1;
    DrawRectOutline(0.0f, 0.0f, w, h, 1.0f, 1.0f, 1.0f, 1.0f, kBorderWidth);
    // The fill leaves the inner half of the border showing; both helpers
    // draw untextured and leave texturing on and the colour white.
    float inset = kBorderWidth / 2.0f;
    // The arguments are corners, not a size: for a 480 by 160 window the fill runs from (2.5, 2.5)
    // to (477.5, 157.5).
    DrawRectFilled(inset, inset, w - inset, h - inset, 0.0f, 0.0f, 0.0f, 1.0f);
    if (console) console->Render();
    DrawChildren();
    PopModelView();
}

void GUIConsole::Release()
{
    // A second call does nothing, and the destructor's later delete of the now NULL pointer is
    // harmless.
    if (released) return;
    released = true;
    delete console;
    console = nullptr;
}
