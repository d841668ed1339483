/*
 * Tests ParseCommandLine, which sets fields on the engine record and AudioManager's static block
 * flags from exact, lowercase, dash-prefixed switches. It records argv[0] as the program path,
 * turns story mode off on -levelselect, and sends the error stream to a file named by the argument
 * after -redirect. CleanUp is tested to leave every field it destroys null, so a second call has
 * nothing to do.
 */
#include "audio/AudioManager.h"
#include "core/EngineRecord.h"
#include "core/Startup.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
// A snapshot of every flag the parser touches, compared field by field.
struct Switches
{
    bool startupDebug, blockAudio, blockMusic, blockSound, bootJoystick, debugLink, logFps, storyMode;
    bool operator==(const Switches& o) const
    {
        return startupDebug == o.startupDebug && blockAudio == o.blockAudio && blockMusic == o.blockMusic &&
               blockSound == o.blockSound && bootJoystick == o.bootJoystick && debugLink == o.debugLink &&
               logFps == o.logFps && storyMode == o.storyMode;
    }
};

Switches Parse(std::vector<std::string> args)
{
    // The record and the audio statics are reset before each parse, so no case inherits flags from
    // the one before.
    InitEngineRecord();
    AudioManager::blockAudio = AudioManager::blockMusic = AudioManager::blockSound = false;
    std::vector<char*> argv;
    // Each pointer is the writable buffer of a string in the local copy of args, which outlives
    // the parse call.
    for (std::string& a : args) argv.push_back(&a[0]);
    ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    EngineRecord* e = GetEngineRecord();
    return Switches{e->startupDebug, AudioManager::blockAudio, AudioManager::blockMusic, AudioManager::blockSound,
                    e->bootJoystick, e->connectDebugLink,      e->logFps,               e->storyMode};
}
}

TEST(ParseCommandLine, SwitchTable)
{
    // Story mode is on by default, so even the empty case expects it set.
    const Switches none = {false, false, false, false, false, false, false, true};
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
    // Repeated switches act like a single one, and -veskobeats sets the debug link. Wrong case or
    // a missing dash matches nothing, and -redirect with nothing after it changes no flag.
    for (const Case& c : cases)
    {
        EXPECT_TRUE(Parse(c.args) == c.expected) << c.args.back();
    }
    EXPECT_STREQ(GetEngineRecord()->programPath, "pellu");
}

TEST(ParseCommandLine, NothingToParse)
{
    InitEngineRecord();
    // Zero arguments with a null argv leave no program path and keep the defaults.
    ParseCommandLine(0, nullptr);
    EXPECT_EQ(GetEngineRecord()->programPath, nullptr);
    EXPECT_TRUE(GetEngineRecord()->storyMode);
}

TEST(ParseCommandLine, RedirectNamesAFileThatIsAlsoASwitch)
{
    // The error stream goes to a file named "-logfps", and the name still
    // sets the switch. Run in a child so this process keeps its stream.
    char dir[] = "/tmp/pellu-redirect-XXXXXX";
    // mkdtemp replaces the XXXXXX with a unique name and creates the directory.
    ASSERT_NE(mkdtemp(dir), nullptr);
    pid_t child = fork();
    if (child == 0)
    {
        // Working inside the temp directory makes the relative file "-logfps" land there. Exit
        // code 3 marks a failed chdir, and 2 marks an unset flag.
        if (chdir(dir) != 0) _exit(3);
        bool logFps = Parse({"pellu", "-redirect", "-logfps"}).logFps;
        fprintf(stderr, "redirected\n");
        fflush(stderr);
        // _exit ends the child without running its exit handlers or test framework teardown.
        _exit(logFps ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The parent requires a normal exit with status 0 before it checks the file.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The first line of the file must be the child's message, which shows that the redirect took
    // effect.
    std::ifstream in(std::string(dir) + "/-logfps");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "redirected");
    // The file is removed first because rmdir only deletes an empty directory.
    unlink((std::string(dir) + "/-logfps").c_str());
    rmdir(dir);
}

class CleanUpTest : public EngineTest
{
};

TEST_F(CleanUpTest, ClearsEveryFieldItDestroys)
{
    // The fixture's engine is torn down here, and every field CleanUp destroyed is expected to be
    // null.
    CleanUp();
    EngineRecord* e = GetEngineRecord();
    EXPECT_EQ(e->optionsManager, nullptr);
    EXPECT_EQ(e->displayManager, nullptr);
    EXPECT_EQ(e->eventQueue, nullptr);
    EXPECT_EQ(e->tickTimer, nullptr);
    EXPECT_EQ(e->display, nullptr);
    // A second clean-up finds nothing left to destroy.
    CleanUp();
}
