#pragma once

class ControlManager;
class Font;

// One entry of the console's decision menu; the texts are owned.
struct ConsoleDecision
{
    int row;  // the cursor row when it was added
    char* text;
    char* scriptPath;
    float value;  // the number handed to the script
};

// What Print does with a character that runs past the last column.
enum ConsoleWrapMode
{
    CONSOLE_WRAP_CUT = 0,   // a new line, and the rest of the text is dropped
    CONSOLE_WRAP_LINE = 1,  // a new line, and the text goes on there
    CONSOLE_WRAP_WORD = 2,  // the word in progress moves whole to the next line
};

// A text screen of 15 rows by 80 columns with a cursor, a one-line command
// input fed by the typed characters of the ControlManager and a menu of
// decisions, each of which runs a script. The screen never scrolls: lines
// past the last row are written over it.
class VirtualConsole
{
public:
    static const int kColumns = 80;
    static const int kRows = 15;
    static const int kLastColumn = kColumns - 1;
    static const int kLastRow = kRows - 1;
    // The input line holds this many characters and its terminator.
    static const int kInputLength = 79;

    VirtualConsole();
    ~VirtualConsole();

    VirtualConsole(const VirtualConsole&) = delete;
    VirtualConsole& operator=(const VirtualConsole&) = delete;

    // Each coordinate is taken only when it lies on the screen.
    void SetCursor(int col, int row);
    // Off-screen cells are ignored.
    void SetChar(int col, int row, char c);
    // Every byte is stored, a newline included: only NewLine changes rows.
    void Print(const char* text);
    // Column 0 of the next row; on the last row it stays there.
    void NewLine();
    void SetLine(const char* text);
    void SetLineAt(int row, const char* text);
    // Every cell a space, the cursor home.
    void Clear();

    // Both empty the queue of typed characters.
    void BeginInput();
    void EndInput();
    // One tick: the decision menu, then the input line.
    void Update();
    // The rows and the open input line in the system font, at the console's
    // origin in the current model-view space; nothing without the font.
    void Render();

    void BeginDecision();
    // Only while the menu is open and both texts are given; then a new line.
    void AppendDecision(const char* text, const char* scriptPath, float value);
    // Writes each decision's text at column 1 of its row.
    void FinalizeDecisions();
    void ClearDecisions();
    // Closes the menu and runs the selected decision's script with its value
    // as the one number argument.
    void ExecuteDecision();

    int GetCursorCol() const { return cursorCol; }
    int GetCursorRow() const { return cursorRow; }
    // The cell, or 0 off the screen.
    char GetChar(int col, int row) const;
    // The row's text: its cells up to the first zero cell, terminated.
    void GetRowText(int row, char out[kColumns + 1]) const;
    unsigned GetRowList(int row) const;
    unsigned char GetWrapMode() const { return wrapMode; }
    void SetWrapMode(unsigned char mode) { wrapMode = mode; }
    bool IsInputActive() const { return inputActive; }
    const char* GetInputLine() const { return inputLine; }
    bool IsDecisionMode() const { return decisionMode; }
    int GetSelectedDecision() const { return selectedDecision; }
    int GetDecisionCount() const { return decisionCount; }
    const ConsoleDecision* GetDecision(int index) const;

private:
    // Stores one character at the cursor and handles the overflow; false
    // when the rest of the text is to be dropped.
    bool PutChar(char c);
    void WrapWord();
    // Moves the selection or runs a decision by the controls; false when
    // that closed the menu.
    bool StepDecisionMenu(ControlManager* controls);
    void DropRowList(int row);
    void HandleInputChar(signed char c);
    void DrawRow(Font* font, int row, const char* text) const;

    int cursorCol;
    int cursorRow;
    unsigned rowLists[kRows];
    char grid[kRows][kColumns];
    unsigned char wrapMode;
    float originX, originY;
    float lineHeight;
    bool decisionMode;
    int selectedDecision;
    int decisionCount;
    ConsoleDecision* decisions;
    bool inputActive;
    char inputLine[kInputLength + 1];
};
