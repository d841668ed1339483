/*
 * Holds the current map's state: the level it owns, its name, the player's start, the zoom and the
 * background module. LoadMapFile opens the map's lump file, builds and fills a LineartLevel when
 * the MAPINFO says map type 1, clears the previous map's entities and packs, runs the map's Lua
 * script and then places the camera bounds and the player. UnloadMap frees the level, runs the
 * map's clean script when there is one and clears the packs. IsSolidAt joins the level's pixel
 * test with the entity manager's, and the row and column helpers build the hitbox edge tests on
 * it.
 */
#include "world/MapManager.h"

#include "actors/PlayerTarrow.h"
#include "core/DebugPrint.h"
#include "core/EngineServices.h"
#include "core/EventDrain.h"
#include "core/TextHelpers.h"
#include "core/Truncate.h"
#include "graphics/Font.h"
#include "graphics/LoadInterrupt.h"
#include "graphics/ScreenRecord.h"
#include "graphics/VeskoLumpManager.h"
#include "platform/DataFile.h"
#include "scripting/DataLibrary.h"
#include "scripting/LuaManager.h"
#include "world/Camera.h"
#include "world/EntityManager.h"
#include "world/LineartLevel.h"
#include "world/LumpMapReader.h"
#include "world/MapBGModule.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
const char* const kMapScriptFolder = "Data/Scripts/Maps/";

// A script is looked for on the disk, and only a regular file counts. One
// that is there but cannot be read is named with the reason; a missing one
// is passed over as before.
bool ScriptFileExists(const std::string& path)
{
    DataFileError error;
    // Any failure other than a missing file is printed with its reason, even when debug printing
    // is off.
    if (CheckDataFile(path.c_str(), &error)) return true;
    if (!error.missing) DebugForcePrint("Cannot read the map script %s: %s\n", path.c_str(), error.reason);
    return false;
}

void SetLoadingScreenSuppressed(bool on)
{
    if (LoadInterrupt* screen = GetLoadInterrupt()) screen->suppressed = on;
}
}

// openSky starts true, so the level's solidity test treats the area above it as open.
MapManager::MapManager()
    : restartRequested(false), openSky(true), mapName(nullptr), zoom(1.0f), levelLoaded(false), level(nullptr),
      playerStartX(0.0f), playerStartY(0.0f), playerStartZ(0.0f), introActive(false), introTick(0),
      livesScreen(nullptr), fadeActive(false), fadeValue(0.0f), fadeSpeed(0.0f), levelEnding(false),
      levelEndTick(0), nextLevel(nullptr), music(nullptr), overlayOn(false), overlayColor{1.0f, 1.0f, 1.0f, 0.5f},
      backgroundModule(new MapBGModule()), shaking(false), shakeMode(1), shakeMagnitude(0.0f), shakeTicksLeft(0),
      shakeTotal(1), creditsFont(nullptr), creditsActive(false), creditsTick(0), endingActive(false),
      endingTick(0), endingClosingTick(0)
{
    AddForgetListener(ForgetImage, this);
}

MapManager::~MapManager()
{
    RemoveForgetListener(ForgetImage, this);
    delete creditsFont;
    delete backgroundModule;
    free(mapName);
    free(nextLevel);
    free(music);
    // The level is freed last, and only if a level is loaded.
    UnloadLevel();
}

void MapManager::SetLevel(LineartLevel* newLevel)
{
    // A null level is ignored, so the current level stays.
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
    // For example, 3 becomes 2 and 0.1 becomes 0.4. NaN fails the first test and then becomes 0.4
    // at the floor.
    if (zoom >= 2.0f) zoom = 2.0f;
    // Written so that a value that is not a number also ends at the floor.
    if (!(zoom > 0.4f)) zoom = 0.4f;
}

