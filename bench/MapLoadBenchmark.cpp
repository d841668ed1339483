// Loading a map through the lump readers (textures are not uploaded: chunks
// upload when they come into view) against the raw read of the same file,
// both measured in each iteration, in alternating order, with the file in
// the page cache.
//
//   map_load_benchmark [--format=rgba|dxt1] [--chunks=COLUMNSxROWS] [benchmark flags]
//
// The map has chunks of 256 by 256 pixels with back, front and collision
// layers (32x4 chunks unless told otherwise); it is made once with vlfmake
// and kept in the working folder. Each side's time includes giving its
// memory back. The counters give an iteration's mean raw read and load
// times and the ratio of the two; the min and max rows of a run with
// repetitions give the spread of that ratio.

#include "BenchSupport.h"

#include "graphics/LumpFormat.h"
#include "graphics/VeskoLumpManager.h"
#include "world/LineartLevel.h"
#include "world/LumpMapReader.h"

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
    gMap.path = GeneratedMapFile(gMap.map);
    if (gMap.path.empty()) return 1;
    // Into the page cache before anything is timed.
    size_t bytes = 0;
    TimeRawRead(&bytes);
    benchmark::RegisterBenchmark(("LoadAgainstRead/" + gMap.path).c_str(), LoadAgainstRead)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("min", Smallest)
        ->ComputeStatistics("max", Largest);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
