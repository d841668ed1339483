/*
 * Tests the console command registry. Registered handlers receive the whole typed line, names
 * match in any case, a leading slash turns the first word into an LM_Call line, and unknown
 * commands or argument errors are reported on stderr. Two recorders stand in for real commands and
 * count or capture what reaches them.
 */
#include "core/ConsoleCommandRegistry.h"
#include "core/TextHelpers.h"
#include "support/EngineFixture.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string gLastLine;
int gCalls = 0;

// Keeps the latest line and a call count in globals, which SetUp resets before every test.
void RecordLine(const char* line)
{
    gLastLine = line;
    gCalls++;
}

void NeedsTwoArguments(const char* line)
{
    // Asks for the argument at position 1; with the line "needs2 onlyone" the test expects this to
    // be reported as an error in the command.
    ArgumentPosition(line, 1);
}

// An empty registry (the process reset), made case-insensitive by the
// fixture's OptionsManager, with a recorder in place of "LM_Call".
class ConsoleCommands : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        gLastLine.clear();
        gCalls = 0;
        RegisterConsoleCommand("LM_Call", RecordLine);
        RegisterConsoleCommand("Needs2", NeedsTwoArguments);
    }
};
}

TEST_F(ConsoleCommands, DispatchIgnoresCase)
{
    StderrCapture capture;
    ExecuteConsoleCommand("lm_call \"Greet\" now");
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(gLastLine, "lm_call \"Greet\" now");
    ExecuteConsoleCommand("");
    ExecuteConsoleCommand(nullptr);
    EXPECT_EQ(gCalls, 1);
    // The empty and null lines reach no handler, and a message containing "Ptr " is expected on
    // stderr.
    EXPECT_NE(capture.Text().find("Ptr "), std::string::npos);
}

TEST_F(ConsoleCommands, SlashFormBecomesAMacroCall)
{
    struct Case
    {
        const char* typed;
        const char* line;
    } cases[] = {
        {"/Greet now please", "LM_Call \"Greet\" now please"},
        {"/Greet", "LM_Call \"Greet\" "},
    };
    StderrCapture capture;
    for (const Case& c : cases)
    {
        ExecuteConsoleCommand(c.typed);
        EXPECT_EQ(gLastLine, c.line) << c.typed;
    }
}

TEST_F(ConsoleCommands, UnknownCommandAndArgumentErrors)
{
    StderrCapture capture;
    ExecuteConsoleCommand("NoSuchCommand a b");
    ExecuteConsoleCommand("needs2 onlyone");
    std::string text = capture.Text();
    EXPECT_NE(text.find("Failed to execute command NoSuchCommand\n"), std::string::npos);
    EXPECT_NE(text.find("Error in command: needs2 onlyone\n"), std::string::npos);
    EXPECT_FALSE(CommandArgumentError);
}

TEST_F(ConsoleCommands, OverlongLinesAreBoundedNotOverrun)
{
    std::string word = "/" + std::string(600, 'm');
    std::string line = word + " " + std::string(600, 'r');
    StderrCapture capture;
    ExecuteConsoleCommand(line.c_str());
    EXPECT_EQ(gCalls, 1);
    EXPECT_LE(gLastLine.size(), 255u);
    // The line is cut to at most 255 characters but still starts as a macro call.
    EXPECT_EQ(gLastLine.rfind("LM_Call \"mmm", 0), 0u);

    std::string longWord(600, 'z');
    ExecuteConsoleCommand(longWord.c_str());
    EXPECT_NE(capture.Text().find("Failed to execute command " + std::string(255, 'z') + "\n"), std::string::npos);
}
