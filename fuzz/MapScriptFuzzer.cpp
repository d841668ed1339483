// The map script path: the game, started in a scratch folder (under an X
// server; -blockaudio), loads the map "Fuzz" and plays it. The input picks
// the map file (one of four maps made by vlfmake at start, or bytes of its
// own) and is read as a map script: a run of calls of the functions a map
// script uses to place the level's actors and queue its events, with names, words and numbers
// (among them huge, negative and not-a-number ones) taken from the input,
// and sometimes the wrong number of arguments. The map is loaded through
// MapManager::LoadMapFile; the 90 ticks of the level intro pass (the map
// manager's update alone, which only counts them), then 30 game-gear ticks
// run the actors, and one frame draws it all: the level's layers, the
// actors, the map's screens and the GUI.

#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "engine/LoopState.h"
#include "engine/MainLoop.h"
#include "engine/Startup.h"
#include "scripting/DataLibrary.h"
#include "world/MapManager.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
const int kTicks = 30;
LoopState gLoop;
std::vector<std::string> gMaps;

struct Function
{
    const char* name;
    int fewest;
    int most;
    // The first so many arguments are mostly names.
    int names;
};

// What a map script calls, with the argument counts each takes.
const Function kFunctions[] = {
    {"Create_SpawnPoint", 4, 4, 0},      {"Platform_Create", 1, 1, 0},         {"MovingPlatform_Create", 1, 1, 0},
    {"Platform_SetProperty", 1, 5, 1},   {"Platform_GetProperty", 1, 1, 1},    {"MovingPlatform_AddNode", 2, 2, 0},
    {"ZoneTrigger_Create", 6, 6, 0},     {"ZoneTrigger_GetProperty", 1, 1, 1}, {"Create_WaterZone", 5, 5, 0},
    {"Create_WarpZone", 6, 6, 0},        {"GoalPost_Spawn", 4, 4, 0},          {"NPC_Spawn", 6, 6, 0},
    {"NPC_SetProperty", 1, 5, 1},        {"DL_PopActiveEntity", 0, 0, 0},      {"MapM_SetPlayerStart", 3, 3, 0},
    {"MapM_SetStaticBGData", 4, 4, 0},   {"MapM_Shake", 2, 2, 0},              {"MapM_SetNextLevel", 1, 1, 1},
    {"MapM_SetMusic", 1, 1, 1},          {"MapM_SetOverlayColor", 4, 4, 0},    {"MapBGM_CreatePack", 1, 1, 0},
    {"MapBGM_SetPackProperty", 1, 5, 1}, {"Skitterling_SetBatFlag", 1, 1, 0},  {"Spider_SetDiamondFlag", 1, 1, 0},
    {"TallyScreenAI_Spawn", 0, 0, 0},    {"SEQ_PushEvent", 2, 4, 2},           {"DA_SetType", 1, 2, 1},
    {"ME_AddLine", 1, 1, 1},             {"Camera_SetProperty", 1, 8, 1},
};

const char* const kWords[] = {
    "Dimensions", "Clipped", "Animation", "AnimationInfo", "LogicScript", "RenderScript", "Dialogue",
    "Image", "Depth", "Appearances", "ForceScroll", "Crossfade", "Crossfade Images", "Crossfade Slot",
    "Activate", "IsFirstTrigger", "IsPlayerAtop", "DEATHPIT", "deathpit", "NEXT", "Forest1", "lake2",
    "CastleBoss", "Desert1", "Fuzz", "TallyScreen", "Data/Scripts/Zone.lua", "Data/Scripts/Missing.lua",
    "Root/Animations/Fuzz", "Root/Images/Fuzz", "This", "Player", "X", "X|Y", "", "A",
    // Events, what they do and the camera's properties.
    "MapEvent", "Blocker", "Timer", "ManualExecute", "ControlLock", "ControlUnlock", "DialogueAction",
    "EmulateControl", "EmulateAnimation", "BeginCredits", "BeginEnding", "MakeNPCsHappy", "Show", "Hide",
    "Clear", "AddLine", "Portrait", "Dialogue Complete", "Boundaries", "CurrentPos", "Rectangle", "ZoneData",
    "NewPusher", "ScriptControl", "FuzzZoneRuns = 1",
};
const double kNumbers[] = {0, 1, -1, 2, 5, 8, 12, 16, 24, 64, 100, 240, 255, 256, 900, 1e4, -1e4, 2147483647.0,
                           -2147483648.0, 4294967296.0, 1e30, -1e30, 0.5, -0.5, 1e-30};

std::string Word(FuzzedDataProvider& in)
{
    if (in.ConsumeBool()) return kWords[in.ConsumeIntegralInRange<size_t>(0, std::size(kWords) - 1)];
    return "N" + std::to_string(in.ConsumeIntegralInRange<int>(0, 7));
}

std::string Number(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange<int>(0, 3))
    {
    case 0: return "(0/0)";
    case 1: return in.ConsumeBool() ? "math.huge" : "-math.huge";
    case 2:
    {
        char text[40];
        snprintf(text, sizeof text, "%.17g", kNumbers[in.ConsumeIntegralInRange<size_t>(0, std::size(kNumbers) - 1)]);
        return text;
    }
    default: return std::to_string(in.ConsumeIntegralInRange<int>(-300, 1300));
    }
}

std::string Argument(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange<int>(0, 9))
    {
    case 0: return "nil";
    case 1: return in.ConsumeBool() ? "true" : "false";
    case 2:
    case 3: return "'" + Word(in) + "'";
    default: return Number(in);
    }
}

