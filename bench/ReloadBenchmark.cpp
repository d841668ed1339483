// Reloading a map as a death does (MapManager::LoadMapFile of the map
// already loaded) with 1,000, 5,000 and 20,000 enemies alive, to show the
// time growing in step with the entities.
//
//   reload_benchmark [--repetitions=9] [--counts=1000,5000,20000]
//
// The demo game starts in a scratch folder (its log in reload.log there)
// and loads a small generated map (4 by 1 chunks of 256 by 256 pixels,
// DXT1), once under a name for each count. The map's script places that
// many spawn points of the four small kinds along the ground; each makes
// its enemy at once (untimed), so twice the count of entities stand in the
// list beside the player. Timed: the reload, which deletes them all and
// runs the script that places the spawn points again. Each repetition
// times every count in turns, the fastest of three reloads each. Printed:
// each repetition, the min / median / max of the reload and of its time per
// enemy at each count, and of the time per enemy at each count against that
// at the smallest: about 1 for a reload linear in its entities, about the
// ratio of the counts (20) for a quadratic one. The bound is 2: the
// smallest count fits the caches in some runs and not in others, which
// puts 1.3 to 1.8 on the largest count from run to run.

#include "BenchGame.h"
#include "BenchSupport.h"

#include "actors/SpawnPoint.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
const double kLinearBound = 2.0;
const int kTries = 3;

std::string CrowdScript(int count, const GeneratedMap& map)
{
    // Spread along the ground of the whole map, a few pixels above it.
    int width = map.columns * 256;
    std::ostringstream script;
    script << "MapM_SetPlayerStart(24, 24, 0)\n"
           << "Skitterling_SetBatFlag(false)\nSpider_SetDiamondFlag(false)\n"
           << "local kinds = {1, 2, 3, 7}\n"
           << "for i = 0, " << count - 1 << " do\n"
           << "    local x = 40 + (i * 37) % " << width - 80 << "\n"
           << "    local y = " << map.rows * 256 * 2 / 3 << " + math.floor((x % 300) / 3) - 40\n"
           << "    Create_SpawnPoint('Crowd' .. i, x, y, kinds[i % 4 + 1])\n"
           << "end\n";
    return script.str();
}

// Every spawn point that has not made its enemy makes it now.
int SpawnAll()
{
    NamedList* list = GetEntityManager()->GetEntityList();
    // The points first: spawning appends the enemies to the list.
    std::vector<SpawnPoint*> points;
    for (void* data = list->Begin(); data; data = list->Next())
        if (SpawnPoint* point = dynamic_cast<SpawnPoint*>(static_cast<RootEntity*>(data))) points.push_back(point);
    for (SpawnPoint* point : points)
        if (point->GetSpawnedId() == 0) point->Spawn();
    return list->GetCount();
}

std::vector<int> ParseCounts(const std::string& text)
{
    std::vector<int> counts;
    std::istringstream words(text);
    std::string word;
    while (std::getline(words, word, ','))
    {
        int n = atoi(word.c_str());
        if (n > 0) counts.push_back(n);
    }
    return counts;
}
}

int main(int argc, char** argv)
{
    SetProgramPath(argv[0]);
    int repetitions = atoi(ArgumentValue(argc, argv, "repetitions", "9").c_str());
    std::vector<int> counts = ParseCounts(ArgumentValue(argc, argv, "counts", "1000,5000,20000"));
    if (counts.empty() || repetitions < 1)
    {
        fprintf(stderr, "reload_benchmark: give --counts as whole numbers above 0 and --repetitions of 1 or more\n");
        return 2;
    }
    GeneratedMap map;
    map.columns = 4;
    map.rows = 1;
    map.dxt1 = true;
    std::string prepared = PreparedGameFolder();
    std::string file = GeneratedMapFile(map);
    ScratchGame game;
    if (prepared.empty() || file.empty() || !game.Make(prepared)) return 1;
    for (int count : counts)
    {
        std::string name = "Crowd" + std::to_string(count);
        if (!game.Link("Data/Maps/" + name + ".vlf", file) ||
            !game.Write("Data/Scripts/Maps/" + name + ".lua", CrowdScript(count, map)))
            return 1;
    }
    if (chdir(game.Path().c_str()) != 0) return 1;
    BenchGame play;
    if (!play.Boot({"-redirect", "reload.log"}))
    {
        fprintf(stderr, "reload_benchmark: the game did not start\n");
        return 1;
    }

    std::vector<std::vector<double>> milliseconds(counts.size()), perEnemy(counts.size()), against(counts.size());
    std::vector<int> entities(counts.size(), 0);
    for (int r = 0; r < repetitions; r++)
    {
        printf("repetition %d:", r + 1);
        for (size_t i = 0; i < counts.size(); i++)
        {
            std::string name = "Crowd" + std::to_string(counts[i]);
            MapManager* maps = GetMapManager();
            if (!maps->GetMapName() || name != maps->GetMapName())
            {
                if (!play.EnterMap(name.c_str())) return 1;
            }
            // The fastest of a few: what the shared machine leaves of it.
            double seconds = 0;
            for (int k = 0; k < kTries; k++)
            {
                entities[i] = SpawnAll();
                double start = WallSeconds();
                bool loaded = maps->LoadMapFile(name.c_str());
                double took = WallSeconds() - start;
                if (!loaded) return 1;
                if (k == 0 || took < seconds) seconds = took;
            }
            milliseconds[i].push_back(1000 * seconds);
            perEnemy[i].push_back(1e6 * seconds / counts[i]);
            against[i].push_back(perEnemy[i].back() / perEnemy[0].back());
            printf("  %d enemies (%d entities) %.1f ms", counts[i], entities[i], milliseconds[i].back());
            fflush(stdout);
        }
        printf("\n");
    }
    play.Shutdown();

    printf("map reload with its entities, %d repetitions (min / median / max):\n", repetitions);
    for (size_t i = 0; i < counts.size(); i++)
    {
        std::string label = "reload, " + std::to_string(counts[i]) + " enemies";
        PrintSpread(label.c_str(), SpreadOf(milliseconds[i]), "ms", 0);
        label = "  per enemy, " + std::to_string(counts[i]);
        PrintSpread(label.c_str(), SpreadOf(perEnemy[i]), "us", 0);
    }
    for (size_t i = 1; i < counts.size(); i++)
    {
        std::string label = "per enemy, " + std::to_string(counts[i]) + " / " + std::to_string(counts[0]);
        PrintSpread(label.c_str(), SpreadOf(against[i]), "", kLinearBound);
    }
    return 0;
}
