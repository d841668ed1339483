// Loading a map of 32 by 4 chunks of 256 by 256 pixels through the lump
// readers (textures are not uploaded: chunks upload when they come into
// view), against reading the same file's bytes into memory.

#include "graphics/VeskoLumpManager.h"
#include "world/LineartLevel.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
const int kColumns = 32, kRows = 4, kChunk = 256;
const char* kMapPath = "bench-map.vlf";

bool SavePicture(const char* path, int layer)
{
    int width = kColumns * kChunk, height = kRows * kChunk;
    al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE);
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP | ALLEGRO_NO_PREMULTIPLIED_ALPHA);
    ALLEGRO_BITMAP* bitmap = al_create_bitmap(width, height);
    if (!bitmap) return false;
    ALLEGRO_LOCKED_REGION* region = al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
    for (int y = 0; y < height; y++)
    {
        unsigned char* row = static_cast<unsigned char*>(region->data) + static_cast<ptrdiff_t>(y) * region->pitch;
        for (int x = 0; x < width; x++)
        {
            unsigned char* p = row + 4 * x;
            // A line-art-like picture: ground below a wavy line, strokes above.
            bool ground = y > 700 + (x % 300) / 3;
            bool stroke = (x * 7 + y * 3) % 97 < 3;
            if (layer == 0)
            {
                p[0] = static_cast<unsigned char>(x);
                p[1] = static_cast<unsigned char>(y);
                p[2] = ground ? 60 : 200;
                p[3] = 255;
            }
            else if (layer == 1)
            {
                p[0] = p[1] = p[2] = 20;
                p[3] = (stroke && y < 300) ? 255 : 0;
            }
            else
            {
                p[0] = p[1] = p[2] = (ground || stroke) ? 0 : 255;
                p[3] = 255;
            }
        }
    }
    al_unlock_bitmap(bitmap);
    bool ok = al_save_bitmap(path, bitmap);
    al_destroy_bitmap(bitmap);
    return ok;
}

bool MakeMap()
{
    if (FILE* existing = fopen(kMapPath, "rb"))
    {
        fclose(existing);
        return true;
    }
    if (!al_install_system(ALLEGRO_VERSION_INT, nullptr) || !al_init_image_addon()) return false;
    bool ok = SavePicture("bench-back.png", 0) && SavePicture("bench-front.png", 1) && SavePicture("bench-clip.png", 2);
    al_uninstall_system();
    if (!ok) return false;
    std::string command = std::string(PELLU_VLF_TOOL) + " " + kMapPath +
                          " --map-back bench-back.png --map-front bench-front.png --map-clip bench-clip.png";
    return system(command.c_str()) == 0;
}

void ReadFileBytes(benchmark::State& state)
{
    size_t total = 0;
    for (auto _ : state)
    {
        FILE* file = fopen(kMapPath, "rb");
        fseek(file, 0, SEEK_END);
        long size = ftell(file);
        fseek(file, 0, SEEK_SET);
        std::vector<char> bytes(static_cast<size_t>(size));
        total = fread(bytes.data(), 1, bytes.size(), file);
        fclose(file);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(total));
}

void LoadMapThroughReaders(benchmark::State& state)
{
    VeskoLumpManager lumps;
    for (auto _ : state)
    {
        lumps.Open(kMapPath);
        if (lumps.GetMapType("AMapInfo") != 1)
        {
            state.SkipWithError("the map did not load");
            break;
        }
        LineartLevel* level = lumps.GetLineartLevel("AMapInfo");
        lumps.PrecacheLevel(level);
        benchmark::DoNotOptimize(level->IsSolidAt(100, 900, true));
        delete level;
        lumps.Close();
    }
}
}

BENCHMARK(ReadFileBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadMapThroughReaders)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (!MakeMap())
    {
        fprintf(stderr, "MapLoadBenchmark: could not make %s with vlfmake\n", kMapPath);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
