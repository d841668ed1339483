/*
 * Keeps a fixed 15 by 80 grid of characters, written through a cursor, and draws it with one
 * cached GL display list per row. Any change to a row drops that row's list, and Render compiles
 * it again. Update polls the ControlManager once per tick. It first steps the decision menu, then
 * reads typed keys. When no input line is open, only Enter is looked for, and it opens the line.
 * When a line is open, the keys edit it, and Enter runs it as a console command. A script builds a
 * menu with BeginDecision, one AppendDecision per choice and then FinalizeDecisions. Selecting a
 * choice frees the menu before its script runs.
 */
#include "gui/VirtualConsole.h"

#include "core/ConsoleCommandRegistry.h"
#include "core/ControlManager.h"
#include "core/DebugPrint.h"
#include "core/TextHelpers.h"
#include "graphics/Font.h"
#include "graphics/Projection.h"
#include "gui/GUILibraryLookup.h"
#include "scripting/LuaManager.h"

#include <GL/gl.h>
#include <cstdlib>
#include <cstring>

namespace
{
const char* const kSystemFont = "Root/Fonts/All/All/SystemFont";
// DrawRow scales back by kTextUnscale after each row instead of saving the matrix, so changing one
// of the two needs the other changed too.
const float kTextScale = 0.18f;
// The reciprocal of the text scale, as the console has always stored it.
const float kTextUnscale = 5.5555553f;
// The baseline of row 0 below the console's origin.
const float kBaselineOffset = 5.0f;

// Typed characters that edit the input line (the ControlManager's codes
// read as signed bytes).
const signed char kTypedBackspace = -1;
const signed char kTypedEnter = -2;
const signed char kTypedEscape = -3;

bool OnScreen(int col, int row)
{
    return col >= 0 && col < VirtualConsole::kColumns && row >= 0 && row < VirtualConsole::kRows;
}
}

// rowLists() and grid() value-initialise to zero: no display lists yet, and every cell zero, so
// GetRowText gives empty rows until something is written or Clear fills the grid with spaces.
VirtualConsole::VirtualConsole()
    : cursorCol(0), cursorRow(0), rowLists(), grid(), wrapMode(CONSOLE_WRAP_WORD), originX(12.0f), originY(8.0f),
      lineHeight(10.0f), decisionMode(false), selectedDecision(0), decisionCount(0), decisions(nullptr),
      inputActive(false), inputLine()
{
}

// Deletes each cached display list, which needs a current GL context, then frees the menu and its
// strings.
VirtualConsole::~VirtualConsole()
{
    for (int row = 0; row < kRows; row++) DropRowList(row);
    ClearDecisions();
}

// Zero marks a row with no cached list, so Render compiles it afresh; any write to a row's cells
// must call this, or the old drawing keeps showing.
void VirtualConsole::DropRowList(int row)
{
    if (rowLists[row] != 0) glDeleteLists(rowLists[row], 1);
    rowLists[row] = 0;
}

void VirtualConsole::SetCursor(int col, int row)
{
    if (col >= 0 && col < kColumns) cursorCol = col;
    if (row >= 0 && row < kRows) cursorRow = row;
}

void VirtualConsole::SetChar(int col, int row, char c)
{
    if (!OnScreen(col, row)) return;
    grid[row][col] = c;
    DropRowList(row);
}

char VirtualConsole::GetChar(int col, int row) const
{
    return OnScreen(col, row) ? grid[row][col] : '\0';
}

// A row holding "hi" followed by zero cells yields "hi"; after Clear a row is 80 spaces, so all 80
// are copied and the terminator lands in out[80].
void VirtualConsole::GetRowText(int row, char out[kColumns + 1]) const
{
    out[0] = '\0';
    if (row < 0 || row >= kRows) return;
    int n = 0;
    while (n < kColumns && grid[row][n] != '\0')
    {
        out[n] = grid[row][n];
        n++;
    }
    out[n] = '\0';
}

unsigned VirtualConsole::GetRowList(int row) const
{
    return (row >= 0 && row < kRows) ? rowLists[row] : 0;
}

void VirtualConsole::Print(const char* text)
{
    if (!text) return;
    for (const char* p = text; *p; p++)
    {
        // Stops early only when cut mode has dropped the rest of the text.
        if (!PutChar(*p)) return;
    }
}

// Writes before moving, so the cursor is always on the screen here. In cut mode, 85 characters
// from column 0 fill the row, move to the next one and drop the last 5. Any mode value other than
// cut or word behaves as line mode.
bool VirtualConsole::PutChar(char c)
{
    grid[cursorRow][cursorCol] = c;
    DropRowList(cursorRow);
    cursorCol++;
    if (cursorCol <= kLastColumn) return true;
    switch (wrapMode)
    {
    case CONSOLE_WRAP_CUT:
        NewLine();
        return false;
    case CONSOLE_WRAP_WORD:
        WrapWord();
        return true;
    default:
        NewLine();
        return true;
    }
}

