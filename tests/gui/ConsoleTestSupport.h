#pragma once

#include "gui/VirtualConsole.h"
#include "world/WorldTestSupport.h"

#include <string>
#include <vector>

// The world without a window (controls, Lua, the player) and a GUIManager:
// what a console and its window reach.
class ConsoleTest : public WorldTest
{
protected:
    void SetUp() override;
    // Each key as a key press reaching the ControlManager: its typed
    // character joins the queue.
    void Type(const std::vector<int>& keys);
    // A control pressed for the one console update.
    void UpdatePressing(VirtualConsole& console, const char* control);
};

// The row's text: its cells up to the first zero cell.
std::string RowText(const VirtualConsole& console, int row);
