// The forest world played by scripted input over the real game: each level
// from its start to the goal post, through the tally and the room after it
// into the next level, and the timber wolf beaten with the letters gathered
// in the level before its den; the unlock file records each level as it is
// finished.
#include "actors/PlayerTarrow.h"
#include "core/EngineRecord.h"
#include "support/DemoRoute.h"
#include "support/LumpFixtures.h"
#include "support/Playthrough.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class ForestPlaythroughTest : public PlaythroughFixture
{
};
}

TEST_F(ForestPlaythroughTest, Forest1FromTheHubThroughTheTallyIntoForest2)
{
    ASSERT_TRUE(BootRealGame());
    EnterMap("StageSelect");
    ASSERT_TRUE(Play(kForest1));
    ASSERT_TRUE(Play(ThroughTheTallyInto("Forest2")));
    EXPECT_EQ(GetPlayer()->GetHealth(), PlayerTarrow::kMaxHealth);
    // Forest1 finished, Forest2 open.
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0x03, 0x00}));
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}

TEST_F(ForestPlaythroughTest, Forest2UpTheHillsideThroughTheTallyIntoForest3)
{
    ASSERT_TRUE(BootRealGame());
    EnterMap("Forest2");
    ASSERT_TRUE(Play(kForest2));
    ASSERT_TRUE(Play(ThroughTheTallyInto("Forest3")));
    EXPECT_EQ(GetPlayer()->GetHealth(), PlayerTarrow::kMaxHealth);
    // Forest2 and Forest3 opened (the first level is open anyway).
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0x07, 0x00}));
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}

TEST_F(ForestPlaythroughTest, Forest3GathersTheLettersThatBeatTheTimberWolfAndTheLevelEndLeadsToTheLake)
{
    ASSERT_TRUE(BootRealGame());
    EnterMap("Forest3");
    ASSERT_TRUE(Play(kForest3));
    EXPECT_EQ(GetPlayer()->GetHealth(), PlayerTarrow::kMaxHealth);
    ASSERT_TRUE(Play(ThroughTheTallyInto("ForestBoss")));
    // Forest3 and the den opened; the letters go with Pellu.
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0x0D, 0x00}));
    EXPECT_EQ(GetPlayer()->GetAmmo(), 5);

    ASSERT_TRUE(Play(kForestBoss));
    // Never touched by it.
    EXPECT_EQ(GetPlayer()->GetHealth(), PlayerTarrow::kMaxHealth);
    // The beaten wolf ends the level, and the tally follows it.
    ASSERT_TRUE(Play(ThroughTheTallyInto("Lake1")));
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0x1D, 0x00}));
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}
