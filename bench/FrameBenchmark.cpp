// The CPU a frame of the busiest demo level takes at 1920 by 1080, against
// a bare Allegro program that only clears and flips a window of that size.
//
//   frame_benchmark [--repetitions=9] [--frames=600] [--size=1920x1080] [--level=NAME]
//   frame_benchmark --prepare-only ...   (keeps the scratch game folder and
//                                         prints the game child's arguments)
//
// Each repetition runs both, each in a process of its own, in alternating
// order; a process counts the CPU time of all its threads (the software
// renderer's included) over its measured frames, after warming up. The
// game runs the demo game in a scratch folder with the window size set in
// its configuration; the busiest level is the map with the most entities
// once its script has run (unless --level names one). Maps without a map
// script of their own get the stand-in that places their actors from their
// placement tables. In the level the player walks right and left in turns
// of 240 ticks and jumps every 45; a frame is one tick and the frame drawn
// after it, as in a game that keeps up, and frames of the level intro or
// end, or of a screen transition, are not counted (a death in a pit
// restarts the map through its intro). Printed: each repetition, then the
// min / median / max of both and of their ratio; besides, the same for the
// drawing thread alone (the software renderer draws in threads of its own,
// which stand in for a graphics card).

#include "BareWindow.h"
#include "BenchGame.h"
#include "BenchSupport.h"

#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"
#include "world/TransitionManager.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
const int kWarmupFrames = 120;
const int kTurnTicks = 240;
const int kJumpEvery = 45;
const int kJumpHold = 12;

struct Size
{
    int width = 1920;
    int height = 1080;
};

Size ParseSize(const std::string& text)
{
    Size size;
    if (sscanf(text.c_str(), "%dx%d", &size.width, &size.height) != 2) size = Size();
    return size;
}

int RunBare(int argc, char** argv)
{
    Size size = ParseSize(ArgumentValue(argc, argv, "size", "1920x1080"));
    int frames = atoi(ArgumentValue(argc, argv, "frames", "600").c_str());
    if (!OpenBareWindow(size.width, size.height)) return 1;
    for (int i = 0; i < kWarmupFrames; i++) DrawBareFrame();
    double cpu = ProcessCpuSeconds(), wall = WallSeconds(), own = ThreadCpuSeconds();
    for (int i = 0; i < frames; i++) DrawBareFrame();
    cpu = ProcessCpuSeconds() - cpu;
    wall = WallSeconds() - wall;
    own = ThreadCpuSeconds() - own;
    char line[128];
    snprintf(line, sizeof line, "%.6f %.6f %.6f %d\n", 1000 * cpu / frames, 1000 * wall / frames, 1000 * own / frames,
             frames);
    ReportToParent(line);
    return 0;
}

bool FrameCounts()
{
    MapManager* map = GetMapManager();
    TransitionManager* transitions = GetTransitionManager();
    return map && !map->IsIntroActive() && !map->IsLevelEnding() && !(transitions && transitions->IsBlocking());
}

// The scripted walk: right and left in turns, a jump every so often.
void Steer(BenchGame& game, int tick)
{
    int turn = tick / kTurnTicks;
    if (tick % kTurnTicks == 0)
    {
        game.Release(turn % 2 ? ALLEGRO_KEY_RIGHT : ALLEGRO_KEY_LEFT);
        game.Press(turn % 2 ? ALLEGRO_KEY_LEFT : ALLEGRO_KEY_RIGHT);
    }
    if (tick % kJumpEvery == 0) game.Press(ALLEGRO_KEY_Z);
    if (tick % kJumpEvery == kJumpHold) game.Release(ALLEGRO_KEY_Z);
}

