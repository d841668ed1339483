// Resident memory of the game on a 128-chunk DXT1 level, against a bare
// Allegro program that opens the same window and draws a few frames.
//
//   memory_benchmark [--repetitions=5]
//
// Each is a process of its own that reports its resident set at the end
// and its peak (VmRSS and VmHWM). The game runs the demo game (every
// picture, sound and music loaded at start-up) in a scratch folder and
// loads a generated map of 32 by 4 chunks of 256 by 256 pixels stored as
// DXT1, whose script only sets the start. The player is then carried
// across the whole level in rows, 24 pixels a tick, so that every chunk
// comes into view and uploads its textures (and those left behind for 301
// ticks drop them again), each tick followed by its frame. The bare
// program opens a window of the game's size and draws 60 frames. Printed:
// each repetition, then the min / median / max of the game's resident
// memory above the bare program's, at the end and at the peak, and how
// much of it start-up took (before the map) and the level (after).

#include "BareWindow.h"
#include "BenchGame.h"
#include "BenchSupport.h"

#include "actors/PlayerTarrow.h"
#include "engine/EngineRecord.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
const int kStride = 24;
const int kRowStep = 180;

std::string MemoryLine()
{
    return std::to_string(StatusKiB("VmRSS")) + " " + std::to_string(StatusKiB("VmHWM")) + "\n";
}

int RunBare(int argc, char** argv)
{
    int width = 0, height = 0;
    if (sscanf(ArgumentValue(argc, argv, "size", "").c_str(), "%dx%d", &width, &height) != 2) return 1;
    if (!OpenBareWindow(width, height)) return 1;
    for (int i = 0; i < 60; i++) DrawBareFrame();
    ReportToParent(MemoryLine());
    return 0;
}

int RunGame(int argc, char** argv)
{
    std::string folder = ArgumentValue(argc, argv, "folder", "");
    if (folder.empty() || chdir(folder.c_str()) != 0) return 1;
    BenchGame game;
    if (!game.Boot({"-redirect", "memory-game.log"})) return 1;
    long booted = StatusKiB("VmRSS");
    if (!game.EnterMap("Wide")) return 1;
    long loaded = StatusKiB("VmRSS");
    PlayerTarrow* player = GetPlayer();
    GeneratedMap map;
    int width = map.columns * 256, height = map.rows * 256;
    for (int y = kRowStep / 2; y < height; y += kRowStep)
    {
        for (int x = 0; x < width; x += kStride)
        {
            player->SetPositionAutoCenter(static_cast<float>(x), static_cast<float>(y), 0.0f);
            player->vx = player->vy = 0.0f;
            player->health = PlayerTarrow::kMaxHealth;
            game.Step();
        }
    }
    EngineRecord* e = GetEngineRecord();
    std::string line = std::to_string(e->display ? al_get_display_width(e->display) : 0) + "x" +
                       std::to_string(e->display ? al_get_display_height(e->display) : 0) + " " +
                       std::to_string(booted) + " " + std::to_string(loaded) + " " + MemoryLine();
    ReportToParent(line);
    game.Shutdown();
    return 0;
}

double MiB(long kib)
{
    return static_cast<double>(kib) / 1024.0;
}
}

int main(int argc, char** argv)
{
    SetProgramPath(argv[0]);
    std::string child = ArgumentValue(argc, argv, "child", "");
    if (child == "bare") return RunBare(argc, argv);
    if (child == "game") return RunGame(argc, argv);

    int repetitions = atoi(ArgumentValue(argc, argv, "repetitions", "5").c_str());
    std::string prepared = PreparedGameFolder();
    GeneratedMap map;
    map.dxt1 = true;
    std::string file = GeneratedMapFile(map);
    ScratchGame game;
    if (prepared.empty() || file.empty() || !game.Make(prepared) || !game.Link("Data/Maps/Wide.vlf", file) ||
        !game.Write("Data/Scripts/Maps/Wide.lua", "MapM_SetPlayerStart(24, 24, 0)\n"))
        return 1;
    const std::vector<std::string> gameArgs = {"--child=game", "--folder=" + game.Path()};

    std::vector<double> rss, peak, startup, level;
    for (int i = 0; i < repetitions; i++)
    {
        ChildRun played = RunChild(gameArgs);
        char size[32] = "";
        long booted = 0, loaded = 0, gameRss = 0, gameHwm = 0;
        if (!played.ok ||
            sscanf(played.report.c_str(), "%31s %ld %ld %ld %ld", size, &booted, &loaded, &gameRss, &gameHwm) != 5)
        {
            fprintf(stderr, "memory_benchmark: the game failed in repetition %d\n", i + 1);
            return 1;
        }
        ChildRun bare = RunChild({"--child=bare", std::string("--size=") + size});
        long bareRss = 0, bareHwm = 0;
        if (!bare.ok || sscanf(bare.report.c_str(), "%ld %ld", &bareRss, &bareHwm) != 2)
        {
            fprintf(stderr, "memory_benchmark: the bare program failed in repetition %d\n", i + 1);
            return 1;
        }
        rss.push_back(MiB(gameRss - bareRss));
        peak.push_back(MiB(gameHwm - bareHwm));
        startup.push_back(MiB(booted - bareRss));
        level.push_back(MiB(gameRss - booted));
        printf("repetition %d (window %s): bare %.1f MiB (peak %.1f); game %.1f MiB after start-up, %.1f with the map "
               "loaded, %.1f at the end (peak %.1f): %.1f MiB above the bare program (peak %.1f)\n",
               i + 1, size, MiB(bareRss), MiB(bareHwm), MiB(booted), MiB(loaded), MiB(gameRss), MiB(gameHwm),
               rss.back(), peak.back());
        fflush(stdout);
    }
    printf("resident memory above the bare program on a 128-chunk DXT1 level, %d repetitions (min / median / max):\n",
           repetitions);
    PrintSpread("at the end", SpreadOf(rss), "MiB", 48);
    PrintSpread("at the peak", SpreadOf(peak), "MiB", 48);
    printf("of which:\n");
    PrintSpread("start-up on the demo data", SpreadOf(startup), "MiB", 0);
    PrintSpread("the level, loaded and crossed", SpreadOf(level), "MiB", 0);
    return 0;
}
