// The whole test executable runs as one process (in any order) as well as
// one test per process: every test starts from the process state of a fresh
// start and in the suite's working directory, whatever the test before it
// left behind.
#include "engine/ProcessState.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
class ProcessReset : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        char path[4096];
        if (workingDirectory.empty() && getcwd(path, sizeof path)) workingDirectory = path;
        else if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) perror("chdir");
        ResetProcessState();
    }

    std::string workingDirectory;
};

struct Install
{
    Install() { ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessReset()); }
} gInstall;
}
