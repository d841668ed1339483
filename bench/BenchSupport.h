#pragma once

#include "BenchProcess.h"

#include <string>
#include <vector>

// What the benchmarks that run the game share: the game folders and the
// generated maps they run on.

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
