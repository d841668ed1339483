// Start-up to the first frame on the demo data, against the load reference:
// a program without the engine that opens the same window and uploads the
// same pictures and font atlases.
//
//   startup_benchmark [--repetitions=15]
//
// Each is a process of its own, timed by this program from just before it
// is made to the moment it says its first frame has been flipped. The game
// runs the demo game (its start-up scripts load every picture, sound and
// music) in a scratch folder, with its log in a file there, and starts as
// the program does: start-up, the tick timer, then the main loop until the
// first frame, which follows the first tick. A first run of the game, not
// counted, also reads back every texture it holds at its first frame into
// a file (TextureSnapshot): the reference (load_reference) starts Allegro,
// opens a window of the game's size, uploads those textures, clears and
// flips. One run of each, not counted, fills the file cache; then the
// repetitions alternate which goes first. Printed: each repetition, then
// the min / median / max of both and of their ratio (bound 1.2).

#include "BenchSupport.h"
#include "TextureSnapshot.h"

#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "engine/LoopState.h"
#include "engine/MainLoop.h"
#include "engine/Startup.h"

#include <allegro5/allegro.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
const double kBound = 1.2;
int gFrames = 0;

void CountFrame()
{
    gFrames++;
}

int RunGame(int argc, char** argv)
{
    std::string folder = ArgumentValue(argc, argv, "folder", "");
    std::string snapshot = ArgumentValue(argc, argv, "snapshot", "");
    if (folder.empty() || chdir(folder.c_str()) != 0) return 1;
    std::vector<std::string> words = {"pellu", "-redirect", "startup.log"};
    std::vector<char*> args;
    for (std::string& word : words) args.push_back(&word[0]);
    args.push_back(nullptr);
    FrameGrabHook = CountFrame;
    if (!BootEngine(static_cast<int>(words.size()), args.data())) return 1;
    EngineRecord* e = GetEngineRecord();
    LoopState state;
    ClearLoopState(&state);
    al_start_timer(e->tickTimer);
    state.lastFpsTime = al_get_time();
    while (gFrames == 0 && !e->quit) RunLoopIteration(&state);
    if (!snapshot.empty())
    {
        std::vector<SnapshotTexture> textures = ReadLiveTextures();
        if (!WriteTextures(snapshot, textures)) return 1;
        fprintf(stderr, "startup_benchmark: %zu textures, %.1f MiB of texels\n", textures.size(),
                static_cast<double>(TextureBytes(textures)) / (1 << 20));
    }
    char line[64];
    snprintf(line, sizeof line, "frame %dx%d\n", e->display ? al_get_display_width(e->display) : 0,
             e->display ? al_get_display_height(e->display) : 0);
    ReportToParent(line);
    // What shutting down costs is no part of starting up.
    fflush(nullptr);
    _exit(0);
}
}

int main(int argc, char** argv)
{
    SetProgramPath(argv[0]);
    std::string child = ArgumentValue(argc, argv, "child", "");
    if (child == "game") return RunGame(argc, argv);

    int repetitions = atoi(ArgumentValue(argc, argv, "repetitions", "15").c_str());
    std::string prepared = PreparedGameFolder();
    ScratchGame game;
    if (prepared.empty() || !game.Make(prepared)) return 1;
    const std::vector<std::string> gameArgs = {"--child=game", "--folder=" + game.Path()};
    std::string snapshot = game.Path() + "/startup-textures.bin";

    ChildRun warm = RunChild({"--child=game", "--folder=" + game.Path(), "--snapshot=" + snapshot});
    int width = 0, height = 0;
    if (!warm.ok || sscanf(warm.report.c_str(), "frame %dx%d", &width, &height) != 2)
    {
        fprintf(stderr, "startup_benchmark: the game did not draw its first frame\n");
        return 1;
    }
    std::vector<SnapshotTexture> textures;
    if (!ReadTextures(snapshot, &textures)) return 1;
    printf("the game holds %zu textures at its first frame, %.1f MiB of texels\n", textures.size(),
           static_cast<double>(TextureBytes(textures)) / (1 << 20));
    std::string reference = ProgramBeside("load_reference");
    const std::vector<std::string> referenceArgs = {"--textures=" + snapshot,
                                                    "--size=" + std::to_string(width) + "x" + std::to_string(height)};
    if (!RunChild(gameArgs).ok || !RunProgram(reference, referenceArgs).ok) return 1;

    std::vector<double> loaded, started, ratio;
    for (int i = 0; i < repetitions; i++)
    {
        PairedRun run = RunPaired(i, gameArgs, reference, referenceArgs);
        const ChildRun& referenceRun = run.reference;
        const ChildRun& gameRun = run.game;
        if (!referenceRun.ok || !gameRun.ok)
        {
            fprintf(stderr, "startup_benchmark: repetition %d failed\n", i + 1);
            return 1;
        }
        loaded.push_back(1000 * referenceRun.firstReport);
        started.push_back(1000 * gameRun.firstReport);
        ratio.push_back(gameRun.firstReport / referenceRun.firstReport);
        printf("repetition %d: reference %.1f ms, game %.1f ms, ratio %.2f\n", i + 1, loaded.back(), started.back(),
               ratio.back());
        fflush(stdout);
    }
    printf("start-up to the first frame, window %dx%d, %d repetitions (min / median / max):\n", width, height,
           repetitions);
    PrintSpread("reference: window and textures", SpreadOf(loaded), "ms", 0);
    PrintSpread("game on the demo data", SpreadOf(started), "ms", 0);
    PrintSpread("ratio game / reference", SpreadOf(ratio), "", kBound);
    return 0;
}
