#include "world/MapManager.h"

#include "core/TextHelpers.h"
#include "graphics/Font.h"
#include "world/LineartLevel.h"
#include "world/MapBGModule.h"

#include <cstdlib>
#include <strings.h>

MapManager::MapManager()
    : restartRequested(false), openSky(true), mapName(nullptr), zoom(1.0f), levelLoaded(false), level(nullptr),
      playerStartX(0.0f), playerStartY(0.0f), playerStartZ(0.0f), introActive(false), introTick(0),
      livesScreen(nullptr), fadeActive(false), fadeValue(0.0f), fadeSpeed(0.0f), levelEnding(false),
      levelEndTick(0), nextLevel(nullptr), music(nullptr), overlayOn(false), overlayColor{1.0f, 1.0f, 1.0f, 0.5f},
      backgroundModule(new MapBGModule()), shaking(false), shakeMode(1), shakeMagnitude(0.0f), shakeTicksLeft(0),
      shakeTotal(1), creditsFont(nullptr), creditsActive(false), creditsTick(0), endingActive(false),
      endingTick(0), endingClosingTick(0)
{
}

MapManager::~MapManager()
{
    delete creditsFont;
    delete backgroundModule;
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
