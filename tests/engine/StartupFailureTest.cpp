#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
// Runs the game binary with DISPLAY set to the value (unset for NULL) and
// returns its exit code and its error stream.
int RunGameWithDisplay(const char* displayValue, std::string* errors)
{
    // Made before the fork: the child of a process with threads may only
    // call what is safe in a signal handler until it executes the game.
    std::vector<std::string> variables;
    for (char** v = environ; *v; v++)
    {
        std::string variable = *v;
        if (variable.rfind("DISPLAY=", 0) == 0 || variable.rfind("WAYLAND_DISPLAY=", 0) == 0) continue;
        variables.push_back(variable);
    }
    if (displayValue) variables.push_back(std::string("DISPLAY=") + displayValue);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(&variable[0]);
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(PELLU_GAME_BINARY), nullptr};

    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    pid_t child = fork();
    if (child == 0)
    {
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execve(PELLU_GAME_BINARY, argv, envp.data());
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

bool Exists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// A display number where no X server runs: neither its lock file nor its
// socket, in the file system or the abstract namespace, is there. Far above
// the numbers that servers pick for themselves from 0 upwards.
int FreeDisplayNumber()
{
    std::ifstream unixSockets("/proc/net/unix");
    std::stringstream listing;
    listing << unixSockets.rdbuf();
    for (int number = 737; number < 1000; number++)
    {
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        if (Exists(socket) || Exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
        if (listing.str().find("@" + socket + "\n") != std::string::npos) continue;
        return number;
    }
    return -1;
}
}

// Without an X server Allegro fails at its mouse driver; the message names
// the display instead, which is what the user has to set right.
TEST(StartupFailure, NoXServerNamesTheDisplay)
{
    int number = FreeDisplayNumber();
    ASSERT_GE(number, 0) << "no free display number";
    const std::string free = ":" + std::to_string(number);
    struct Case
    {
        const char* display;
        std::string line;
    } cases[] = {
        {nullptr, "Start-up failed: DISPLAY is not set, so there is no X display to open the window on.\n"},
        {"", "Start-up failed: DISPLAY is empty, so there is no X display to open the window on.\n"},
        {free.c_str(), "Start-up failed: no X server answered at DISPLAY=" + free + ".\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.display ? std::string("DISPLAY=") + c.display : "DISPLAY not set");
        std::string errors;
        // A launcher must be able to tell that the game could not start.
        EXPECT_EQ(RunGameWithDisplay(c.display, &errors), 1) << errors;
        EXPECT_NE(errors.find(c.line), std::string::npos) << errors;
        EXPECT_EQ(errors.find("mouse"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    }
}
