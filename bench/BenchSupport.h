#pragma once

#include <string>
#include <vector>

// What the benchmarks share: clocks and memory figures of this process,
// the spread of repeated figures, child processes that report back, and
// the game folders and generated maps they run on.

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
// In the child: writes the text to the parent; nothing when run alone.
void ReportToParent(const std::string& text);
// The program's own path, for RunChild.
void SetProgramPath(const char* argv0);

// Value of a "--name=value" argument, or the fallback.
std::string ArgumentValue(int argc, char** argv, const char* name, const std::string& fallback);
bool HasArgument(int argc, char** argv, const char* flag);

// The game folder the benchmarks copy: the repository's game folder with
// its generated data, made by the CMake target bench_gamedata (scripts/bench
// builds it). Empty, with a message, when it has not been built.
std::string PreparedGameFolder();

// A scratch copy of a game folder under /tmp, linked file by file, so that
// files written into it never reach the original; removed at the end.
class ScratchGame
{
public:
    ScratchGame() = default;
    ~ScratchGame();
    ScratchGame(const ScratchGame&) = delete;
    ScratchGame& operator=(const ScratchGame&) = delete;

    bool Make(const std::string& from);
    const std::string& Path() const { return path; }
    // Writes a file (making its folders), replacing any link there.
    bool Write(const std::string& relative, const std::string& text) const;
    bool Exists(const std::string& relative) const;
    // Links a file of the working folder (absolute or relative) there.
    bool Link(const std::string& relative, const std::string& file) const;
    // Keeps the folder (for a child process that uses it after this one).
    void Keep() { keep = true; }

private:
    std::string path;
    bool keep = false;
};

// Gives every map of the folder's level list (Data/Maps) that has no map
// script of its own the stand-in script tests/support/LayoutPlacer.lua,
// which places the map's actors from its generated placement table. The
// names of the maps it gave one, in order.
std::vector<std::string> InstallLayoutScripts(const ScratchGame& game);
// The maps of the folder's level list, sorted by name.
std::vector<std::string> MapNames(const std::string& folder);

// A generated line-art map: columns by rows chunks of 256 by 256 pixels
// with back, front and collision layers, the ground a saw-tooth line two
// thirds of the way down.
struct GeneratedMap
{
    int columns = 32;
    int rows = 4;
    bool dxt1 = false;
};
// The map's lump file in the working folder, made with vlfmake (and its
// layer pictures) the first time it is asked for; empty, with a message,
// when it cannot be made.
std::string GeneratedMapFile(const GeneratedMap& map);
// The first solid row of the generated ground in a column.
int GeneratedGroundY(const GeneratedMap& map, int x);