// Runs with the cursor just past column 79. If the last space is at column 74, then n = 5: "hello"
// in columns 75 to 79 is copied, blanked and printed again from column 0 of the next row. On the
// last row it lands on that same row, from column 0.
void VirtualConsole::WrapWord()
{
    char* row = grid[cursorRow];
    int space = kLastColumn;
    while (space >= 0 && row[space] != ' ') space--;
    if (space < 0)
    {
        // A word as wide as the row has no place to break: it is cut at the
        // edge, as a plain new line would.
        NewLine();
        return;
    }
    // Holds at most 79 carried characters (the space at column 0) plus the terminator.
    char carried[kColumns];
    int n = kLastColumn - space;
    memcpy(carried, row + space + 1, static_cast<size_t>(n));
    carried[n] = '\0';
    // Without blanking, the moved word would still show at the row's end, since the row's text
    // runs to column 79.
    memset(row + space + 1, ' ', static_cast<size_t>(n));
    NewLine();
    // At most 79 characters from column 0: this cannot overflow again.
    Print(carried);
}

void VirtualConsole::NewLine()
{
    cursorCol = 0;
    if (cursorRow < kLastRow) cursorRow++;
}

// Cells past the printed text keep their old characters; nothing clears the rest of the row.
void VirtualConsole::SetLine(const char* text)
{
    SetCursor(0, cursorRow);
    Print(text);
    NewLine();
}

void VirtualConsole::SetLineAt(int row, const char* text)
{
    // An off-screen row is ignored by SetCursor, so the text then goes on the current row from
    // column 0.
    SetCursor(0, row);
    Print(text);
    NewLine();
}

void VirtualConsole::Clear()
{
    memset(grid, ' ', sizeof grid);
    for (int row = 0; row < kRows; row++) DropRowList(row);
    cursorCol = 0;
    cursorRow = 0;
}

void VirtualConsole::BeginInput()
{
    inputLine[0] = '\0';
    inputActive = true;
    // Drops keys queued after the Enter that opened the line, so they never reach it.
    if (ControlManager* controls = GetControlManager()) controls->ClearTypedChars();
}

void VirtualConsole::EndInput()
{
    inputActive = false;
    if (ControlManager* controls = GetControlManager()) controls->ClearTypedChars();
}

void VirtualConsole::Update()
{
    ControlManager* controls = GetControlManager();
    if (decisionMode)
    {
        // When Select closed the menu, the tick ends here, and the markers and typed keys wait for
        // the next tick.
        if (controls && !StepDecisionMenu(controls)) return;
        if (decisionCount > 0)
        {
            // Rewrites column 0 of every decision row on each tick, which also drops those rows'
            // display lists even when the selection did not move.
            for (int i = 0; i < decisionCount; i++) SetChar(0, decisions[i].row, ' ');
            SetChar(0, decisions[selectedDecision].row, '>');
        }
    }
    if (!controls) return;

    if (inputActive)
    {
        // Testing inputActive ends the loop as soon as Enter or Escape closes the line.
        for (unsigned char c = controls->PopTypedChar(); c != 0 && inputActive; c = controls->PopTypedChar())
            HandleInputChar(static_cast<signed char>(c));
        return;
    }
    // With no line open, each typed key other than Enter is thrown away.
    for (unsigned char c = controls->PopTypedChar(); c != 0; c = controls->PopTypedChar())
    {
        if (static_cast<signed char>(c) == kTypedEnter)
        {
            BeginInput();
            return;
        }
    }
}

// Only one of Up, Down and Select acts per tick, in that order. With 3 decisions, Up from 0 gives
// 2 and Down from 2 gives 0. It returns true after Select if the script opened a new menu.
bool VirtualConsole::StepDecisionMenu(ControlManager* controls)
{
    if (controls->IsPressed("Up"))
    {
        if (decisionCount > 0) selectedDecision = selectedDecision <= 0 ? decisionCount - 1 : selectedDecision - 1;
    }
    else if (controls->IsPressed("Down"))
    {
        if (decisionCount > 0) selectedDecision = selectedDecision >= decisionCount - 1 ? 0 : selectedDecision + 1;
    }
    else if (controls->IsPressed("Select"))
    {
        ExecuteDecision();
    }
    return decisionMode;
}

