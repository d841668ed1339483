// Every map of the real game shows its floors above the HUD strip at the
// bottom of the picture: the ground Pellu can stand on, with the camera where
// it stands when he stands there; the rims of every pit; and the floor lines
// that the bosses lie on or come up from, wherever the camera can stand.
// Read from each map's own data, its collision picture and the camera bounds
// its script sets, for every map in the map folder, so that a new map is held
// to it as well.
#include "actors/Gloomwing.h"
#include "actors/Hydra.h"
#include "actors/PlayerTarrow.h"
#include "actors/SpawnPoint.h"
#include "actors/TimberWolf.h"
#include "engine/EngineRecord.h"
#include "core/NamedList.h"
#include "gui/GUISFlightMeter.h"
#include "support/Playthrough.h"
#include "world/Camera.h"
#include "world/EntityManager.h"
#include "world/LineartLevel.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// So many pixel rows of a floor show at least, as on the usual floor at y 144
// of a map one screen high: a floor whose top row only peeps out over the
// HUD does not read as ground.
const int kGroundShown = 8;

class MapFloorsTest : public PlaythroughFixture
{
};

std::vector<std::string> MapNames()
{
    std::vector<std::string> names;
    if (DIR* folder = opendir("Data/Maps"))
    {
        while (dirent* entry = readdir(folder))
        {
            std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".vlf") == 0)
                names.push_back(name.substr(0, name.size() - 4));
        }
        closedir(folder);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The top of the view as the camera clamps a view whose top is wanted at y.
int ClampedTop(Camera* camera, int y)
{
    camera->SetPosition(0, y);
    camera->ClampToBoundaries();
    return static_cast<int>(camera->GetViewHitbox().top);
}

// Runs of x with the same y, as "y 156 at x 264-467".
struct Finding
{
    int y;
    int x0;
    int x1;
    int top;
};

void Add(std::vector<Finding>* findings, int x, int y, int top)
{
    if (!findings->empty())
    {
        Finding& last = findings->back();
        if (last.y == y && last.top == top && last.x1 == x - 1)
        {
            last.x1 = x;
            return;
        }
    }
    findings->push_back({y, x, x, top});
}

std::string Describe(const std::string& map, const char* what, const std::vector<Finding>& findings)
{
    std::string text;
    for (const Finding& f : findings)
        text += map + ": " + what + " at y " + std::to_string(f.y) + ", x " + std::to_string(f.x0) + "-" +
                std::to_string(f.x1) + ", with the view's top at " + std::to_string(f.top) + "\n";
    return text;
}
}

TEST_F(MapFloorsTest, EveryMapShowsItsFloorsPitsAndBossFloorsAboveTheHUD)
{
    ASSERT_TRUE(BootRealGame());
    const std::vector<std::string> maps = MapNames();
    ASSERT_GE(maps.size(), 20u);
    GUISFlightMeter* hud = GetFlightMeter();
    ASSERT_NE(hud, nullptr);
    const int hudTop = static_cast<int>(hud->GetTop());
    ASSERT_EQ(hudTop, 180 - 28);
    const Hitbox& box = *GetPlayer()->GetHitboxPtr();
    const int pelluHeight = static_cast<int>(box.bottom - box.top);
    ASSERT_EQ(pelluHeight, 22);

    std::string wrong;
    for (const std::string& map : maps)
    {
        SCOPED_TRACE(map);
        EnterMap(map.c_str());
        ASSERT_TRUE(GetMapManager()->IsLevelLoaded());
        const LineartLevel* level = GetMapManager()->GetLevel();
        int width = 0, height = 0;
        level->GetSizeInPixels(&width, &height);
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        GetActiveCamera()->GetBoundaries(&minX, &minY, &maxX, &maxY);
        Camera camera(0, 0, 240, 180);
        camera.SetBoundaries(static_cast<int>(minX), static_cast<int>(minY), static_cast<int>(maxX),
                             static_cast<int>(maxY));
        // The camera standing as high as it can: the worst place for a floor.
        const int highestTop = ClampedTop(&camera, -1000000);

        bool wolf = false;
        std::vector<int> bossFloors;
        NamedList* list = GetEntityManager()->GetEntityList();
        for (int i = 0; i < list->GetCount(); i++)
        {
            SpawnPoint* spawn = dynamic_cast<SpawnPoint*>(static_cast<RootEntity*>(list->GetAt(i)));
            if (!spawn) continue;
            if (spawn->GetKind() == kKindTimberWolf) wolf = true;
            if (spawn->GetKind() == kKindGloomwing) bossFloors.push_back(int{Gloomwing::kFloorBottom});
            if (spawn->GetKind() == kKindHydra) bossFloors.push_back(int{Hydra::kSurface});
        }

        // A floor shows when its rows down to kGroundShown lie above the HUD
        // with the camera centred on Pellu standing on it (his box's centre,
        // as the camera follows him), and, in the timber wolf's arena, with
        // the view the wolf holds there (its left edge at the arena's, its
        // top at 0).
        auto shows = [&](int x, int y, int* top) {
            *top = ClampedTop(&camera, y - pelluHeight / 2 - 90);
            if (y - *top + kGroundShown > hudTop) return false;
            if (wolf && x >= TimberWolf::kArenaLeft && x < TimberWolf::kArenaLeft + 240)
            {
                *top = 0;
                if (y + kGroundShown > hudTop) return false;
            }
            return true;
        };

        // Ground: a solid pixel with room for Pellu above it.
        std::vector<Finding> ground;
        for (int x = 0; x < width; x++)
        {
            int air = 0;
            for (int y = 0; y < height; y++)
            {
                if (!level->IsSolidAt(x, y))
                {
                    air++;
                    continue;
                }
                int top = 0;
                if (air >= pelluHeight && !shows(x, y, &top)) Add(&ground, x, y, top);
                air = 0;
            }
        }
        wrong += Describe(map, "ground", ground);

        // Pits: the runs of the bottom row without ground; their rims are the
        // tops of the ground on either side.
        std::vector<Finding> rims;
        for (int x = 0; x < width;)
        {
            if (level->IsSolidAt(x, height - 1))
            {
                x++;
                continue;
            }
            int end = x;
            while (end < width && !level->IsSolidAt(end, height - 1)) end++;
            for (int rim : {x - 1, end})
            {
                if (rim < 0 || rim >= width) continue;
                int y = height - 1;
                while (y > 0 && level->IsSolidAt(rim, y - 1)) y--;
                int top = 0;
                if (!shows(rim, y, &top)) Add(&rims, rim, y, top);
            }
            x = end;
        }
        wrong += Describe(map, "the rim of a pit", rims);

        // A boss that lies on a floor line of its own, or comes up from
        // below one, does so wholly above the HUD.
        for (int floor : bossFloors)
        {
            if (floor - highestTop > hudTop)
                wrong += map + ": a boss's floor at y " + std::to_string(floor) + ", with the view's top at " +
                         std::to_string(highestTop) + "\n";
        }
    }
    EXPECT_EQ(wrong, "");
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}