int RunGame(int argc, char** argv)
{
    std::string folder = ArgumentValue(argc, argv, "folder", "");
    std::string level = ArgumentValue(argc, argv, "level", "");
    int frames = atoi(ArgumentValue(argc, argv, "frames", "600").c_str());
    if (folder.empty() || chdir(folder.c_str()) != 0) return 1;
    BenchGame game;
    if (!game.Boot({"-redirect", "frame-game.log"}) || !game.EnterMap(level.c_str())) return 1;
    int tick = 0;
    for (; tick < kWarmupFrames; tick++)
    {
        Steer(game, tick);
        game.Step();
    }
    double cpu = 0, wall = 0, own = 0;
    int counted = 0, skipped = 0;
    while (counted < frames && skipped < 20 * frames)
    {
        Steer(game, tick++);
        bool counts = FrameCounts();
        int before = game.FramesDrawn();
        double cpu0 = ProcessCpuSeconds(), wall0 = WallSeconds(), own0 = ThreadCpuSeconds();
        game.Step();
        double cpu1 = ProcessCpuSeconds(), wall1 = WallSeconds(), own1 = ThreadCpuSeconds();
        if (counts && FrameCounts() && game.FramesDrawn() > before)
        {
            cpu += cpu1 - cpu0;
            wall += wall1 - wall0;
            own += own1 - own0;
            counted++;
        }
        else
            skipped++;
    }
    if (counted == 0) return 1;
    char line[256];
    snprintf(line, sizeof line, "%.6f %.6f %.6f %d skipped=%d map=%s\n", 1000 * cpu / counted,
             1000 * wall / counted, 1000 * own / counted, counted, skipped, GetMapManager()->GetMapName() ? GetMapManager()->GetMapName() : "(none)");
    ReportToParent(line);
    game.Shutdown();
    return 0;
}

// Every map loaded in turn: "name entities" a line.
int RunSurvey(int argc, char** argv)
{
    std::string folder = ArgumentValue(argc, argv, "folder", "");
    if (folder.empty() || chdir(folder.c_str()) != 0) return 1;
    BenchGame game;
    if (!game.Boot({"-redirect", "frame-survey.log"})) return 1;
    std::string report;
    for (const std::string& map : MapNames("."))
    {
        if (!game.EnterMap(map.c_str())) continue;
        report += map + " " + std::to_string(GetEntityManager()->GetEntityList()->GetCount()) + "\n";
    }
    ReportToParent(report);
    game.Shutdown();
    return 0;
}

std::string BusiestLevel(const std::string& folder)
{
    ChildRun survey = RunChild({"--child=survey", "--folder=" + folder});
    std::istringstream lines(survey.report);
    std::string name, busiest;
    int count = 0, most = -1;
    while (lines >> name >> count)
    {
        if (count > most)
        {
            most = count;
            busiest = name;
        }
    }
    if (!busiest.empty()) printf("busiest level: %s (%d entities after its script ran)\n", busiest.c_str(), most);
    return busiest;
}

// A child's "cpu wall own frames ..." (milliseconds a frame: the process,
// the clock, the drawing thread alone).
struct FrameFigures
{
    double cpu = 0;
    double wall = 0;
    double own = 0;
    std::string rest;
};

bool ParseFrameReport(const std::string& report, FrameFigures* figures)
{
    int used = 0;
    if (sscanf(report.c_str(), "%lf %lf %lf %n", &figures->cpu, &figures->wall, &figures->own, &used) != 3) return false;
    figures->rest = report.substr(static_cast<size_t>(used));
    return figures->cpu > 0 && figures->own > 0;
}
}

