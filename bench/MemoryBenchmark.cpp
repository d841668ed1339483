// Resident memory of the game after start-up on the demo data, and on a
// 128-chunk DXT1 level crossed whole, each against the load reference
// holding the same textures.
//
//   memory_benchmark [--repetitions=5]
//
// Each is a process of its own that reports its resident set (VmRSS) and
// its peak (VmHWM). The game runs the demo game (every picture, sound and
// music loaded at start-up) in a scratch folder, draws its first frame,
// then loads a generated map of 32 by 4 chunks of 256 by 256 pixels stored
// as DXT1, whose script only sets the start. The player is then carried
// across the whole level in rows, 24 pixels a tick, so that every chunk
// comes into view and uploads its textures (and those left behind for 301
// ticks drop them again), each tick followed by its frame. A first run of
// the game, not counted, reads back the textures it holds after start-up
// and at the end into two files (TextureSnapshot); the reference
// (load_reference) opens a window of the game's size, uploads one of them,
// clears and flips. Printed: each repetition, then the min / median / max
// of the game's resident memory above the reference's, after start-up
// and at the end of the level (bound 16 MiB each), and the game's peak.
// (The reference's own peak holds the file it read the textures from.)

#include "BenchGame.h"
#include "BenchSupport.h"
#include "TextureSnapshot.h"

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
const double kBoundMiB = 16;

bool Snapshot(const std::string& path)
{
    return path.empty() || WriteTextures(path, ReadLiveTextures());
}

int RunGame(int argc, char** argv)
{
    std::string folder = ArgumentValue(argc, argv, "folder", "");
    std::string atStart = ArgumentValue(argc, argv, "snapshot-start", "");
    std::string atEnd = ArgumentValue(argc, argv, "snapshot-end", "");
    if (folder.empty() || chdir(folder.c_str()) != 0) return 1;
    BenchGame game;
    if (!game.Boot({"-redirect", "memory-game.log"})) return 1;
    // The first frame, as a player sees it.
    game.Step();
    long booted = StatusKiB("VmRSS");
    if (!Snapshot(atStart)) return 1;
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
    long end = StatusKiB("VmRSS"), peak = StatusKiB("VmHWM");
    if (!Snapshot(atEnd)) return 1;
    EngineRecord* e = GetEngineRecord();
    std::string line = std::to_string(e->display ? al_get_display_width(e->display) : 0) + "x" +
                       std::to_string(e->display ? al_get_display_height(e->display) : 0) + " " +
                       std::to_string(booted) + " " + std::to_string(loaded) + " " + std::to_string(end) + " " +
                       std::to_string(peak) + "\n";
    ReportToParent(line);
    game.Shutdown();
    return 0;
}

double MiB(long kib)
{
    return static_cast<double>(kib) / 1024.0;
}

bool RunReference(const std::string& textures, const std::string& size, long* rss, long* peak)
{
    ChildRun run = RunProgram(ProgramBeside("load_reference"), {"--textures=" + textures, "--size=" + size});
    return run.ok && sscanf(run.report.c_str(), "frame %ld %ld", rss, peak) == 2;
}

void PrintTextures(const char* when, const std::string& path)
{
    std::vector<SnapshotTexture> textures;
    if (ReadTextures(path, &textures))
        printf("the game holds %zu textures %s, %.1f MiB of texels\n", textures.size(), when,
               static_cast<double>(TextureBytes(textures)) / (1 << 20));
}
}

int main(int argc, char** argv)
{
    SetProgramPath(argv[0]);
    std::string child = ArgumentValue(argc, argv, "child", "");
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
    std::string atStart = game.Path() + "/textures-start.bin", atEnd = game.Path() + "/textures-end.bin";
    ChildRun recorded =
        RunChild({"--child=game", "--folder=" + game.Path(), "--snapshot-start=" + atStart, "--snapshot-end=" + atEnd});
    char size[32] = "";
    if (!recorded.ok || sscanf(recorded.report.c_str(), "%31s", size) != 1)
    {
        fprintf(stderr, "memory_benchmark: the game failed in its first run\n");
        return 1;
    }
    PrintTextures("after start-up", atStart);
    PrintTextures("at the end of the level", atEnd);

    std::vector<double> startup, level, gameStart, gameEnd, referenceStart, referenceEnd, peak;
    for (int i = 0; i < repetitions; i++)
    {
        ChildRun played = RunChild(gameArgs);
        long booted = 0, loaded = 0, gameRss = 0, gameHwm = 0;
        if (!played.ok || sscanf(played.report.c_str(), "%31s %ld %ld %ld %ld", size, &booted, &loaded, &gameRss,
                                 &gameHwm) != 5)
        {
            fprintf(stderr, "memory_benchmark: the game failed in repetition %d\n", i + 1);
            return 1;
        }
        long startRss = 0, startHwm = 0, endRss = 0, endHwm = 0;
        if (!RunReference(atStart, size, &startRss, &startHwm) || !RunReference(atEnd, size, &endRss, &endHwm))
        {
            fprintf(stderr, "memory_benchmark: the reference failed in repetition %d\n", i + 1);
            return 1;
        }
        gameStart.push_back(MiB(booted));
        gameEnd.push_back(MiB(gameRss));
        referenceStart.push_back(MiB(startRss));
        referenceEnd.push_back(MiB(endRss));
        startup.push_back(MiB(booted - startRss));
        level.push_back(MiB(gameRss - endRss));
        peak.push_back(MiB(gameHwm));
        printf("repetition %d (window %s): after start-up game %.1f MiB, reference %.1f; at the end game %.1f MiB "
               "(peak %.1f), reference %.1f\n",
               i + 1, size, MiB(booted), MiB(startRss), MiB(gameRss), MiB(gameHwm), MiB(endRss));
        fflush(stdout);
    }
    printf("resident memory, %d repetitions (min / median / max):\n", repetitions);
    PrintSpread("reference after start-up", SpreadOf(referenceStart), "MiB", 0);
    PrintSpread("game after start-up", SpreadOf(gameStart), "MiB", 0);
    PrintSpread("game above the reference, start-up", SpreadOf(startup), "MiB", kBoundMiB);
    PrintSpread("reference, level's textures", SpreadOf(referenceEnd), "MiB", 0);
    PrintSpread("game at the end of the level", SpreadOf(gameEnd), "MiB", 0);
    PrintSpread("game above the reference, level", SpreadOf(level), "MiB", kBoundMiB);
    PrintSpread("game's peak", SpreadOf(peak), "MiB", 0);
    return 0;
}