bool MapManager::LoadMapFile(const char* name)
{
    if (!name) return false;
    if (strlen(name) > kMaxMapNameLength)
    {
        DebugForcePrint("[LoadMapFile] Failed, the map name %s is longer than %zu characters.\n", name,
                        kMaxMapNameLength);
        return false;
    }
    // The name may be the current map name itself (a restart), which is
    // replaced below.
    const std::string mapWord = name;

    DebugPushPrint(true, "[LoadMapFile] Begin\n");
    DebugPrint("Pathname was %s\n", mapWord.c_str());
    SetLoadingScreenSuppressed(true);
    // Every early failure goes through this helper, which balances the print pushed above and
    // turns the loading screen back on.
    auto fail = [](const char* line) {
        DebugPopPrint("%s", line);
        SetLoadingScreenSuppressed(false);
        return false;
    };

    const std::string path = "Data/Maps/" + mapWord + ".vlf";
    DebugPrint("Modified to %s\n", path.c_str());
    // The name is set before the file is opened, so a failed open still leaves the new name in
    // place.
    SetMapName(mapWord.c_str());

    VeskoLumpManager* lumps = GetVeskoLumpManager();
    if (lumps) lumps->Open(path.c_str());
    if (!lumps || !lumps->IsFileOpen()) return fail("[LoadMapFile] Failed, file i/o error.\n");

    ScreenRecord* screen = GetScreenRecord();
    Camera* camera = GetActiveCamera();
    if (camera)
    {
        // Until the map's size is known, the camera is bounded to one logical screen.
        camera->SetBoundaries(0, 0, screen->logicalWidth, screen->logicalHeight);
        camera->SetSize(screen->logicalWidth, screen->logicalHeight);
        // The flag is cleared so that a boundary set by the map script can be told apart from this
        // default.
        camera->SetBoundariesSet(false);
        camera->ResetModes();
    }

    int mapWidth = 0, mapHeight = 0;
    int type = lumps->GetMapType("AMapInfo");
    DebugPrint("Map type was %i\n", type);
    // Type -1 is the only type that fails here; any other type goes on with no new level.
    if (type == -1) return fail("[LoadMapFile] Failed, type was invalid or no MapInfo found.\n");
    if (type == 1)
    {
        DebugPrint("Map was 2D Line Art 2Depth\n");
        LineartLevel* built = GetLineartLevel(lumps, "AMapInfo");
        if (!built) return fail("[LoadMapFile] Failed, problem loading level.\n");
        SetLevel(built);
        DebugPrint("Precaching level\n");
        PrecacheLevel(lumps, built);
        DebugPrint("Storing sizes\n");
        // For any type other than 1 the sizes stay 0, so the camera bounds below are 0 by 0.
        built->GetSizeInPixels(&mapWidth, &mapHeight);
        DebugPrint("Finished 2D Line Art 2Depth\n");
    }
    // Any other type builds no level: the one before, if any, stays.

    playerStartX = 50.0f;
    // These defaults are set before the script runs, so the script can change them through
    // SetPlayerStart.
    playerStartY = 50.0f;
    EntityManager* entities = GetEntityManager();
    if (entities) entities->ClearNonPersistent();
    // The old entities and packs are cleared before the script runs, so whatever the script makes
    // is kept.
    ClearBackground();
    if (camera) camera->SetBoundaries(0, 0, mapWidth, mapHeight);
    if (entities) entities->ClearSpecialLists();
    // The new map's scripts report their missing files afresh.
    if (LuaManager* lua = GetLuaManager()) lua->ForgetUnreadableScripts();

    DebugPrint("Executing Lua\n");
    ExecLua(mapWord.c_str());
    DebugPrint("Complete!\n");

    DebugPrint("Setting Camera\n");
    // The script may have made another camera active.
    camera = GetActiveCamera();
    if (camera && !camera->AreBoundariesSet()) camera->SetBoundaries(0, 0, mapWidth, mapHeight);
    PlayerTarrow* player = GetPlayer();
    // The player is placed after the script, at the start it may have changed.
    if (player) player->SetPositionAutoCenter(playerStartX, playerStartY, playerStartZ);

    DebugPopPrint("[LoadMapFile] Done\n");
    SetLoadingScreenSuppressed(false);
    ShowLevelHud();

    // What piled up during the load is not replayed.
    DropQueuedEvents(GetEventQueue());

    BeginLevelIntro();
    // PlaceOnGround runs after the intro begins and the queued events are dropped.
    if (player) player->PlaceOnGround();
    return true;
}

