#pragma once

#include "graphics/Color.h"

class Font;
class LineartLevel;
class MapBGModule;
class Texture;

// The one owner of the current map, and of the level flow around play (the
// level intro, the level end, credits and ending) and the screen effects.
class MapManager
{
public:
    MapManager();
    ~MapManager();

    MapManager(const MapManager&) = delete;
    MapManager& operator=(const MapManager&) = delete;

    // Loads the map of that name from "Data/Maps/<name>.vlf" and starts its
    // intro; false when the file, its map information or its level could
    // not be read.
    bool LoadMapFile(const char* name);

    // Takes the level over, unloading the one held before; NULL is ignored.
    void SetLevel(LineartLevel* newLevel);
    void UnloadLevel();
    LineartLevel* GetLevel() const { return level; }
    bool IsLevelLoaded() const { return levelLoaded && level; }

    const char* GetMapName() const { return mapName; }
    void SetMapName(const char* name);
    void SetPlayerStart(float x, float y, float z);
    void GetPlayerStart(float* x, float* y, float* z) const;

    // Kept within [0.4, 2.0]; the camera's view is the logical screen
    // divided by it.
    void SetZoom(float z);
    float GetZoom() const { return zoom; }

    // Entities rest while either runs.
    bool IsIntroActive() const { return introActive; }
    bool IsLevelEnding() const { return levelEnding; }
    // The 90-tick intro; a map named "Credits" (any case) skips to its end.
    void BeginLevelIntro();
    // A level end that starts its fade on the next tick, music untouched.
    void BeginWarp();

    // Set by the dying player; the game gear restarts the map at the end of
    // the tick.
    bool restartRequested;
    // Points above the level read like its top row while set.
    bool openSky;

private:
    char* mapName;
    float zoom;
    bool levelLoaded;
    LineartLevel* level;
    float playerStartX, playerStartY, playerStartZ;
    bool introActive;
    int introTick;
    Texture* livesScreen;
    bool fadeActive;
    float fadeValue;
    float fadeSpeed;
    bool levelEnding;
    int levelEndTick;
    char* nextLevel;
    char* music;
    bool overlayOn;
    Color overlayColor;
    // Made and owned here once the background module is part of the engine.
    MapBGModule* backgroundModule;
    bool shaking;
    unsigned char shakeMode;
    float shakeMagnitude;
    int shakeTicksLeft;
    int shakeTotal;
    Font* creditsFont;
    bool creditsActive;
    int creditsTick;
    bool endingActive;
    int endingTick;
    int endingClosingTick;
};
