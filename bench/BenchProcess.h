#pragma once

#include <string>
#include <vector>

// What the benchmarks and their reference programs share, none of it the
// engine's: clocks and memory figures of this process, the spread of
// repeated figures, and child processes that report back.

// The smallest, median and largest of a set of figures.
struct Spread
{
    double min = 0;
    double median = 0;
    double max = 0;
};
Spread SpreadOf(std::vector<double> values);
// "name  min / median / max  unit" on standard output, with the bound the
// median is held to (0 for none) and whether it holds.
void PrintSpread(const char* name, const Spread& spread, const char* unit, double bound);

double WallSeconds();
// User and system time of every thread of this process.
double ProcessCpuSeconds();
// The same of the calling thread alone.
double ThreadCpuSeconds();
// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when missing.
long StatusKiB(const char* field);

// A child process runs this same program with the arguments and writes its
// report on the descriptor named by the environment variable
// PELLU_BENCH_REPORT_FD. The parent's clock starts just before the child
// is made; firstReport is the time to the first byte of the report (the
// child's first frame, for start-up), the report is everything written.
struct ChildRun
{
    bool ok = false;
    double firstReport = 0;
    std::string report;
};
ChildRun RunChild(const std::vector<std::string>& arguments);
// The same with another program.
ChildRun RunProgram(const std::string& program, const std::vector<std::string>& arguments);
// The game (this program with its arguments) and a reference program, run
// one after the other, the reference first in even repetitions, so that
// neither always meets the caches the other leaves.
struct PairedRun
{
    ChildRun game;
    ChildRun reference;
};
PairedRun RunPaired(int repetition, const std::vector<std::string>& gameArguments, const std::string& reference,
                    const std::vector<std::string>& referenceArguments);
// In the child: writes the text to the parent; nothing when run alone.
void ReportToParent(const std::string& text);
// The program's own path, for RunChild.
void SetProgramPath(const char* argv0);
// A program in the same folder as this one (the reference programs).
std::string ProgramBeside(const char* name);

// Value of a "--name=value" argument, or the fallback.
std::string ArgumentValue(int argc, char** argv, const char* name, const std::string& fallback);
bool HasArgument(int argc, char** argv, const char* flag);
