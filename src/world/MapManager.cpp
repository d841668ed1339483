#include "world/MapManager.h"

#include "core/DebugPrint.h"
#include "core/EngineRecord.h"
#include "core/TextHelpers.h"
#include "graphics/Font.h"
#include "graphics/LoadInterrupt.h"
#include "graphics/VeskoLumpManager.h"
#include "gui/GUIManager.h"
#include "world/EntityManager.h"
#include "world/LineartLevel.h"

#include <allegro5/allegro.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

MapManager::MapManager()
    : restartRequested(false), openSky(true), mapName(nullptr), zoom(1.0f), levelLoaded(false), level(nullptr),
      playerStartX(0.0f), playerStartY(0.0f), playerStartZ(0.0f), introActive(false), introTick(0),
      livesScreen(nullptr), fadeActive(false), fadeValue(0.0f), fadeSpeed(0.0f), levelEnding(false),
      levelEndTick(0), nextLevel(nullptr), music(nullptr), overlayOn(false), overlayColor{1.0f, 1.0f, 1.0f, 0.5f},
      backgroundModule(nullptr), shaking(false), shakeMode(1), shakeMagnitude(0.0f), shakeTicksLeft(0),
      shakeTotal(1), creditsFont(nullptr), creditsActive(false), creditsTick(0), endingActive(false),
      endingTick(0), endingClosingTick(0)
{
}

MapManager::~MapManager()
{
    delete creditsFont;
    free(mapName);
    free(nextLevel);
    free(music);
    UnloadLevel();
}

void MapManager::SetLevel(LineartLevel* newLevel)
{
    if (!newLevel) return;
    UnloadLevel();
    level = newLevel;
    levelLoaded = true;
}

void MapManager::UnloadLevel()
{
    if (levelLoaded) delete level;
    level = nullptr;
    levelLoaded = false;
}

void MapManager::SetMapName(const char* name)
{
    ResetString(&mapName, name);
}

void MapManager::SetPlayerStart(float x, float y, float z)
{
    playerStartX = x;
    playerStartY = y;
    playerStartZ = z;
}

void MapManager::GetPlayerStart(float* x, float* y, float* z) const
{
    if (x) *x = playerStartX;
    if (y) *y = playerStartY;
    if (z) *z = playerStartZ;
}

void MapManager::SetZoom(float z)
{
    zoom = z;
    if (zoom >= 2.0f) zoom = 2.0f;
    // Written so that a value that is not a number also ends at the floor.
    if (!(zoom > 0.4f)) zoom = 0.4f;
}

void MapManager::BeginLevelIntro()
{
    introActive = true;
    introTick = mapName && strcasecmp(mapName, "Credits") == 0 ? 90 : 0;
}

void MapManager::BeginWarp()
{
    if (levelEnding) return;
    levelEnding = true;
    levelEndTick = 172;
}

// ---- Map loading: the first steps only (file, map type, level, entities,
// HUD, event queue, intro), enough for the executor that loads a map. The
// camera reset and bounds, the background packs, the map script and the
// player's placement join with the whole loader.
namespace
{
void SetLoadingScreenSuppressed(bool on)
{
    if (LoadInterrupt* loading = GetLoadInterrupt()) loading->suppressed = on;
}

bool FailLoad(const char* line)
{
    DebugPopPrint("%s", line);
    SetLoadingScreenSuppressed(false);
    return false;
}
}

bool MapManager::LoadMapFile(const char* name)
{
    if (!name) return false;
    DebugPushPrint(true, "[LoadMapFile] Begin\n");
    DebugPrint("Pathname was %s\n", name);
    SetLoadingScreenSuppressed(true);
    char* path = static_cast<char*>(malloc(strlen(name) + sizeof "Data/Maps/" + sizeof ".vlf"));
    sprintf(path, "Data/Maps/%s.vlf", name);
    DebugPrint("Modified to %s\n", path);
    SetMapName(name);

    VeskoLumpManager* lumps = GetVeskoLumpManager();
    if (lumps) lumps->Open(path);
    free(path);
    if (!lumps || !lumps->IsFileOpen()) return FailLoad("[LoadMapFile] Failed, file i/o error.\n");

    int type = lumps->GetMapType("AMapInfo");
    DebugPrint("Map type was %i\n", type);
    if (type == -1) return FailLoad("[LoadMapFile] Failed, type was invalid or no MapInfo found.\n");
    if (type == 1)
    {
        DebugPrint("Map was 2D Line Art 2Depth\n");
        LineartLevel* loaded = lumps->GetLineartLevel("AMapInfo");
        if (!loaded) return FailLoad("[LoadMapFile] Failed, problem loading level.\n");
        SetLevel(loaded);
        DebugPrint("Precaching level\n");
        lumps->PrecacheLevel(loaded);
        DebugPrint("Storing sizes\n");
        DebugPrint("Finished 2D Line Art 2Depth\n");
    }

    playerStartX = 50.0f;
    playerStartY = 50.0f;
    if (EntityManager* entities = GetEntityManager())
    {
        entities->ClearNonPersistent();
        entities->ClearSpecialLists();
    }
    DebugPopPrint("[LoadMapFile] Done\n");
    SetLoadingScreenSuppressed(false);
    if (GUIManager* gui = GetGUIManager()) gui->ShowFlightMeter();
    // Input and ticks that piled up during the load are dropped.
    if (ALLEGRO_EVENT_QUEUE* queue = GetEngineRecord()->eventQueue)
    {
        ALLEGRO_EVENT event;
        while (al_get_next_event(queue, &event))
        {
        }
    }
    BeginLevelIntro();
    return true;
}
