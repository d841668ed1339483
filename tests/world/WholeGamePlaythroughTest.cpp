// The whole game in one run by scripted input over the real game: from the
// title, "New Game", the tutorial and the hub, then every level of the four
// worlds in story order, each through the tally and the sorting room into
// the next and each boss beaten, the credits and the ending, and from the
// ending back to the level select. Nothing is entered by hand: each map is
// reached by playing the one before it, with what Pellu carries from it.
#include "actors/PlayerTarrow.h"
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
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

namespace LevelScripts
{
const StoryLevel kStoryLevels[] = {
    {"Forest2", kForest2, true},    {"Forest3", kForest3, true},      {"ForestBoss", kForestBoss, false},
    {"Lake1", kLake1, true},        {"Lake2", kLake2, true},          {"Lake3", kLake3, true},
    {"LakeBoss", kLakeBoss, false}, {"Caves1", kCaves1, true},        {"Caves2", kCaves2, true},
    {"Caves3", kCaves3, true},      {"CavesBoss", kCavesBoss, true},  {"Castle1", kCastle1, true},
    {"Castle2", kCastle2, true},    {"Castle3", kCastle3, true},      {"CastleBoss", kCastleBoss, true},
    {"Credits", kCredits, false},
};
const size_t kStoryLevelCount = sizeof(kStoryLevels) / sizeof(kStoryLevels[0]);

const char* const kEndingToLevelSelect = R"(
wait 61
tap jump
wait 31
)";
}

using namespace LevelScripts;

TEST_F(WholeGamePlaythroughTest, FromTheTitleToTheEndingAndBackToTheLevelSelect)
{
    ASSERT_TRUE(BootRealGame());
    ASSERT_TRUE(Play(kTutorial));
    ASSERT_TRUE(Play(kForest1));

    for (size_t i = 0; i < kStoryLevelCount; i++)
    {
        const StoryLevel& level = kStoryLevels[i];
        ASSERT_TRUE(Play(level.enteredByItsTest ? ThroughTheTallyFromTheSeedInto(level.name)
                                                : ThroughTheTallyInto(level.name)))
            << "into " << level.name;
        ASSERT_TRUE(Play(level.script)) << "playing " << level.name;
    }
    // Every level word recorded: the first was opened by the tutorial, each
    // other one by the tally of the level before it and its own.
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0xFF, 0xFF}));

    ASSERT_TRUE(Play(kEndingToLevelSelect));
    EXPECT_FALSE(GetMapManager()->IsEndingActive());
    EXPECT_EQ(GetEngineRecord()->tickHandler, LevelSelectGear_Timer);
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}
