/*
 * Process-level helpers for the benchmarks: clocks, memory figures from /proc, the spread of
 * repeated figures, and a fork-and-exec protocol for child runs. The parent makes a pipe, and the
 * child gets its write end's descriptor number in PELLU_BENCH_REPORT_FD; ReportToParent writes
 * there, and the parent reads until end of file, then reaps the child. gProgram is read by
 * RunChild and ProgramBeside, so SetProgramPath should run before them.
 */
#include "BenchProcess.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Used until SetProgramPath replaces it.
std::string gProgram = "/proc/self/exe";
}

// Taken by value so that the sort leaves the caller's vector alone; an empty set gives all zeros.
Spread SpreadOf(std::vector<double> values)
{
    Spread spread;
    if (values.empty()) return spread;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    spread.min = values.front();
    spread.max = values.back();
    // Odd count: the middle value; even count: the mean of the two middle ones, so {1, 2, 3, 4}
    // gives 2.5.
    spread.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return spread;
}

void PrintSpread(const char* name, const Spread& spread, const char* unit, double bound)
{
    printf("%-34s %9.3f / %9.3f / %9.3f %s", name, spread.min, spread.median, spread.max, unit);
    // A bound of 0 or less prints no verdict.
    if (bound > 0) printf("   (bound %.3f: %s)", bound, spread.median <= bound ? "met" : "NOT MET");
    printf("\n");
    fflush(stdout);
}

double WallSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double ProcessCpuSeconds()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double ThreadCpuSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    size_t length = strlen(field);
    while (std::getline(status, line))
    {
        // The name must be followed directly by ':'; for "VmHWM:   1234 kB" strtol skips the
        // spaces, reads 1234 and stops at " kB".
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return strtol(line.c_str() + length + 1, nullptr, 10);
    }
    return -1;
}

void SetProgramPath(const char* argv0)
{
    // Children are started by absolute path, whatever folder they run in.
    char resolved[4096];
    // readlink writes no terminator, so one byte is kept free for it; when it fails argv0 is used
    // as given.
    ssize_t n = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
    if (n > 0)
    {
        resolved[n] = 0;
        gProgram = resolved;
    }
    else if (argv0)
        gProgram = argv0;
}

ChildRun RunChild(const std::vector<std::string>& arguments)
{
    return RunProgram(gProgram, arguments);
}

std::string ProgramBeside(const char* name)
{
    size_t slash = gProgram.rfind('/');
    // The folder of gProgram with its trailing slash, plus the name; with no slash in the path the
    // name alone.
    return (slash == std::string::npos ? std::string() : gProgram.substr(0, slash + 1)) + name;
}

ChildRun RunProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    ChildRun run;
    int channel[2];
    if (pipe(channel) != 0) return run;
    double start = WallSeconds();
    pid_t child = fork();
    if (child < 0)
    {
        close(channel[0]);
        close(channel[1]);
        return run;
    }
    if (child == 0)
    {
        // The child keeps only the write end; the descriptor stays open across execv, and its
        // number reaches the new program through the environment.
        close(channel[0]);
        std::string fd = std::to_string(channel[1]);
        setenv("PELLU_BENCH_REPORT_FD", fd.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // _exit skips the parent's atexit handlers and stdio flushing when execv fails.
        _exit(127);
    }
    // The parent must close its own write end, or read would never see end of file after the child
    // exits.
    close(channel[1]);
    char block[4096];
    bool first = true;
    for (;;)
    {
        ssize_t got = read(channel[0], block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        // 0 means every writer has closed the pipe; any other error also ends the read.
        if (got <= 0) break;
        if (first)
        {
            run.firstReport = WallSeconds() - start;
            first = false;
        }
        run.report.append(block, static_cast<size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    // A child that exited 0 but never wrote a byte still counts as failed.
    run.ok = !first && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ok)
        fprintf(stderr, "benchmark: the child %s exited with %d after reporting \"%s\"\n",
                arguments.empty() ? "" : arguments[0].c_str(), WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                run.report.c_str());
    return run;
}

PairedRun RunPaired(int repetition, const std::vector<std::string>& gameArguments, const std::string& reference,
                    const std::vector<std::string>& referenceArguments)
{
    PairedRun run;
    // Odd repetitions run the game first, even ones the reference first.
    if (repetition % 2)
    {
        run.game = RunChild(gameArguments);
        run.reference = RunProgram(reference, referenceArguments);
    }
    else
    {
        run.reference = RunProgram(reference, referenceArguments);
        run.game = RunChild(gameArguments);
    }
    return run;
}

void ReportToParent(const std::string& text)
{
    const char* fd = getenv("PELLU_BENCH_REPORT_FD");
    // With no parent, the report goes to standard output.
    if (!fd)
    {
        printf("%s", text.c_str());
        fflush(stdout);
        return;
    }
    int out = atoi(fd);
    size_t done = 0;
    // write may take only part of the text, so it is repeated until all is sent; an error or a
    // zero write gives up silently.
    while (done < text.size())
    {
        ssize_t n = write(out, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

std::string ArgumentValue(int argc, char** argv, const char* name, const std::string& fallback)
{
    // The first argument with the prefix wins: for name "frames", "--frames=600" gives "600".
    // HasArgument below needs an exact match.
    std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < argc; i++)
        if (strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) return argv[i] + prefix.size();
    return fallback;
}

bool HasArgument(int argc, char** argv, const char* flag)
{
    for (int i = 1; i < argc; i++)
        if (strcmp(argv[i], flag) == 0) return true;
    return false;
}
