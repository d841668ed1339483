// Loading a map through the lump readers (textures are not uploaded: chunks
// upload when they come into view) against the raw read of the same file,
// both measured in each iteration, in alternating order, with the file in
// the page cache; and the same map loaded in the game, with the first
// frame after its intro, when the chunks in view upload their textures,
// against the frames that follow.
//
//   map_load_benchmark [--format=rgba|dxt1] [--chunks=COLUMNSxROWS] [benchmark flags]
//   map_load_benchmark --demo=NAME [benchmark flags]
//
// The map has chunks of 256 by 256 pixels with back, front and collision
// layers (32x4 chunks unless told otherwise); it is made once with vlfmake
// and kept in the working folder. With --demo, the demo game's map of that
// name instead, with its own script. LoadAgainstRead: each side's time
// includes giving its memory back; the counters give an iteration's mean
// raw read and load times and the ratio of the two. LoadAndFirstFrame (under
// an X server): the demo game started once in a scratch folder, its log in
// map-load.log there; each iteration times the raw read, MapManager's load
// of the map (its script only sets the start; the lump file is closed
// first, so that it is read again), then, after the 90 ticks of the intro
// (untimed), the first tick and frame of play, which upload the chunks in
// view, and the 30 ticks and frames after it; the counters give the mean
// raw read, load, first frame and steady frame, the load and first frame
// together against the raw read, and the load and first frame of the first
// iteration in the process (shaders compiled for the first time). The min and max rows of a run with
// repetitions give the spread of each.

#include "BenchGame.h"
#include "BenchSupport.h"

#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "graphics/LumpFormat.h"
#include "graphics/VeskoLumpManager.h"
#include "world/LineartLevel.h"
#include "world/LumpMapReader.h"
#include "world/MapManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
struct MapRequest
{
    GeneratedMap map;
    std::string path;
    std::string demo;  // a map of the demo game instead
};

MapRequest gMap;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The least a load must do: the file's bytes into memory with one read,
// into a block on a cache line (where the kernel copies fastest).
double TimeRawRead(size_t* bytes)
{
    auto start = std::chrono::steady_clock::now();
    int file = open(gMap.path.c_str(), O_RDONLY);
    struct stat info;
    if (file < 0 || fstat(file, &info) != 0) abort();
    size_t size = static_cast<size_t>(info.st_size);
    void* block = nullptr;
    if (posix_memalign(&block, 64, size + 1) != 0) abort();
    unsigned char* data = static_cast<unsigned char*>(block);
    size_t got = 0;
    while (got < size)
    {
        ssize_t n = read(file, data + got, size - got);
        if (n <= 0) abort();
        got += static_cast<size_t>(n);
    }
    close(file);
    benchmark::DoNotOptimize(data[size / 2]);
    free(data);
    *bytes = got;
    return Seconds(start);
}

// The map as the game loads it, and gone again.
double TimeLoad(bool* loaded)
{
    auto start = std::chrono::steady_clock::now();
    VeskoLumpManager lumps;
    lumps.Open(gMap.path.c_str());
    LineartLevel* level = nullptr;
    if (lumps.GetMapType(kMapInfoLumpName) == kMapTypeLineart) level = GetLineartLevel(&lumps, kMapInfoLumpName);
    PrecacheLevel(&lumps, level);
    *loaded = level != nullptr;
    if (level) benchmark::DoNotOptimize(level->IsSolidAt(100, 900));
    delete level;
    lumps.Close();
    return Seconds(start);
}

void LoadAgainstRead(benchmark::State& state)
{
    double readTotal = 0, loadTotal = 0;
    size_t bytes = 0;
    bool loaded = true;
    long long iteration = 0;
    for (auto _ : state)
    {
        // Alternating which goes first keeps either from always finding the
        // memory the other has just given back.
        double thisLoad;
        if (iteration++ % 2 == 0)
        {
            readTotal += TimeRawRead(&bytes);
            loadTotal += thisLoad = TimeLoad(&loaded);
        }
        else
        {
            loadTotal += thisLoad = TimeLoad(&loaded);
            readTotal += TimeRawRead(&bytes);
        }
        if (!loaded)
        {
            state.SkipWithError("the map did not load");
            break;
        }
        state.SetIterationTime(thisLoad);
    }
    double n = static_cast<double>(std::max<long long>(iteration, 1));
    state.counters["read_ms"] = 1000 * readTotal / n;
    state.counters["load_ms"] = 1000 * loadTotal / n;
    state.counters["ratio"] = readTotal > 0 ? loadTotal / readTotal : 0;
    state.counters["file_MB"] = static_cast<double>(bytes) / (1 << 20);
}

// The game, started once for every iteration of LoadAndFirstFrame.
struct Game
{
    ScratchGame folder;
    BenchGame game;
    bool ready = false;
};

Game* gGame = nullptr;
// The first load in the process and its first frame: what a player meets
// entering a level, the shaders of its pictures not compiled yet.
double gFirstLoad = -1, gFirstFrame = -1;

