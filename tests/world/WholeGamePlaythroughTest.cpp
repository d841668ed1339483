// The whole game in one run by scripted input over the real game: from the
// title, "New Game", the tutorial and the hub, then every level of the four
// worlds in story order, each through the tally and the sorting room into
// the next and each boss beaten, the credits and the ending, and from the
// ending back to the level select. Nothing is entered by hand: each map is
// reached by playing the one before it, with what Pellu carries from it.
#include "actors/PlayerTarrow.h"
#include "core/EngineRecord.h"
#include "core/Gears.h"
#include "support/LumpFixtures.h"
#include "support/Playthrough.h"
#include "world/LevelScripts.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class WholeGamePlaythroughTest : public PlaythroughFixture
{
};
}

using namespace LevelScripts;

TEST_F(WholeGamePlaythroughTest, FromTheTitleToTheEndingAndBackToTheLevelSelect)
{
    ASSERT_TRUE(BootRealGame());
    ASSERT_TRUE(Play(kTutorial));
    ASSERT_TRUE(Play(kForest1));

    // Each level in story order, and whether its own test enters it
    // straight after start-up (then the room before it loads it from the
    // random numbers' seed, as there) or through the tally of the level
    // before it, as here.
    struct Level
    {
        const char* name;
        const char* script;
        bool enteredByItsTest;
    };
    const std::vector<Level> levels = {
        {"Forest2", kForest2, true},    {"Forest3", kForest3, true},      {"ForestBoss", kForestBoss, false},
        {"Lake1", kLake1, true},        {"Lake2", kLake2, true},          {"Lake3", kLake3, true},
        {"LakeBoss", kLakeBoss, false}, {"Caves1", kCaves1, true},        {"Caves2", kCaves2, true},
        {"Caves3", kCaves3, true},      {"CavesBoss", kCavesBoss, true},  {"Castle1", kCastle1, true},
        {"Castle2", kCastle2, true},    {"Castle3", kCastle3, true},      {"CastleBoss", kCastleBoss, true},
        {"Credits", kCredits, false},
    };
    for (const Level& level : levels)
    {
        ASSERT_TRUE(Play(level.enteredByItsTest ? ThroughTheTallyFromTheSeedInto(level.name)
                                                : ThroughTheTallyInto(level.name)))
            << "into " << level.name;
        ASSERT_TRUE(Play(level.script)) << "playing " << level.name;
    }
    // Every level word recorded: the first was opened by the tutorial, each
    // other one by the tally of the level before it and its own.
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0xFF, 0xFF}));

    // The ending is deaf to keys for its first second; a key then closes it
    // in half a second, and the level select takes over.
    ASSERT_TRUE(Play("wait 61\ntap jump\nwait 31\n"));
    EXPECT_FALSE(GetMapManager()->IsEndingActive());
    EXPECT_EQ(GetEngineRecord()->tickHandler, LevelSelectGear_Timer);
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}
