#pragma once

#include <allegro5/allegro.h>

// What the floors below the engine ask of it. The engine (start-up, the
// gears and the main loop) stands on top of every subsystem, so none of
// them includes it: they call these, which the engine defines over its
// record and its gears.

// The one event queue; NULL before start-up.
ALLEGRO_EVENT_QUEUE* GetEventQueue();

// Ends the main loop once the iteration that runs now is complete.
void RequestQuit();

// False when "-levelselect" was given: the title menu then opens the level
// list instead of starting the story.
bool IsStoryMode();

// Ticks per second, 60 by default; a new rate also sets the tick timer's
// speed, when there is a timer and the rate is above 0.
float GetTickRate();
void SetTickRate(float rate);

// The gears' installs that the world calls: a loaded map enters the game
// gear, the closed ending the level select (engine/Gears.h has the rest).
void GameGear_Install();
void LevelSelectGear_Install();
// True while the game gear is installed (its tick handler is the one that
// runs).
bool IsGameGearRunning();
// True while the level-select gear is installed.
bool IsLevelSelectGearRunning();
