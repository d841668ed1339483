/*
 * Tests the start-up path: command-line switches landing in the engine record and AudioManager's
 * flags, CleanUp clearing what it destroys, the managers and post-processing bringing up the
 * drawing services, and a second start in the same process. Parse resets process state before
 * every parse, so each case starts from the same defaults. The fixture tests boot through
 * GameFixture, search the error lines the boot wrote, then check which record fields Shutdown or
 * CleanUp have nulled. The restart test calls ResetProcessState between Shutdown and the second
 * Boot.
 */
#include "audio/AudioManager.h"
#include "core/ConsoleCommandRegistry.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "engine/ProcessState.h"
#include "engine/Startup.h"
#include "graphics/DisplayManager.h"
#include "graphics/Font.h"
#include "graphics/LoadInterrupt.h"
#include "graphics/TextureSettings.h"
#include "graphics/VeskoLumpManager.h"
#include "scripting/DataLibrary.h"
#include "support/EngineFixture.h"
#include "support/GameFixture.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
// Gathers the eight flags that switches set, spread over the engine record and AudioManager's
// static members, so one comparison checks a whole case.
struct Switches
{
    bool startupDebug, blockAudio, blockMusic, blockSound, bootJoystick, debugLink, logFps, storyMode;
    // Compared through EXPECT_TRUE, so a failure prints no field diff; the loop names the case by
    // its last argument instead.
    bool operator==(const Switches& o) const
    {
        return startupDebug == o.startupDebug && blockAudio == o.blockAudio && blockMusic == o.blockMusic &&
               blockSound == o.blockSound && bootJoystick == o.bootJoystick && debugLink == o.debugLink &&
               logFps == o.logFps && storyMode == o.storyMode;
    }
};

// Takes the strings by value because ParseCommandLine wants writable char pointers; argv points
// into this copy, which lives until the parse returns.
Switches Parse(std::vector<std::string> args)
{
    // Without the reset, a flag set by an earlier case would still be set here and the table's
    // results would depend on case order.
    ResetProcessState();
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    EngineRecord* e = GetEngineRecord();
    return Switches{e->startupDebug, AudioManager::blockAudio, AudioManager::blockMusic, AudioManager::blockSound,
                    e->bootJoystick, e->connectDebugLink,      e->logFps,               e->storyMode};
}
}

TEST(ParseCommandLine, SwitchTable)
{
    // Every switch off except storyMode, which stays on unless -levelselect turns it off.
    const Switches none = {false, false, false, false, false, false, false, true};
    // Duplicated switches are harmless; matching is case-sensitive and needs the leading dash, so
    // "-LOGFPS", "logfps" and "-levelSelect" set nothing; a "-redirect" with no file after it sets
    // nothing.
    struct Case
    {
        std::vector<std::string> args;
        Switches expected;
    } cases[] = {
        {{"pellu"}, none},
        {{"pellu", "-startupdebug"}, {true, false, false, false, false, false, false, true}},
        {{"pellu", "-blockaudio", "-blockmusic"}, {false, true, true, false, false, false, false, true}},
        {{"pellu", "-blocksound", "-blocksound"}, {false, false, false, true, false, false, false, true}},
        {{"pellu", "-bootjoystick", "-veskobeats"}, {false, false, false, false, true, true, false, true}},
        {{"pellu", "-logfps", "-levelselect"}, {false, false, false, false, false, false, true, false}},
        {{"pellu", "-LOGFPS", "logfps", "-levelSelect"}, none},
        {{"pellu", "-redirect"}, none},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(Parse(c.args) == c.expected) << c.args.back();
    }
    // Every case passes "pellu" as argv[0], which the parse keeps as programPath.
    EXPECT_STREQ(GetEngineRecord()->programPath, "pellu");
}

// With no arguments at all, nothing is read: programPath stays null and story mode keeps its
// default.
TEST(ParseCommandLine, NothingToParse)
{
    ResetProcessState();
    ParseCommandLine(0, nullptr);
    EXPECT_EQ(GetEngineRecord()->programPath, nullptr);
    EXPECT_TRUE(GetEngineRecord()->storyMode);
}

