// The text console: the three wrap modes, the last row written over, the
// screen's bounds, the input line fed by typed characters and the decision
// menu with the scripts it runs.
#include "core/ConsoleCommandRegistry.h"
#include "gui/ConsoleTestSupport.h"
#include "gui/VirtualConsole.h"
#include "support/TempDir.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string Repeat(char c, int n)
{
    return std::string(static_cast<size_t>(n), c);
}

struct Cursor
{
    int col, row;
};

::testing::AssertionResult CursorAt(const VirtualConsole& console, int col, int row)
{
    // The failure message shows the actual cursor next to the one expected.
    if (console.GetCursorCol() == col && console.GetCursorRow() == row) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cursor at (" << console.GetCursorCol() << ", " << console.GetCursorRow()
                                         << "), expected (" << col << ", " << row << ")";
}
}

TEST(VirtualConsole, PrintHandlesTheLastColumnByItsWrapMode)
{
    const std::string a80 = Repeat('a', 80), x76 = Repeat('x', 76), x79 = Repeat('x', 79);
    struct Case
    {
        const char* what;
        unsigned char mode;
        std::string text;
        std::vector<std::string> rows;  // rows 0, 1, 2
        Cursor cursor;
    };
    const Case cases[] = {
        {"new line: the rest follows on the next row", CONSOLE_WRAP_LINE, a80 + "bcdef", {a80, "bcdef", ""}, {5, 1}},
        {"cut: the rest is dropped", CONSOLE_WRAP_CUT, a80 + "bcdef", {a80, "", ""}, {0, 1}},
        {"word: a word begun at column 77 moves whole", CONSOLE_WRAP_WORD, x76 + " abcdef",
         {x76 + "    ", "abcdef", ""}, {6, 1}},
        {"word: a space in column 79 carries nothing", CONSOLE_WRAP_WORD, x79 + " yz", {x79 + " ", "yz", ""}, {2, 1}},
        {"word: a row without a space breaks at the edge", CONSOLE_WRAP_WORD, a80 + "bcdef", {a80, "bcdef", ""}, {5, 1}},
        {"word: a carried word that fills its row breaks there", CONSOLE_WRAP_WORD, x76 + " " + Repeat('b', 85),
         {x76 + "    ", Repeat('b', 80), "bbbbb"}, {5, 2}},
        {"every byte is stored, a newline too", CONSOLE_WRAP_WORD, "ab\ncd", {"ab\ncd", "", ""}, {5, 0}},
    };
    for (const Case& c : cases)
    {
        VirtualConsole console;
        EXPECT_EQ(console.GetWrapMode(), CONSOLE_WRAP_WORD) << "the default";
        console.SetWrapMode(c.mode);
        console.Print(c.text.c_str());
        for (int row = 0; row < 3; row++) EXPECT_EQ(RowText(console, row), c.rows[row]) << c.what << ", row " << row;
        EXPECT_TRUE(CursorAt(console, c.cursor.col, c.cursor.row)) << c.what;
        // Printing null changes nothing, not even the cursor.
        console.Print(nullptr);
        EXPECT_TRUE(CursorAt(console, c.cursor.col, c.cursor.row)) << c.what;
    }
}

TEST(VirtualConsole, TheLastRowIsWrittenOverInsteadOfScrolling)
{
    VirtualConsole console;
    console.SetCursor(0, 14);
    console.Print("ABCDEFGH");
    // A new line on the last row (14) returns to column 0 of the same row without clearing it, so
    // "xyz" overwrites only "ABC".
    console.NewLine();
    EXPECT_TRUE(CursorAt(console, 0, 14));
    console.Print("xyz");
    EXPECT_EQ(RowText(console, 14), "xyzDEFGH");
    // SetLine writes from column 0 without padding the rest of the row and leaves the cursor at
    // column 0.
    console.SetLine("12");
    EXPECT_EQ(RowText(console, 14), "12zDEFGH");
    EXPECT_TRUE(CursorAt(console, 0, 14));

    // An overflow on the last row starts it again from column 0.
    console.SetWrapMode(CONSOLE_WRAP_LINE);
    console.Print((Repeat('p', 80) + "qq").c_str());
    // The 80 p's fill the row, and the overflow wraps to column 0 of the same row, so "qq" covers
    // the first two p's.
    EXPECT_EQ(RowText(console, 14), "qq" + Repeat('p', 78));
    EXPECT_TRUE(CursorAt(console, 2, 14));

    console.SetWrapMode(CONSOLE_WRAP_WORD);
    console.SetCursor(0, 14);
    console.Print((Repeat('x', 76) + " abcdef").c_str());
    // The carried word starts row 14 again from column 0 and overwrites its first six x's; row 13
    // stays untouched.
    EXPECT_EQ(RowText(console, 14), "abcdef" + Repeat('x', 70) + "    ");
    EXPECT_TRUE(CursorAt(console, 6, 14));
    EXPECT_EQ(RowText(console, 13), "");
}