int main(int argc, char** argv)
{
    SetProgramPath(argv[0]);
    std::string child = ArgumentValue(argc, argv, "child", "");
    if (child == "bare") return RunBare(argc, argv);
    if (child == "game") return RunGame(argc, argv);
    if (child == "survey") return RunSurvey(argc, argv);

    int repetitions = atoi(ArgumentValue(argc, argv, "repetitions", "9").c_str());
    std::string frames = ArgumentValue(argc, argv, "frames", "600");
    std::string sizeText = ArgumentValue(argc, argv, "size", "1920x1080");
    Size size = ParseSize(sizeText);
    std::string prepared = PreparedGameFolder();
    ScratchGame game;
    if (prepared.empty() || !game.Make(prepared)) return 1;
    std::vector<std::string> standIns = InstallLayoutScripts(game);
    if (!standIns.empty())
    {
        printf("stand-in map scripts (placing actors from the placement tables) for:");
        for (const std::string& map : standIns) printf(" %s", map.c_str());
        printf("\n");
    }
    // The demo's configuration, then the benchmark's window size.
    std::ifstream configuration(prepared + "/Configuration.lua");
    std::string text((std::istreambuf_iterator<char>(configuration)), std::istreambuf_iterator<char>());
    text += "OM_SetOption(\"WinSizeX\", " + std::to_string(size.width) + ")\nOM_SetOption(\"WinSizeY\", " +
            std::to_string(size.height) + ")\n";
    if (!game.Write("Configuration.lua", text)) return 1;

    std::string level = ArgumentValue(argc, argv, "level", "");
    if (level.empty()) level = BusiestLevel(game.Path());
    if (level.empty()) return 1;
    if (HasArgument(argc, argv, "--prepare-only"))
    {
        // For profiling a child by hand.
        game.Keep();
        printf("--child=game --folder=%s --level=%s --frames=%s\n", game.Path().c_str(), level.c_str(),
               frames.c_str());
        return 0;
    }

    std::vector<double> bare, played, ratio, bareOwn, playedOwn, ownRatio;
    for (int i = 0; i < repetitions; i++)
    {
        const std::vector<std::string> bareArgs = {"--child=bare", "--size=" + sizeText, "--frames=" + frames};
        const std::vector<std::string> gameArgs = {"--child=game", "--folder=" + game.Path(), "--level=" + level,
                                                   "--frames=" + frames};
        ChildRun first = RunChild(i % 2 ? gameArgs : bareArgs);
        ChildRun second = RunChild(i % 2 ? bareArgs : gameArgs);
        const ChildRun& bareRun = i % 2 ? second : first;
        const ChildRun& gameRun = i % 2 ? first : second;
        FrameFigures b, g;
        if (!bareRun.ok || !gameRun.ok || !ParseFrameReport(bareRun.report, &b) || !ParseFrameReport(gameRun.report, &g))
        {
            fprintf(stderr, "frame_benchmark: repetition %d failed\n", i + 1);
            return 1;
        }
        bare.push_back(b.cpu);
        played.push_back(g.cpu);
        ratio.push_back(g.cpu / b.cpu);
        bareOwn.push_back(b.own);
        playedOwn.push_back(g.own);
        ownRatio.push_back(g.own / b.own);
        printf("repetition %d: bare %.3f ms CPU a frame (drawing thread %.3f, wall %.3f), game %.3f ms (drawing thread "
               "%.3f, wall %.3f), ratio %.2f; game frames: %s",
               i + 1, b.cpu, b.own, b.wall, g.cpu, g.own, g.wall, g.cpu / b.cpu, g.rest.c_str());
        fflush(stdout);
    }
    printf("CPU a frame at %dx%d, level %s, %d repetitions (min / median / max):\n", size.width, size.height,
           level.c_str(), repetitions);
    PrintSpread("bare clear and flip, process", SpreadOf(bare), "ms", 0);
    PrintSpread("game frame, process", SpreadOf(played), "ms", 0);
    PrintSpread("ratio game / bare, process", SpreadOf(ratio), "", 1.5);
    PrintSpread("bare, drawing thread alone", SpreadOf(bareOwn), "ms", 0);
    PrintSpread("game, drawing thread alone", SpreadOf(playedOwn), "ms", 0);
    PrintSpread("ratio, drawing thread alone", SpreadOf(ownRatio), "", 0);
    return 0;
}
