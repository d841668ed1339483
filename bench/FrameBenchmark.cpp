// The CPU a frame of the busiest demo level takes, against a reference
// program that draws the same frames without the engine, at 960 by 720
// (the default window) and at 1920 by 1080.
//
//   frame_benchmark [--repetitions=9] [--frames=600] [--sizes=960x720,1920x1080] [--level=NAME]
//                   [--uncut]     (also the game with the fill cuts off, each repetition)
//   frame_benchmark --prepare-only ...   (keeps the scratch game folder and
//                                         prints the game child's arguments)
//
// The game runs the demo game in a scratch folder with the window size set
// in its configuration; the busiest level is the map with the most entities
// once its script has run (unless --level names one). Maps without a map
// script of their own get the stand-in that places their actors from their
// placement tables. In the level the player walks right and left in turns
// of 240 ticks and jumps every 45; a frame is one tick and the frame drawn
// after it, as in a game that keeps up, and frames of the level intro or
// end, or of a screen transition, are not counted (a death in a pit
// restarts the map through its intro).
//
// For each size, a first run of the game records the frames it measures
// (every textured quad of the background packs, the chunk layers, the
// sprites and the HUD, with its picture's texels, place, depth, texture
// coordinates, colour and drawing state; FrameScene). The reference
// program (frame_reference, Allegro and OpenGL alone) then draws those
// frames as the game draws them, without the fill cuts: each quad scaled into the
// same letterboxed viewport, in the same order, with blending, the alpha
// test and the depth test, then the copy of the frame before the flip, and
// the flip. Each repetition runs the game and the reference, each in a
// process of its own, in alternating order; a process counts the CPU time
// of all its threads (the software renderer's included) over its measured
// frames, after warming up. Printed: each repetition, then the min / median
// / max of the CPU, wall time and frames per second of both and of the
// ratio of their CPU a frame (bound 1.1).

#include "BenchGame.h"
#include "BenchSupport.h"
#include "FrameScene.h"

#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "graphics/FillCuts.h"
#include "graphics/Texture.h"
#include "graphics/Viewport.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"
#include "world/TransitionManager.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
const int kWarmupFrames = 120;
const int kTurnTicks = 240;
const int kJumpEvery = 45;
const int kJumpHold = 12;
const double kBound = 1.1;

struct Size
{
    int width = 1920;
    int height = 1080;
    std::string Text() const { return std::to_string(width) + "x" + std::to_string(height); }
};