TEST(VirtualConsole, PositionsOffTheScreenAreIgnored)
{
    VirtualConsole console;
    struct Step
    {
        int col, row;
        Cursor after;
    };
    const Step steps[] = {
        {5, 3, {5, 3}}, {-1, 20, {5, 3}}, {80, 14, {5, 14}}, {79, -1, {79, 14}}, {0, 0, {0, 0}},
    };
    for (const Step& s : steps)
    {
        console.SetCursor(s.col, s.row);
        EXPECT_TRUE(CursorAt(console, s.after.col, s.after.row)) << s.col << ", " << s.row;
    }

    const Cursor outside[] = {{80, 0}, {-1, 0}, {0, 15}, {0, -1}};
    for (const Cursor& cell : outside)
    {
        console.SetChar(cell.col, cell.row, 'z');
        // A write off the screen is dropped, and a read off the screen gives '\0'.
        EXPECT_EQ(console.GetChar(cell.col, cell.row), '\0');
    }
    for (int row = 0; row < VirtualConsole::kRows; row++) EXPECT_EQ(RowText(console, row), "") << row;
    console.SetChar(79, 14, 'z');
    EXPECT_EQ(console.GetChar(79, 14), 'z');

    console.SetCursor(7, 9);
    console.Clear();
    // Clear fills every row with 80 spaces and homes the cursor.
    for (int row = 0; row < VirtualConsole::kRows; row++) EXPECT_EQ(RowText(console, row), Repeat(' ', 80)) << row;
    EXPECT_TRUE(CursorAt(console, 0, 0));

    // A zero cell ends the row's text.
    console.SetChar(3, 2, '\0');
    // RowText stops at the first zero cell, so the row reads as only its first three spaces.
    EXPECT_EQ(RowText(console, 2), "   ");

    console.SetLineAt(4, "hi");
    // SetLineAt pads the row with spaces and moves the cursor to column 0 of the next row.
    EXPECT_EQ(RowText(console, 4), "hi" + Repeat(' ', 78));
    EXPECT_TRUE(CursorAt(console, 0, 5));
    // A row off the screen keeps the cursor's row.
    console.SetLineAt(15, "yo");
    // Row 15 is off the screen, so the text goes to the cursor's row 5 and the cursor moves on to
    // row 6.
    EXPECT_EQ(RowText(console, 5), "yo" + Repeat(' ', 78));
    EXPECT_TRUE(CursorAt(console, 0, 6));
}

namespace
{
// A global, since the command registry takes a plain function that has no context pointer.
std::vector<std::string> gCommandLines;

void RecordCommand(const char* line)
{
    gCommandLines.push_back(line);
}

class VirtualConsoleInputTest : public ConsoleTest
{
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        gCommandLines.clear();
        // "say" lines run through the console land in gCommandLines.
        RegisterConsoleCommand("say", RecordCommand);
    }
};
}

TEST_F(VirtualConsoleInputTest, TypedCharactersEditTheLineAndEnterRunsIt)
{
    struct Step
    {
        const char* what;
        std::vector<int> keys;
        bool open;
        const char* line;  // not checked when NULL
        size_t commands;
    };
    const Step steps[] = {
        {"closed: characters are dropped", {ALLEGRO_KEY_A}, false, nullptr, 0},
        {"Enter opens an empty line; the rest of the queue is dropped", {ALLEGRO_KEY_ENTER, ALLEGRO_KEY_B}, true, "", 0},
        {"Backspace on an empty line", {ALLEGRO_KEY_BACKSPACE}, true, "", 0},
        {"typing and Backspace",
         {ALLEGRO_KEY_S, ALLEGRO_KEY_A, ALLEGRO_KEY_Y, ALLEGRO_KEY_SPACE, ALLEGRO_KEY_H, ALLEGRO_KEY_I, ALLEGRO_KEY_X,
          ALLEGRO_KEY_BACKSPACE},
         true, "say hi", 0},
        {"Enter runs the line and closes it", {ALLEGRO_KEY_ENTER, ALLEGRO_KEY_C}, false, nullptr, 1},
        {"the next Enter opens a fresh line", {ALLEGRO_KEY_ENTER}, true, "", 1},
        {"Escape closes without running", {ALLEGRO_KEY_S, ALLEGRO_KEY_ESCAPE}, false, nullptr, 1},
        {"and Enter opens it again", {ALLEGRO_KEY_ENTER}, true, "", 1},
    };
    VirtualConsole console;
    for (const Step& s : steps)
    {
        Type(s.keys);
        console.Update();
        EXPECT_EQ(console.IsInputActive(), s.open) << s.what;
        if (s.line)
        {
            EXPECT_STREQ(console.GetInputLine(), s.line) << s.what;
        }
        EXPECT_EQ(gCommandLines.size(), s.commands) << s.what;
    }
    ASSERT_EQ(gCommandLines.size(), 1u);
    EXPECT_EQ(gCommandLines[0], "say hi");

    // The line holds 79 characters; more are ignored.
    Type(std::vector<int>(85, ALLEGRO_KEY_Q));
    console.Update();
    EXPECT_EQ(std::string(console.GetInputLine()), Repeat('q', 79));

    // Opening and closing empty the queue.
    Type({ALLEGRO_KEY_A});
    // BeginInput empties the queue, so the queued A never reaches the new line.
    console.BeginInput();
    console.Update();
    EXPECT_STREQ(console.GetInputLine(), "");
    Type({ALLEGRO_KEY_ENTER});
    // EndInput empties the queue as well, so the queued Enter does not reopen input.
    console.EndInput();
    console.Update();
    EXPECT_FALSE(console.IsInputActive());
}

