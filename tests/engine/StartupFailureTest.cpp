#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Runs the game binary with no X display and returns its exit code and its
// error stream.
int RunGameWithoutDisplay(std::string* errors)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    pid_t child = fork();
    if (child == 0)
    {
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        execl(PELLU_GAME_BINARY, PELLU_GAME_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    char buffer[512];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) errors->append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}

TEST(StartupFailure, NoDisplayIsReportedWithANonZeroExit)
{
    // A launcher must be able to tell that the game could not start.
    std::string errors;
    int code = RunGameWithoutDisplay(&errors);
    EXPECT_NE(code, 0);
    EXPECT_NE(code, 127) << "the game binary could not be started";
    EXPECT_NE(errors.find("Start-up failed: "), std::string::npos) << errors;
}