std::vector<Size> ParseSizes(const std::string& text)
{
    std::vector<Size> sizes;
    std::istringstream words(text);
    std::string word;
    while (std::getline(words, word, ','))
    {
        Size size;
        if (sscanf(word.c_str(), "%dx%d", &size.width, &size.height) == 2 && size.width > 0 && size.height > 0)
            sizes.push_back(size);
    }
    return sizes;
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

// The level played from its start for the warm-up and then until the given
// frames have been counted; around each counted frame's step, before and
// after are called (the step's clocks, or the recording).
struct Counting
{
    int counted = 0;
    int skipped = 0;
};

bool PlayLevel(BenchGame& game, int argc, char** argv, const char* log, const std::function<void()>& before,
               const std::function<void(bool counted)>& after, Counting* counting)
{
    std::string folder = ArgumentValue(argc, argv, "folder", "");
    std::string level = ArgumentValue(argc, argv, "level", "");
    int frames = atoi(ArgumentValue(argc, argv, "frames", "600").c_str());
    if (folder.empty() || chdir(folder.c_str()) != 0) return false;
    if (!game.Boot({"-redirect", log}) || !game.EnterMap(level.c_str())) return false;
    if (HasArgument(argc, argv, "--uncut")) gFillCuts = false;
    int tick = 0;
    for (; tick < kWarmupFrames; tick++)
    {
        Steer(game, tick);
        game.Step();
    }
    while (counting->counted < frames && counting->skipped < 20 * frames)
    {
        Steer(game, tick++);
        bool counts = FrameCounts();
        int drawn = game.FramesDrawn();
        before();
        game.Step();
        bool counted = counts && FrameCounts() && game.FramesDrawn() > drawn;
        after(counted);
        if (counted) counting->counted++;
        else counting->skipped++;
    }
    return counting->counted > 0;
}

int RunGame(int argc, char** argv)
{
    double cpu = 0, wall = 0, own = 0, cpu0 = 0, wall0 = 0, own0 = 0;
    Counting counting;
    BenchGame game;
    bool played = PlayLevel(
        game, argc, argv, "frame-game.log",
        [&] {
            cpu0 = ProcessCpuSeconds();
            wall0 = WallSeconds();
            own0 = ThreadCpuSeconds();
        },
        [&](bool counted) {
            if (!counted) return;
            cpu += ProcessCpuSeconds() - cpu0;
            wall += WallSeconds() - wall0;
            own += ThreadCpuSeconds() - own0;
        },
        &counting);
    if (!played) return 1;
    char line[256];
    const char* map = GetMapManager()->GetMapName();
    snprintf(line, sizeof line, "%.6f %.6f %.6f %d skipped=%d map=%s\n", 1000 * cpu / counting.counted,
             1000 * wall / counting.counted, 1000 * own / counting.counted, counting.counted, counting.skipped,
             map ? map : "(none)");
    ReportToParent(line);
    game.Shutdown();
    return 0;
}

// Every textured quad of a frame, as the engine hands it over before it
// draws it, with its picture read back the first time it is seen.
class Recorder
{
public:
    static void Observe(const Texture& texture, float x0, float y0, float x1, float y1, float s0, float s1, float tTop,
                        float tBottom)
    {
        if (gRecorder) gRecorder->Add(texture, x0, y0, x1, y1, s0, s1, tTop, tBottom);
    }

    FrameScene scene;
    std::vector<SceneQuad> frame;
    static Recorder* gRecorder;

private:
    void Add(const Texture& texture, float x0, float y0, float x1, float y1, float s0, float s1, float tTop,
             float tBottom)
    {
        auto key = std::make_pair(&texture, texture.GetGLTexture());
        auto known = ids.find(key);
        int id;
        if (known != ids.end())
            id = known->second;
        else
        {
            SnapshotTexture picture;
            if (!ReadTexture(texture.GetGLTexture(), &picture)) return;
            id = static_cast<int>(scene.textures.size());
            scene.textures.push_back(std::move(picture));
            ids.emplace(key, id);
        }
        // Only a translation and a scale: every drawing of the engine.
        float m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        SceneQuad q;
        q.texture = id;
        q.x0 = m[0] * x0 + m[4] * y0 + m[12];
        q.y0 = m[1] * x0 + m[5] * y0 + m[13];
        q.x1 = m[0] * x1 + m[4] * y1 + m[12];
        q.y1 = m[1] * x1 + m[5] * y1 + m[13];
        q.z = m[2] * x0 + m[6] * y0 + m[14];
        q.s0 = s0;
        q.s1 = s1;
        q.tTop = tTop;
        q.tBottom = tBottom;
        glGetFloatv(GL_CURRENT_COLOR, q.colour);
        q.blend = glIsEnabled(GL_BLEND);
        q.alphaTest = glIsEnabled(GL_ALPHA_TEST);
        q.depthTest = glIsEnabled(GL_DEPTH_TEST);
        frame.push_back(q);
    }

    std::map<std::pair<const Texture*, unsigned>, int> ids;
};

Recorder* Recorder::gRecorder = nullptr;

int RecordScene(int argc, char** argv)
{
    std::string out = ArgumentValue(argc, argv, "scene", "");
    if (out.empty()) return 1;
    Recorder recorder;
    Recorder::gRecorder = &recorder;
    gTexturedQuadObserver = Recorder::Observe;
    Counting counting;
    BenchGame game;
    bool played = PlayLevel(
        game, argc, argv, "frame-scene.log", [&] { recorder.frame.clear(); },
        [&](bool counted) {
            if (counted) recorder.scene.frames.push_back(recorder.frame);
        },
        &counting);
    gTexturedQuadObserver = nullptr;
    Recorder::gRecorder = nullptr;
    if (!played) return 1;
    const Viewport& v = GetViewport();
    recorder.scene.viewport[0] = v.x;
    recorder.scene.viewport[1] = v.y;
    recorder.scene.viewport[2] = v.width;
    recorder.scene.viewport[3] = v.height;
    EngineRecord* e = GetEngineRecord();
    recorder.scene.logicalWidth = e->logicalWidth;
    recorder.scene.logicalHeight = e->logicalHeight;
    mkdir(out.c_str(), 0755);
    if (!WriteScene(out, recorder.scene)) return 1;
    size_t quads = 0;
    for (const std::vector<SceneQuad>& frame : recorder.scene.frames) quads += frame.size();
    char line[160];
    snprintf(line, sizeof line, "%zu frames, %zu quads, %zu pictures (%.1f MiB)\n", recorder.scene.frames.size(), quads,
             recorder.scene.textures.size(), static_cast<double>(TextureBytes(recorder.scene.textures)) / (1 << 20));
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

bool WriteConfiguration(const ScratchGame& game, const std::string& prepared, const Size& size)
{
    // The demo's configuration, then the benchmark's window size.
    std::ifstream configuration(prepared + "/Configuration.lua");
    std::string text((std::istreambuf_iterator<char>(configuration)), std::istreambuf_iterator<char>());
    text += "OM_SetOption(\"WinSizeX\", " + std::to_string(size.width) + ")\nOM_SetOption(\"WinSizeY\", " +
            std::to_string(size.height) + ")\n";
    return game.Write("Configuration.lua", text);
}

struct Series
{
    std::vector<double> cpu, wall, fps;
    void Add(const FrameFigures& f)
    {
        cpu.push_back(f.cpu);
        wall.push_back(f.wall);
        fps.push_back(1000.0 / f.wall);
    }
    void Print(const char* who) const
    {
        PrintSpread((std::string(who) + ", CPU a frame").c_str(), SpreadOf(cpu), "ms", 0);
        PrintSpread((std::string(who) + ", wall time a frame").c_str(), SpreadOf(wall), "ms", 0);
        PrintSpread((std::string(who) + ", frames a second").c_str(), SpreadOf(fps), "", 0);
    }
};

bool MeasureSize(const ScratchGame& game, const std::string& level, const Size& size, int repetitions,
                 const std::string& frames, bool uncut)
{
    std::string scene = game.Path() + "/scene-" + size.Text();
    const std::vector<std::string> gameArgs = {"--child=game", "--folder=" + game.Path(), "--level=" + level,
                                               "--frames=" + frames};
    std::vector<std::string> uncutArgs = gameArgs;
    uncutArgs.push_back("--uncut");
    const std::vector<std::string> referenceArgs = {"--scene=" + scene, "--size=" + size.Text(), "--frames=" + frames};
    ChildRun recorded = RunChild({"--child=scene", "--folder=" + game.Path(), "--level=" + level,
                                  "--frames=" + frames, "--scene=" + scene});
    if (!recorded.ok) return false;
    printf("%s: recorded %s", size.Text().c_str(), recorded.report.c_str());
    std::string reference = ProgramBeside("frame_reference");

    Series played, drawn, whole;
    std::vector<double> ratio, wallRatio, uncutRatio;
    for (int i = 0; i < repetitions; i++)
    {
        PairedRun run = RunPaired(i, gameArgs, reference, referenceArgs);
        const ChildRun& referenceRun = run.reference;
        const ChildRun& gameRun = run.game;
        FrameFigures r, g, u;
        if (!referenceRun.ok || !gameRun.ok || !ParseFrameReport(referenceRun.report, &r) ||
            !ParseFrameReport(gameRun.report, &g))
        {
            fprintf(stderr, "frame_benchmark: repetition %d at %s failed\n", i + 1, size.Text().c_str());
            return false;
        }
        played.Add(g);
        drawn.Add(r);
        ratio.push_back(g.cpu / r.cpu);
        wallRatio.push_back(g.wall / r.wall);
        printf("%s repetition %d: reference %.3f ms CPU a frame (wall %.3f), game %.3f ms (wall %.3f), ratio %.2f",
               size.Text().c_str(), i + 1, r.cpu, r.wall, g.cpu, g.wall, g.cpu / r.cpu);
        if (uncut)
        {
            ChildRun uncutRun = RunChild(uncutArgs);
            if (!uncutRun.ok || !ParseFrameReport(uncutRun.report, &u)) return false;
            whole.Add(u);
            uncutRatio.push_back(u.cpu / r.cpu);
            printf("; game without the fill cuts %.3f ms (wall %.3f)", u.cpu, u.wall);
        }
        printf("; game frames: %s", g.rest.c_str());
        fflush(stdout);
    }
    printf("a frame of %s at %s, %d repetitions (min / median / max):\n", level.c_str(), size.Text().c_str(),
           repetitions);
    drawn.Print("reference");
    played.Print("game");
    if (uncut) whole.Print("game without the fill cuts");
    PrintSpread("ratio game / reference, CPU", SpreadOf(ratio), "", kBound);
    PrintSpread("ratio game / reference, wall time", SpreadOf(wallRatio), "", 0);
    if (uncut) PrintSpread("ratio uncut game / reference, CPU", SpreadOf(uncutRatio), "", 0);
    return true;
}
}

int main(int argc, char** argv)
{
    SetProgramPath(argv[0]);
    std::string child = ArgumentValue(argc, argv, "child", "");
    if (child == "game") return RunGame(argc, argv);
    if (child == "scene") return RecordScene(argc, argv);
    if (child == "survey") return RunSurvey(argc, argv);

    int repetitions = atoi(ArgumentValue(argc, argv, "repetitions", "9").c_str());
    std::string frames = ArgumentValue(argc, argv, "frames", "600");
    std::vector<Size> sizes = ParseSizes(ArgumentValue(argc, argv, "sizes", "960x720,1920x1080"));
    if (sizes.empty() || repetitions < 1)
    {
        fprintf(stderr, "frame_benchmark: give --sizes as WIDTHxHEIGHT,... and --repetitions of 1 or more\n");
        return 2;
    }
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
    if (!WriteConfiguration(game, prepared, sizes.front())) return 1;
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
    bool uncut = HasArgument(argc, argv, "--uncut");
    for (const Size& size : sizes)
    {
        if (!WriteConfiguration(game, prepared, size) || !MeasureSize(game, level, size, repetitions, frames, uncut))
            return 1;
    }
    return 0;
}
