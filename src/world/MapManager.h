#pragma once

#include "core/Hitbox.h"
#include "graphics/Color.h"

#include <cstddef>

class Font;
class LineartLevel;
class MapBGModule;
struct BGPack;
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

    // Takes the level over, unloading the one held before; NULL is ignored.
    void SetLevel(LineartLevel* newLevel);
    void UnloadLevel();
    LineartLevel* GetLevel() const { return level; }
    bool IsLevelLoaded() const { return levelLoaded && level; }

    // The longest map name: the clean-up script's path built from it must
    // fit in 256 bytes with its folder, suffix and terminating zero.
    static const size_t kMaxMapNameLength = 227;

    // Opens "Data/Maps/<name>.vlf", builds its level, clears the previous
    // map's entities, runs the map script, places the player at the start,
    // starts the level intro and drops the player onto the ground. False, after a failure line, when the file, its
    // map information or its level cannot be had; the previous map's
    // entities and level then stay.
    bool LoadMapFile(const char* name);
    // Runs "Data/Scripts/Maps/<name>.lua", else "Data/Scripts/Maps/<name>/
    // 0Init.lua", with the one argument -2; regular files on the disk only.
    void ExecLua(const char* name);
    // Drops the level, runs "Data/Scripts/Maps/<name> Clean.lua" when it is
    // there and forgets the map name.
    void UnloadMap();

    // World solidity: everything while no level is loaded; else the level's
    // masks (outside the grid solid, open sky above it), then any solid
    // entity.
    bool IsSolidAt(int x, int y);
    // Half-open scans from the lower coordinate up: y0 <= y < y1 and
    // x0 <= x < x1. An empty range is clear and not blocked.
    bool IsColumnClear(int x, int y0, int y1);
    bool IsRowClear(int y, int x0, int x1);
    bool IsRowBlocked(int y, int x0, int x1);
    // Box queries: the +-1 is applied to the float edges, then every edge is
    // truncated toward zero. The row just below the box (its excluded
    // bottom edge), the row above it, the second row below it, the column
    // left of it and the second column right of it.
    bool IsBottomRowBlocked(Hitbox box);
    bool IsBlockedAbove(Hitbox box);
    bool IsBlockedBelow(Hitbox box);
    bool IsBlockedLeft(Hitbox box);
    bool IsBlockedRight(Hitbox box);

    const char* GetMapName() const { return mapName; }
    void SetMapName(const char* name);
    void SetPlayerStart(float x, float y, float z);
    void GetPlayerStart(float* x, float* y, float* z) const;

    // Kept within [0.4, 2.0]; the camera's view is the logical screen
    // divided by it.
    void SetZoom(float z);
    float GetZoom() const { return zoom; }

    // --- Level flow (MapManagerFlow.cpp) ---
    // Once per game tick: the credits, the ending, the intro (which ends
    // the update while it counts), the level end, the fade, the background,
    // the level's texture streaming and the shake, in that order.
    void Update();
    // Once per game frame, after the entities: the intro screen, the
    // level's layers, the credits pages, the ending screen, the fade and the
    // overlay. The credits font is made at the first call.
    void Render();

    // Entities rest while either runs.
    bool IsIntroActive() const { return introActive; }
    bool IsLevelEnding() const { return levelEnding; }
    // The 90-tick intro; a map named "Credits" (any case) skips to its end.
    void BeginLevelIntro();
    // Unless one runs already: the music stops, "LevelEndMusic" plays, the
    // screen fades to black from tick 173 and the next level loads at 202.
    void BeginLevelEnd();
    // A level end that starts its fade on the next tick, music untouched.
    void BeginWarp();
    // Six pages of 300 ticks that scroll the background's static view.
    void BeginCredits();
    // The ending screen; input after its first second closes it and returns
    // to the level select.
    void BeginEnding();
    // The dying player's restart, at the end of its tick: the player is
    // reset, the map reloads, the player stands at the start on the ground
    // and the intro runs again.
    void RestartLevel();

    int GetIntroTick() const { return introTick; }
    int GetLevelEndTick() const { return levelEndTick; }
    bool IsFadeActive() const { return fadeActive; }
    float GetFadeValue() const { return fadeValue; }
    bool IsCreditsActive() const { return creditsActive; }
    int GetCreditsTick() const { return creditsTick; }
    bool IsEndingActive() const { return endingActive; }
    int GetEndingTick() const { return endingTick; }
    int GetEndingClosingTick() const { return endingClosingTick; }
    Font* GetCreditsFont() const { return creditsFont; }
    // --- end of the level flow block ---

    // --- Screen effects, map texts and the background packs
    // (MapManagerEffects.cpp) ---
    // Stored as heap copies; NULL clears.
    void SetNextLevel(const char* name);
    const char* GetNextLevel() const { return nextLevel; }
    void SetMusic(const char* name);
    const char* GetMusic() const { return music; }
    // The overlay is drawn exactly while the alpha is above 0.
    void SetOverlayColor(float r, float g, float b, float a);
    bool IsOverlayOn() const { return overlayOn; }
    Color GetOverlayColor() const { return overlayColor; }
    // Ignored for a negative magnitude or no ticks; the mode stays.
    void Shake(float magnitude, int ticks);
    bool IsShaking() const { return shaking; }
    // Mode 1 sways sideways along a sine, ten turns over the shake; any
    // other throws the frame a random way. Nothing in the game leaves mode 1.
    void SetShakeMode(unsigned char mode) { shakeMode = mode; }
    // (0, 0) while not shaking.
    void GetShakeOffset(float* x, float* y) const;
    // The shake's step of the tick: counts down and ends it.
    void StepShake();
    // The crossfade step of the tick.
    void UpdateBackground();
    // Forward to the background module.
    void AddBGPack(const char* name, BGPack* pack);
    void ClearBackground();
    void RenderBackground();
    MapBGModule* GetBackgroundModule() const { return backgroundModule; }
    // --- end of the screen effects block ---

    // Set by the dying player; the game gear restarts the map at the end of
    // the tick.
    bool restartRequested;
    // Points above the level read like its top row while set.
    bool openSky;

private:
    // The borrowed lives screen is dropped when a script destroys it.
    static void ForgetImage(const void* object, void* context);
    void StartFade(float value, float speed);
    void RenderIntro();
    void RenderCredits();
    void RenderEnding();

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

MapManager* GetMapManager();

// Shows the flight-meter HUD at the end of a map load. The HUD is the GUI's,
// a floor above the world, which defines this; without a GUI it does
// nothing.
void ShowLevelHud();

// The alpha of the credits lines at a tick of the credits: each 300-tick
// page fades in over its first 30 ticks and out over its last 29.
float CreditsPageAlpha(int creditsTick);