namespace
{
class VirtualConsoleDecisionTest : public ConsoleTest
{
protected:
    // Column 0 of rows 4, 5 and 6.
    std::string Marks(const VirtualConsole& console)
    {
        return {console.GetChar(0, 4), console.GetChar(0, 5), console.GetChar(0, 6)};
    }

    TempDir dir;
};
}

TEST_F(VirtualConsoleDecisionTest, TheMenuWrapsMarksItsSelectionAndRunsTheScriptWithItsValue)
{
    const char* names[] = {"First", "Second", "Third"};
    const float values[] = {1.5f, 2.5f, -7.0f};
    VirtualConsole console;
    console.AppendDecision("Early", "x.lua", 0.0f);
    // A decision appended before BeginDecision is dropped.
    EXPECT_EQ(console.GetDecisionCount(), 0) << "no menu open";

    console.Clear();
    console.SetCursor(0, 4);
    console.BeginDecision();
    for (int i = 0; i < 3; i++)
    {
        std::string path = dir.Write(std::string(names[i]) + ".lua",
                                     std::string("picked = '") + names[i] + "' value = LM_GetScriptArgument(0)\n");
        console.AppendDecision(names[i], path.c_str(), values[i]);
    }
    // An entry with a null name or a null script is dropped, so the count stays at 3.
    console.AppendDecision(nullptr, "x.lua", 0.0f);
    console.AppendDecision("No script", nullptr, 0.0f);
    ASSERT_EQ(console.GetDecisionCount(), 3);
    // The decisions take consecutive rows from the cursor's row 4, and the cursor ends on row 7.
    for (int i = 0; i < 3; i++) EXPECT_EQ(console.GetDecision(i)->row, 4 + i);
    EXPECT_TRUE(CursorAt(console, 0, 7));
    console.FinalizeDecisions();
    // Each row shows its name from column 1, leaving column 0 for the mark.
    EXPECT_EQ(RowText(console, 5).substr(0, 8), " Second ");

    struct Step
    {
        const char* control;
        int selected;
        std::string marks;
    };
    const Step steps[] = {
        {"Down", 1, " > "},
        {"Up", 0, ">  "},
        {"Up", 2, "  >"},  // from the first to the last
        {"Down", 0, ">  "},  // from the last to the first
        {"Down", 1, " > "},
        {"Jump", 1, " > "},
    };
    for (const Step& s : steps)
    {
        UpdatePressing(console, s.control);
        EXPECT_EQ(console.GetSelectedDecision(), s.selected) << s.control;
        EXPECT_EQ(Marks(console), s.marks) << s.control;
    }

    console.ExecuteDecision();
    EXPECT_EQ(Text("picked"), "Second");
    // The script sees 2.5, the value of the selected "Second", written as "2.500000".
    EXPECT_EQ(Text("value"), "2.500000");
    EXPECT_FALSE(console.IsDecisionMode());
    // Running a decision closes the menu, empties its list and resets the selection to 0.
    EXPECT_EQ(console.GetDecisionCount(), 0);
    EXPECT_EQ(console.GetSelectedDecision(), 0);
    // A closed menu leaves its marks and ignores the controls.
    UpdatePressing(console, "Up");
    EXPECT_EQ(Marks(console), " > ");

    // An empty menu has nothing to select or run.
    console.BeginDecision();
    UpdatePressing(console, "Up");
    EXPECT_EQ(console.GetSelectedDecision(), 0);
    console.ExecuteDecision();
    // With no entries, running does nothing and the menu stays open.
    EXPECT_TRUE(console.IsDecisionMode());
}

TEST_F(VirtualConsoleDecisionTest, AScriptPathOfAnyLengthRuns)
{
    std::string folder(200, 'd');
    std::string path = dir.Write(folder + "/" + folder + "/" + folder + "/Pick.lua", "longValue = LM_GetScriptArgument(0)\n");
    ASSERT_GT(path.size(), 600u);
    VirtualConsole console;
    console.BeginDecision();
    console.AppendDecision("Far", path.c_str(), -7.0f);
    console.ExecuteDecision();
    // A script path of more than 600 characters still runs and receives its value of -7.
    EXPECT_EQ(Text("longValue"), "-7.000000");
}
