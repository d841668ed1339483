/*
 * Fixture helpers for console tests. SetUp runs the world setup and then installs a fresh
 * GUIManager; the others feed key presses to the ControlManager, hold a control pressed for
 * exactly one console update, and read a row back as a string.
 */
#include "gui/ConsoleTestSupport.h"

#include "core/ControlManager.h"
#include "engine/EngineRecord.h"
#include "gui/GUIManager.h"

void ConsoleTest::SetUp()
{
    WorldTest::SetUp();
    GetEngineRecord()->guiManager = new GUIManager();
}

void ConsoleTest::Type(const std::vector<int>& keys)
{
    for (int key : keys) GetControlManager()->RegisterInput(key, -1, -1);
}

void ConsoleTest::UpdatePressing(VirtualConsole& console, const char* control)
{
    ControlRecord* record = GetControlManager()->GetControl(control);
    record->pressed = true;
    console.Update();
    record->pressed = false;
}

std::string RowText(const VirtualConsole& console, int row)
{
    // One cell more than the columns, so a full row still has room for the closing zero.
    char text[VirtualConsole::kColumns + 1];
    console.GetRowText(row, text);
    return text;
}