void MapManager::ExecLua(const char* name)
{
    if (!name) return;
    DebugPushPrintOption("TRUE", "[ExecLua] Begin\n");
    DebugPrint("Pathname was %s\n", name);
    // The plain script is tried first. Only the first script found runs.
    const std::string paths[2] = {kMapScriptFolder + std::string(name) + ".lua",
                                  kMapScriptFolder + std::string(name) + "/0Init.lua"};
    bool found = false;
    for (const std::string& path : paths)
    {
        DebugPrint("Checking %s\n", path.c_str());
        if (!ScriptFileExists(path)) continue;
        DebugPrint("Success!\n");
        if (LuaManager* lua = GetLuaManager()) lua->ExecuteLuaFile(path.c_str(), 1, "N", -2.0);
        found = true;
        break;
    }
    if (!found) DebugPrint("No matching script found in either standard location.\n");
    DebugPopPrint("[ExecLua] Done\n");
}

void MapManager::UnloadMap()
{
    // The level is freed before the clean script runs, and the packs are cleared after it.
    UnloadLevel();
    if (mapName)
    {
        const std::string path = kMapScriptFolder + std::string(mapName) + " Clean.lua";
        DebugForcePrint("Checking %s\n", path.c_str());
        if (ScriptFileExists(path))
        {
            DebugForcePrint("Exists.  Executing!\n");
            if (LuaManager* lua = GetLuaManager()) lua->ExecuteScript(path.c_str());
        }
    }
    ClearBackground();
    // Clears the name, so a second UnloadMap runs no clean script.
    SetMapName(nullptr);
}

bool MapManager::IsSolidAt(int x, int y)
{
    // Without a level, every point is solid.
    if (!IsLevelLoaded()) return true;
    if (level->IsSolidAt(x, y)) return true;
    EntityManager* entities = GetEntityManager();
    return entities && entities->IsSolidAt(x, y);
}

bool MapManager::IsColumnClear(int x, int y0, int y1)
{
    // The range is half-open, from y0 up to but not including y1. An empty range (y1 <= y0) counts
    // as clear.
    for (int y = y0; y < y1; y++)
        if (IsSolidAt(x, y)) return false;
    return true;
}

bool MapManager::IsRowClear(int y, int x0, int x1)
{
    for (int x = x0; x < x1; x++)
        if (IsSolidAt(x, y)) return false;
    return true;
}

bool MapManager::IsRowBlocked(int y, int x0, int x1)
{
    return !IsRowClear(y, x0, x1);
}

bool MapManager::IsBottomRowBlocked(Hitbox box)
{
    // Tests the box's own bottom row, whereas IsBlockedBelow tests the row one pixel lower.
    return IsRowBlocked(TruncateToInt(box.bottom), TruncateToInt(box.left), TruncateToInt(box.right));
}

bool MapManager::IsBlockedAbove(Hitbox box)
{
    return !IsRowClear(TruncateToInt(box.top - 1.0f), TruncateToInt(box.left), TruncateToInt(box.right));
}

bool MapManager::IsBlockedBelow(Hitbox box)
{
    return !IsRowClear(TruncateToInt(box.bottom + 1.0f), TruncateToInt(box.left), TruncateToInt(box.right));
}

bool MapManager::IsBlockedLeft(Hitbox box)
{
    // Tests the column one pixel left of the box, from its top up to but not including its bottom.
    return !IsColumnClear(TruncateToInt(box.left - 1.0f), TruncateToInt(box.top), TruncateToInt(box.bottom));
}

bool MapManager::IsBlockedRight(Hitbox box)
{
    return !IsColumnClear(TruncateToInt(box.right + 1.0f), TruncateToInt(box.top), TruncateToInt(box.bottom));
}