TEST(ParseCommandLine, RedirectNamesAFileThatIsAlsoASwitch)
{
    // The error stream goes to a file named "-logfps", and the name still
    // sets the switch. Run in a child so this process keeps its stream.
    char dir[] = "/tmp/pellu-redirect-XXXXXX";
    // mkdtemp fills in the X's in place, giving a fresh directory for the file.
    ASSERT_NE(mkdtemp(dir), nullptr);
    pid_t child = fork();
    if (child == 0)
    {
        // The file name is relative, so the child moves into the temporary directory first; exit
        // code 3 tells a failed chdir apart from a missing switch (2).
        if (chdir(dir) != 0) _exit(3);
        bool logFps = Parse({"pellu", "-redirect", "-logfps"}).logFps;
        fprintf(stderr, "redirected\n");
        // _exit does not flush stdio buffers, so the line is flushed here or it might never reach
        // the file.
        fflush(stderr);
        _exit(logFps ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(std::string(dir) + "/-logfps");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "redirected");
    unlink((std::string(dir) + "/-logfps").c_str());
    rmdir(dir);
}

class CleanUpTest : public GameFixture
{
};

TEST_F(CleanUpTest, ClearsEveryFieldItDestroys)
{
    ASSERT_TRUE(CopyGameFile("Data/ZizurOvoro.ttf"));
    ASSERT_TRUE(Boot());
    // Pairs each field's name with a reader, so one loop checks all of them before and after
    // CleanUp; the captureless lambdas convert to plain function pointers.
    struct Field
    {
        const char* name;
        const void* (*read)(const EngineRecord* e);
    } destroyed[] = {
        {"loadInterrupt", [](const EngineRecord* e) -> const void* { return e->loadInterrupt; }},
        {"luaManager", [](const EngineRecord* e) -> const void* { return e->luaManager; }},
        {"displayManager", [](const EngineRecord* e) -> const void* { return e->displayManager; }},
        {"controlManager", [](const EngineRecord* e) -> const void* { return e->controlManager; }},
        {"optionsManager", [](const EngineRecord* e) -> const void* { return e->optionsManager; }},
        {"audioManager", [](const EngineRecord* e) -> const void* { return e->audioManager; }},
        {"guiManager", [](const EngineRecord* e) -> const void* { return e->guiManager; }},
        {"dataLibrary", [](const EngineRecord* e) -> const void* { return e->dataLibrary; }},
        {"systemFont", [](const EngineRecord* e) -> const void* { return e->systemFont; }},
        {"tickTimer", [](const EngineRecord* e) -> const void* { return e->tickTimer; }},
        {"eventQueue", [](const EngineRecord* e) -> const void* { return e->eventQueue; }},
        {"display", [](const EngineRecord* e) -> const void* { return e->display; }},
    };
    EngineRecord* e = GetEngineRecord();
    // Each field must be set before CleanUp, or finding it null afterwards would prove nothing.
    for (const Field& f : destroyed) ASSERT_NE(f.read(e), nullptr) << f.name << " was not created";
    // Kept to check that CleanUp leaves these three pointers as they were.
    VeskoLumpManager* lumps = e->lumpManager;
    NamedList* listings = e->fileSystemStack;
    TransitionManager* transitions = e->transitionManager;
    ASSERT_NE(transitions, nullptr);

    CleanUp();
    for (const Field& f : destroyed) EXPECT_EQ(f.read(e), nullptr) << f.name;
    // These live until the process ends.
    EXPECT_EQ(e->lumpManager, lumps);
    EXPECT_EQ(e->fileSystemStack, listings);
    EXPECT_EQ(e->transitionManager, transitions);
    // A second clean-up finds nothing left to destroy.
    CleanUp();
}

class StartupTest : public GameFixture
{
};

TEST_F(StartupTest, ManagersAndPostProcessBringUpTheDrawingServices)
{
    ASSERT_TRUE(CopyGameFile(""));
    ASSERT_TRUE(Boot());
    std::string text;
    // Joined with newlines so that messages spanning several lines, such as the Load Interrupt
    // report, can be searched as one string.
    for (const std::string& line : ErrorLines()) text += line + "\n";
    EngineRecord* e = GetEngineRecord();

    EXPECT_NE(text.find("[GL Wrangling] Begin\n"), std::string::npos);
    EXPECT_NE(text.find("[GL Shaders] Begin\n"), std::string::npos);
    EXPECT_NE(text.find("Booted font with "), std::string::npos);
    EXPECT_NE(text.find("[Load Interrupt]\n Completed loading action!\n Counter was "), std::string::npos);
    EXPECT_EQ(text.find("could not be read"), std::string::npos);
    ASSERT_NE(GetDisplayManager(), nullptr);
    EXPECT_NE(GetDisplayManager()->GetProgramList()->Find("XPaletteSwap"), nullptr);
    ASSERT_NE(e->loadInterrupt, nullptr);
    EXPECT_TRUE(e->loadInterrupt->IsActive());
    // While the load interrupt is active, texture uploads go through its hook; Shutdown puts the
    // hook back to null.
    EXPECT_EQ(TextureUploadHook, &LoadInterruptHook);
    ASSERT_NE(e->systemFont, nullptr);
    EXPECT_TRUE(e->systemFont->IsLoaded());
    ASSERT_NE(GetDataLibrary(), nullptr);
    // The data library holds the very font object the record points to, not a copy.
    EXPECT_EQ(GetDataLibrary()->GetEntry("Root/Fonts/All/All/SystemFont"), e->systemFont);

    Shutdown();
    EXPECT_EQ(e->loadInterrupt, nullptr);
    EXPECT_EQ(e->systemFont, nullptr);
    EXPECT_EQ(e->dataLibrary, nullptr);
    EXPECT_EQ(TextureUploadHook, nullptr);
}

TEST_F(StartupTest, ASecondStartInTheSameProcessMatchesTheFirst)
{
    ASSERT_TRUE(CopyGameFile(""));
    ASSERT_TRUE(Boot());
    Tick(3);
    // The frame counter is not reset by Shutdown or ResetProcessState: three frames after each
    // boot give 3, then 6.
    EXPECT_EQ(FramesDrawn(), 3);
    std::vector<std::string> first = NewErrorLines();
    int commands = ConsoleCommandRegistry().GetCount();
    Shutdown();
    ResetProcessState();

    ASSERT_TRUE(Boot());
    Tick(3);
    EXPECT_EQ(FramesDrawn(), 6);
    // The second boot must print the same new lines as the first, with no extra warnings from
    // state left over.
    EXPECT_EQ(NewErrorLines(), first);
    // An equal count shows that the second boot does not register its console commands twice.
    EXPECT_EQ(ConsoleCommandRegistry().GetCount(), commands);
    EXPECT_EQ(LuaGlobal("GameTitle"), "Pellu: Marrowquist");
}
