// One game-gear tick of a crowded level, as a share of the 16.7 ms a tick
// may take at 60 ticks a second.
//
//   tick_benchmark [benchmark flags]
//
// The demo game (its start-up scripts and data) starts in a scratch folder
// and loads a generated map of 32 by 4 chunks (128) of 256 by 256 pixels.
// The map's script places 200 spawn points of the four small kinds around
// the player's start, and 40 platforms, 10 moving platforms, 20 trigger
// zones (one around the start, whose script runs every tick), 10 water
// zones, 10 death pits and 10 warp bubbles along the level. After the
// level intro every spawn point makes its enemy at once, so 200 enemies
// live around the player in and near the view (an enemy further than 100
// pixels outside the view goes, as in the game). Each repetition loads the
// map afresh and times 600 ticks, one by one; between ticks the player's
// health is put back (untimed), so that the crowd can hurt but never kill
// it. The counters: the mean tick, its share of the budget, and the
// enemies and entities alive at the end. The game's log goes to
// tick_benchmark.log in the working folder.

#include "BenchGame.h"
#include "BenchSupport.h"

#include "actors/PlayerTarrow.h"
#include "actors/RootEnemy.h"
#include "actors/SpawnPoint.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "world/EntityManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
const double kTickBudgetSeconds = 1.0 / 60.0;
const int kTicksPerRepetition = 600;

// The start lies mid-level on the saw-tooth ground; the crowd around it
// within 200 pixels each way.
const char* const kCrowdScript = R"(
local cx = 4096
local ground = function(x) return 683 + math.floor((x % 300) / 3) + 1 end
MapM_SetPlayerStart(cx, ground(cx) - 40, 0)
MapM_SetStaticBGData(1, 1, 0, 0)
Skitterling_SetBatFlag(false)
Spider_SetDiamondFlag(false)

local kinds = {1, 2, 3, 7}
for i = 0, 199 do
    local kind = kinds[i % 4 + 1]
    local x = cx - 200 + (i * 37) % 400
    local y = ground(x) - 30 - (i * 13) % 90
    if kind == 2 then y = ground(x) - 150 end
    Create_SpawnPoint('Crowd' .. i, x, y, kind)
end

for i = 0, 39 do
    local x = 100 + i * 200
    Platform_Create('Shelf' .. i)
    Platform_SetProperty('Dimensions', x, ground(x) - 60, 36, 12)
    Platform_SetProperty('Animation', 'Root/Animations/Entities/Platform/Forest')
    DL_PopActiveEntity()
end
for i = 0, 9 do
    local x = 300 + i * 800
    MovingPlatform_Create('Lift' .. i)
    Platform_SetProperty('Dimensions', x, ground(x) - 90, 36, 12)
    Platform_SetProperty('Animation', 'Root/Animations/Entities/Lift/Forest')
    MovingPlatform_AddNode(x, ground(x) - 90)
    MovingPlatform_AddNode(x + 60, ground(x) - 90)
    DL_PopActiveEntity()
end
ZoneTrigger_Create('Around', cx - 150, 0, 300, 1024, 'Data/Scripts/Crowd Zone.lua')
DL_PopActiveEntity()
for i = 1, 19 do
    ZoneTrigger_Create('Zone' .. i, i * 400, 500, 40, 100, 'Data/Scripts/Crowd Zone.lua')
    DL_PopActiveEntity()
end
for i = 0, 9 do
    Create_WaterZone('Water' .. i, 500 + i * 760, 980, 120, 44)
    ZoneTrigger_Create('Pit' .. i, 560 + i * 760, 1012, 60, 12, 'DEATHPIT')
    DL_PopActiveEntity()
    Create_WarpZone('Bubble' .. i, 700 + i * 760, 560, 24, 24, 'Forest' .. (i % 3 + 1))
end
)";

struct Scene
{
    ScratchGame folder;
    BenchGame game;
    bool ready = false;
};

Scene* gScene = nullptr;

bool MakeScene()
{
    gScene = new Scene();
    std::string prepared = PreparedGameFolder();
    GeneratedMap map;
    std::string file = GeneratedMapFile(map);
    if (prepared.empty() || file.empty() || !gScene->folder.Make(prepared)) return false;
    if (!gScene->folder.Link("Data/Maps/Crowd.vlf", file) ||
        !gScene->folder.Write("Data/Scripts/Maps/Crowd.lua", kCrowdScript) ||
        !gScene->folder.Write("Data/Scripts/Crowd Zone.lua", "CrowdZoneRuns = (CrowdZoneRuns or 0) + 1\n"))
        return false;
    // The game's log goes into the working folder.
    char* here = getcwd(nullptr, 0);
    std::string log = std::string(here ? here : ".") + "/tick_benchmark.log";
    free(here);
    if (chdir(gScene->folder.Path().c_str()) != 0) return false;
    gScene->ready = gScene->game.Boot({"-redirect", log});
    return gScene->ready;
}

void Count(int* enemies, int* entities)
{
    NamedList* list = GetEntityManager()->GetEntityList();
    *entities = list->GetCount();
    *enemies = 0;
    for (int i = 0; i < list->GetCount(); i++)
        if (static_cast<RootEntity*>(list->GetAt(i))->IsEnemy()) ++*enemies;
}

// The map afresh, its intro over, and every spawn point's enemy made.
bool LoadCrowd()
{
    if (!gScene->game.EnterMap("Crowd")) return false;
    NamedList* list = GetEntityManager()->GetEntityList();
    int points = list->GetCount();
    for (int i = 0; i < points; i++)
    {
        // Those in the band around the view made theirs on the intro's
        // last tick.
        SpawnPoint* point = dynamic_cast<SpawnPoint*>(static_cast<RootEntity*>(list->GetAt(i)));
        if (point && point->GetSpawnedId() == 0) point->Spawn();
    }
    return true;
}

void GameGearTick(benchmark::State& state)
{
    if (!gScene->ready || !LoadCrowd())
    {
        state.SkipWithError("the crowd map did not load");
        return;
    }
    PlayerTarrow* player = GetPlayer();
    double total = 0;

    for (auto _ : state)
    {
        player->health = PlayerTarrow::kMaxHealth;
        auto start = std::chrono::steady_clock::now();
        gScene->game.TickOnly();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        total += seconds;
        state.SetIterationTime(seconds);
    }
    int enemies = 0, entities = 0;
    Count(&enemies, &entities);
    double mean = total / static_cast<double>(state.iterations());
    state.counters["tick_us"] = 1e6 * mean;
    state.counters["budget_pct"] = 100 * mean / kTickBudgetSeconds;
    state.counters["enemies"] = enemies;
    state.counters["entities"] = entities;
}

double Smallest(const std::vector<double>& values)
{
    return SpreadOf(values).min;
}

double Largest(const std::vector<double>& values)
{
    return SpreadOf(values).max;
}
}

int main(int argc, char** argv)
{
    SetProgramPath(argv[0]);
    if (!MakeScene())
    {
        fprintf(stderr, "TickBenchmark: the game did not start on the crowd map\n");
        return 1;
    }
    benchmark::RegisterBenchmark("GameGearTick/Crowd-128-chunks", GameGearTick)
        ->UseManualTime()
        ->Iterations(kTicksPerRepetition)
        ->Unit(benchmark::kMicrosecond)
        ->ComputeStatistics("min", Smallest)
        ->ComputeStatistics("max", Largest);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gScene->game.Shutdown();
    delete gScene;
    return 0;
}
