#pragma once

// The input scripts that play the real game's levels (see
// support/Playthrough.h), shared by the tests of each world and the run
// through the whole game. Each plays its map from the moment it is loaded
// to its goal post, its exit or its beaten boss; the tutorial's starts on
// the title screens and ends in the hub, and the first forest level's
// starts in the hub.
namespace LevelScripts
{
extern const char* const kTutorial;
extern const char* const kForest1;
extern const char* const kForest2;
extern const char* const kForest3;
extern const char* const kForestBoss;
extern const char* const kLake1;
extern const char* const kLake2;
extern const char* const kLake3;
extern const char* const kLakeBoss;
extern const char* const kCaves1;
extern const char* const kCaves2;
extern const char* const kCaves3;
extern const char* const kCavesBoss;
extern const char* const kCastle1;
extern const char* const kCastle2;
extern const char* const kCastle3;
extern const char* const kCastleBoss;
// From the credits map's load to the ending screen.
extern const char* const kCredits;
}
