#include "engine/EngineRecord.h"
#include "engine/Startup.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct ChildResult
{
    int exitCode;      // -1 when the child did not exit normally
    std::string err;   // what reached the error stream the child started with
};

// Runs the body in a child whose error stream is a pipe, so that this
// process keeps its own. The body's result is the child's exit code.
ChildResult RunInChild(const std::function<int()>& body)
{
    int fds[2];
    if (pipe(fds) != 0) return {-1, ""};
    pid_t child = fork();
    if (child == 0)
    {
        close(fds[0]);
        dup2(fds[1], STDERR_FILENO);
        close(fds[1]);
        _exit(body());
    }
    close(fds[1]);
    std::string text;
    char block[256];
    ssize_t n;
    while ((n = read(fds[0], block, sizeof block)) > 0) text.append(block, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

void ParseRedirect(const std::string& file)
{
    InitEngineRecord();
    std::string args[] = {"pellu", "-redirect", file};
    char* argv[] = {&args[0][0], &args[1][0], &args[2][0]};
    ParseCommandLine(3, argv);
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class RedirectTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(mkdtemp(dir), nullptr); }
    void TearDown() override
    {
        unlink(File().c_str());
        rmdir(dir);
    }
    std::string File() const { return std::string(dir) + "/log.txt"; }
    char dir[32] = "/tmp/pellu-redirect-XXXXXX";
};
}

// The error stream must not be left closed: the next file opened would take
// its descriptor, and diagnostics would be written into it.
TEST_F(RedirectTest, AFailedRedirectKeepsTheErrorStream)
{
    std::string missing = std::string(dir) + "/no/such/folder/log.txt";
    ChildResult r = RunInChild([&] {
        ParseRedirect(missing);
        int next = open("/dev/null", O_RDONLY);
        fprintf(stderr, "still here\n");
        return next == STDERR_FILENO ? 2 : 0;
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "Cannot redirect the error stream to " + missing + ": No such file or directory\nstill here\n");
}

// Every line reaches the file as it is written, as on the error stream
// itself, so a log survives a crash and can be followed while the game runs.
TEST_F(RedirectTest, ARedirectedErrorStreamIsUnbuffered)
{
    std::string file = File();
    ChildResult r = RunInChild([&] {
        ParseRedirect(file);
        fprintf(stderr, "first\n");
        if (ReadWhole(file) != "first\n") return 2;
        // Writers of the descriptor itself reach the same file.
        if (write(STDERR_FILENO, "second\n", 7) != 7) return 3;
        fprintf(stderr, "third\n");
        return ReadWhole(file) == "first\nsecond\nthird\n" ? 0 : 4;
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
}