std::string MakeScript(FuzzedDataProvider& in)
{
    std::string script;
    int calls = in.ConsumeIntegralInRange<int>(0, 60);
    for (int i = 0; i < calls && in.remaining_bytes() > 0; i++)
    {
        const Function& f = kFunctions[in.ConsumeIntegralInRange<size_t>(0, std::size(kFunctions) - 1)];
        int count = in.ConsumeIntegralInRange<int>(f.fewest, f.most);
        // Now and then a wrong count.
        if (in.ConsumeIntegralInRange<int>(0, 15) == 0) count = in.ConsumeIntegralInRange<int>(0, 7);
        script += f.name;
        script += "(";
        for (int a = 0; a < count; a++)
        {
            if (a > 0) script += ", ";
            script += (a < f.names && in.ConsumeBool()) ? "'" + Word(in) + "'" : Argument(in);
        }
        script += ")\n";
    }
    return script;
}

bool WriteFile(const std::string& path, const void* data, size_t size)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = size == 0 || fwrite(data, 1, size, file) == size;
    return fclose(file) == 0 && ok;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Copy(const std::string& from, const std::string& to)
{
    std::string text = ReadFile(from);
    return !text.empty() && WriteFile(to, text.data(), text.size());
}

// Four maps by vlfmake from the pictures in the seed folder.
bool MakeMaps()
{
    const std::string seeds = PELLU_FUZZ_SEEDS;
    const std::string vlfmake = PELLU_VLF_TOOL;
    const char* const variants[] = {
        "--map-back back.png --map-front front.png --map-clip clip.png --chunk 8x8",
        "--map-back back.png --map-clip clip.png --chunk 4x16 --map-dxt1",
        "--map-back back.png --map-front front.png --map-clip clip.png --chunk 16x16 --extra 7 Fuzz",
        "--map-back back.png --map-clip clip.png --chunk 3x5",
    };
    char* here = getcwd(nullptr, 0);
    const std::string folder = here ? here : ".";
    free(here);
    for (size_t i = 0; i < std::size(variants); i++)
    {
        std::string file = "map" + std::to_string(i) + ".vlf";
        std::string command = "cd '" + seeds + "' && " + vlfmake + " '" + folder + "/" + file + "' " + variants[i] +
                              " >/dev/null";
        if (system(command.c_str()) != 0) return false;
        gMaps.push_back(ReadFile(file));
    }
    return true;
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/pellu-fuzz-maps-XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0) abort();
    const std::string game = PELLU_SOURCE_DIR "/game/";
    mkdir("Data", 0755);
    mkdir("Data/Maps", 0755);
    mkdir("Data/Scripts", 0755);
    mkdir("Data/Scripts/Maps", 0755);
    mkdir("Shaders", 0755);
    mkdir("Saves", 0755);
    for (const char* file : {"Bootstrap.lua", "Configuration.lua", "Data/Scripts/SetupFuncs.lua", "Data/ZizurOvoro.ttf",
                             "Shaders/PaletteSwap.vert", "Shaders/PaletteSwap.frag"})
        if (!Copy(game + file, file)) abort();
    // No game data: the start-up script loads nothing.
    const char zone[] = "FuzzZoneRuns = (FuzzZoneRuns or 0) + 1\n";
    if (!WriteFile("Data/Scripts/Startup.lua", "", 0) || !WriteFile("Data/Scripts/Zone.lua", zone, sizeof zone - 1) ||
        !MakeMaps())
        abort();

    static char program[] = "pellu", block[] = "-blockaudio";
    char* argv[] = {program, block, nullptr};
    if (!BootEngine(2, argv)) abort();
    EngineRecord* e = GetEngineRecord();
    // Only the fuzzer makes events.
    if (e->display) al_unregister_event_source(e->eventQueue, al_get_display_event_source(e->display));
    al_unregister_event_source(e->eventQueue, al_get_keyboard_event_source());
    al_unregister_event_source(e->eventQueue, al_get_mouse_event_source());
    ClearLoopState(&gLoop);
    GameGear_Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    size_t choice = in.ConsumeIntegralInRange<size_t>(0, gMaps.size());
    std::string map;
    if (choice < gMaps.size()) map = gMaps[choice];
    else map = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<size_t>(0, 4096));
    std::string script = MakeScript(in);
    // To see what an input found: PELLU_FUZZ_SHOW=1 map_script_fuzzer FILE
    if (getenv("PELLU_FUZZ_SHOW")) fprintf(stderr, "map %zu of %zu (%zu bytes); script:\n%s", choice, gMaps.size(),
                                           map.size(), script.c_str());
    if (!WriteFile("Data/Maps/Fuzz.vlf", map.data(), map.size()) ||
        !WriteFile("Data/Scripts/Maps/Fuzz.lua", script.data(), script.size()))
        return 0;

    srand(1);
    MapManager* maps = GetMapManager();
    maps->LoadMapFile("Fuzz");
    // The intro only counts its ticks: the map manager's alone, then whole
    // game-gear ticks.
    while (maps->IsIntroActive()) maps->Update();
    for (int i = 0; i < kTicks; i++) GameGear_Timer(&gLoop);
    // The frame is drawn only when nothing waits in the queue.
    al_flush_event_queue(GetEngineRecord()->eventQueue);
    gLoop.redraw = true;
    GameGear_Render(&gLoop);

    // Whatever the script left active goes, so runs do not pile up.
    if (DataLibrary* library = GetDataLibrary())
    {
        while (library->GetActiveStackDepth() > 0) library->PopActiveEntity();
        library->SetActiveObjectPointer(nullptr);
    }
    return 0;
}