bool StartGame()
{
    gGame = new Game();
    std::string prepared = PreparedGameFolder();
    if (prepared.empty() || !gGame->folder.Make(prepared)) return false;
    if (gMap.demo.empty() && (!gGame->folder.Link("Data/Maps/Bench.vlf", gMap.path) ||
                              !gGame->folder.Write("Data/Scripts/Maps/Bench.lua", "MapM_SetPlayerStart(24, 24, 0)\n")))
        return false;
    if (!gMap.demo.empty() && InstallLayoutScripts(gGame->folder).size() > 0)
        printf("stand-in map scripts for the maps without one of their own\n");
    if (chdir(gGame->folder.Path().c_str()) != 0) return false;
    gGame->ready = gGame->game.Boot({"-redirect", "map-load.log"});
    if (gGame->ready) GameGear_Install();
    return gGame->ready;
}

void LoadAndFirstFrame(benchmark::State& state)
{
    if (!gGame || !gGame->ready)
    {
        state.SkipWithError("the game did not start");
        return;
    }
    const int kSteadyFrames = 30;
    double readTotal = 0, loadTotal = 0, firstTotal = 0, steadyTotal = 0;
    size_t bytes = 0;
    long long iteration = 0;
    MapManager* maps = GetMapManager();
    for (auto _ : state)
    {
        readTotal += TimeRawRead(&bytes);
        // A file already open is not read again.
        GetEngineRecord()->lumpManager->Close();
        auto start = std::chrono::steady_clock::now();
        bool loaded = maps->LoadMapFile(gMap.demo.empty() ? "Bench" : gMap.demo.c_str());
        double load = Seconds(start);
        if (!loaded)
        {
            state.SkipWithError("the map did not load");
            break;
        }
        // The tick that ends the intro streams the chunks in view.
        double first = 0;
        while (maps->IsIntroActive())
        {
            start = std::chrono::steady_clock::now();
            gGame->game.Step();
            first = Seconds(start);
        }
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteadyFrames; i++) gGame->game.Step();
        steadyTotal += Seconds(start) / kSteadyFrames;
        loadTotal += load;
        firstTotal += first;
        if (gFirstLoad < 0)
        {
            gFirstLoad = load;
            gFirstFrame = first;
        }
        iteration++;
        state.SetIterationTime(load + first);
    }
    double n = static_cast<double>(std::max<long long>(iteration, 1));
    state.counters["read_ms"] = 1000 * readTotal / n;
    state.counters["load_ms"] = 1000 * loadTotal / n;
    state.counters["first_frame_ms"] = 1000 * firstTotal / n;
    state.counters["steady_frame_ms"] = 1000 * steadyTotal / n;
    state.counters["ratio"] = readTotal > 0 ? (loadTotal + firstTotal) / readTotal : 0;
    state.counters["process_first_load_ms"] = 1000 * gFirstLoad;
    state.counters["process_first_frame_ms"] = 1000 * gFirstFrame;
}

double Smallest(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double Largest(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Takes this benchmark's own flags out of the command line; false (with a
// message) for a value it does not understand.
bool ParseMapFlags(int* argc, char** argv)
{
    int kept = 1;
    for (int i = 1; i < *argc; i++)
    {
        const char* arg = argv[i];
        if (strncmp(arg, "--format=", 9) == 0)
        {
            if (strcmp(arg + 9, "rgba") == 0) gMap.map.dxt1 = false;
            else if (strcmp(arg + 9, "dxt1") == 0) gMap.map.dxt1 = true;
            else
            {
                fprintf(stderr, "MapLoadBenchmark: --format takes rgba or dxt1, not %s\n", arg + 9);
                return false;
            }
        }
        else if (strncmp(arg, "--demo=", 7) == 0)
        {
            gMap.demo = arg + 7;
        }
        else if (strncmp(arg, "--chunks=", 9) == 0)
        {
            char tail = 0;
            if (sscanf(arg + 9, "%dx%d%c", &gMap.map.columns, &gMap.map.rows, &tail) != 2 || gMap.map.columns < 1 ||
                gMap.map.rows < 1 || gMap.map.columns > 999 || gMap.map.rows > 999)
            {
                fprintf(stderr, "MapLoadBenchmark: --chunks takes COLUMNSxROWS (1 to 999 each), not %s\n", arg + 9);
                return false;
            }
        }
        else
            argv[kept++] = argv[i];
    }
    *argc = kept;
    return true;
}
}

int main(int argc, char** argv)
{
    if (!ParseMapFlags(&argc, argv)) return 2;
    if (gMap.demo.empty())
        gMap.path = GeneratedMapFile(gMap.map);
    else if (!PreparedGameFolder().empty())
        gMap.path = PreparedGameFolder() + "/Data/Maps/" + gMap.demo + ".vlf";
    if (gMap.path.empty()) return 1;
    // The game runs in a folder of its own.
    char* absolute = realpath(gMap.path.c_str(), nullptr);
    if (!absolute) return 1;
    gMap.path = absolute;
    free(absolute);
    // Into the page cache before anything is timed.
    size_t bytes = 0;
    TimeRawRead(&bytes);
    benchmark::RegisterBenchmark(("LoadAgainstRead/" + gMap.path).c_str(), LoadAgainstRead)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("min", Smallest)
        ->ComputeStatistics("max", Largest);
    // Each iteration plays the 90 ticks of the intro, frames and all.
    benchmark::RegisterBenchmark(("LoadAndFirstFrame/" + gMap.path).c_str(), LoadAndFirstFrame)
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("min", Smallest)
        ->ComputeStatistics("max", Largest);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    SetProgramPath(argv[0]);
    if (!StartGame()) fprintf(stderr, "MapLoadBenchmark: the game did not start; LoadAndFirstFrame is skipped\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gGame->game.Shutdown();
    delete gGame;
    return 0;
}
