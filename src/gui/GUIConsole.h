#pragma once

#include "gui/GUIBaseObject.h"

class VirtualConsole;

// The window of a VirtualConsole: a white-bordered black box that draws the
// console and passes it the GUI ticks while it is shown. Showing it opens
// the console's input line and hiding it closes the line. While it is shown
// and the player holds no control lock, it holds the lock "ConsoleLock", so
// the player stands still; hiding it gives back the lock it took.
class GUIConsole : public GUIBaseObject
{
public:
    GUIConsole();
    ~GUIConsole() override;

    void Show() override;
    void Hide() override;
    // Uses only the tick; never ends a dispatch.
    bool OnEvent(int event, int x, int y) override;
    void DrawContents() override;

    // NULL once released.
    VirtualConsole* GetConsole() const { return console; }
    // Deletes the console early, once; the window then draws only its box.
    void Release();

private:
    bool released;
    VirtualConsole* console;
    // The window added "ConsoleLock" and has not given it back yet.
    bool holdsLock;
};