void VirtualConsole::HandleInputChar(signed char c)
{
    size_t length = strlen(inputLine);
    // Codes of zero never arrive, because Update stops at them; negative codes other than the
    // three below are ignored.
    if (c > 0)
    {
        // A full line takes nothing more.
        if (length < static_cast<size_t>(kInputLength))
        {
            inputLine[length] = c;
            inputLine[length + 1] = '\0';
        }
    }
    else if (c == kTypedBackspace)
    {
        // Backspace on an empty line does nothing.
        if (length > 0) inputLine[length - 1] = '\0';
    }
    else if (c == kTypedEnter)
    {
        ExecuteConsoleCommand(inputLine);
        // The text stays in inputLine until the next BeginInput clears it.
        EndInput();
    }
    else if (c == kTypedEscape)
    {
        EndInput();
    }
}

void VirtualConsole::BeginDecision()
{
    // Frees any earlier menu first, so opening twice leaks no entries.
    ClearDecisions();
    decisionMode = true;
}

void VirtualConsole::AppendDecision(const char* text, const char* scriptPath, float value)
{
    // Grows the array by one per entry; if realloc fails, the old array is kept and this entry is
    // skipped. On the last row NewLine does not move, so later entries share row 14.
    if (!text || !scriptPath || !decisionMode) return;
    ConsoleDecision* grown = static_cast<ConsoleDecision*>(
        realloc(decisions, sizeof(ConsoleDecision) * static_cast<size_t>(decisionCount + 1)));
    if (!grown) return;
    decisions = grown;
    ConsoleDecision& added = decisions[decisionCount++];
    added.row = cursorRow;
    added.text = CopyString(text);
    added.scriptPath = CopyString(scriptPath);
    added.value = value;
    NewLine();
}

void VirtualConsole::FinalizeDecisions()
{
    if (!decisionMode) return;
    // Text starts at column 1 because column 0 holds the '>' marker that Update draws.
    for (int i = 0; i < decisionCount; i++)
    {
        SetCursor(1, decisions[i].row);
        Print(decisions[i].text);
    }
}

void VirtualConsole::ClearDecisions()
{
    decisionMode = false;
    selectedDecision = 0;
    // With no entries the loop is empty and free(nullptr) does nothing, so an empty menu can be
    // cleared.
    for (int i = 0; i < decisionCount; i++)
    {
        free(decisions[i].text);
        free(decisions[i].scriptPath);
    }
    free(decisions);
    decisions = nullptr;
    decisionCount = 0;
}

const ConsoleDecision* VirtualConsole::GetDecision(int index) const
{
    return (index >= 0 && index < decisionCount) ? &decisions[index] : nullptr;
}

void VirtualConsole::ExecuteDecision()
{
    if (!decisionMode || selectedDecision < 0 || selectedDecision >= decisionCount) return;
    float value = decisions[selectedDecision].value;
    // The menu goes before the script runs (the script may open a new one),
    // so the path is copied out first, whatever its length.
    char* path = CopyString(decisions[selectedDecision].scriptPath);
    ClearDecisions();
    // Without a Lua manager the menu still closes, but no script runs.
    if (LuaManager* lua = GetLuaManager()) lua->ExecuteLuaFile(path, 1, "N", static_cast<double>(value));
    free(path);
}

void VirtualConsole::DrawRow(Font* font, int row, const char* text) const
{
    // Row 3 at a line height of 10 moves down 30 units; both steps are undone in reverse order so
    // the next row starts from the origin, and inside a display list they are recorded with the
    // text.
    float offset = static_cast<float>(row) * lineHeight;
    glTranslatef(0.0f, offset, 0.0f);
    glScalef(kTextScale, -kTextScale, kTextScale);
    font->DrawTextCached(text, 0);
    glScalef(kTextUnscale, -kTextUnscale, kTextUnscale);
    glTranslatef(0.0f, -offset, 0.0f);
}

void VirtualConsole::Render()
{
    DebugPushPrint(false, "[Virtual Console] Begin Render\n");
    Font* font = FindLibraryFont(kSystemFont);
    if (!font)
    {
        DebugPopPrint("[Virtual Console] Ended render, no font resolved\n");
        return;
    }
    font->BindAtlas();
    // Pairs with PopModelView below; any return added after this point must pop first.
    PushModelView();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glTranslatef(originX, originY, 0.0f);
    glTranslatef(0.0f, kBaselineOffset, 0.0f);
    for (int row = 0; row < kRows; row++)
    {
        if (rowLists[row] != 0)
        {
            glCallList(rowLists[row]);
            continue;
        }
        char text[kColumns + 1];
        GetRowText(row, text);
        rowLists[row] = glGenLists(1);
        // GL_COMPILE_AND_EXECUTE records and draws in one pass, so a changed row still shows in
        // the frame that rebuilds it.
        glNewList(rowLists[row], GL_COMPILE_AND_EXECUTE);
        DrawRow(font, row, text);
        glEndList();
    }
    // Drawn fresh each frame over the last row.
    if (inputActive) DrawRow(font, kLastRow, inputLine);
    PopModelView();
    DebugPopPrint("[Virtual Console] Complete Render\n");
}
