#pragma once

#include <cstddef>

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

// The story after the tutorial and the first forest level, in order: each
// level, its script, and whether its own test enters it straight after
// start-up (then the run reaches it through the tally with the random
// numbers started again from the seed while it loads, as there) or through
// the tally of the level before it, as the story does. The last is Credits.
struct StoryLevel
{
    const char* name;
    const char* script;
    bool enteredByItsTest;
};
extern const StoryLevel kStoryLevels[];
extern const size_t kStoryLevelCount;

// From the ending screen back to the level select: the ending is deaf to
// keys for its first second; a key then closes it in half a second.
extern const char* const kEndingToLevelSelect;
}
