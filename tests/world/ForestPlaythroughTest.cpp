// The forest world played by scripted input over the real game: each level
// from its start to the goal post, through the tally and the room after it
// into the next level; the unlock file records each level as it is
// finished.
#include "actors/PlayerTarrow.h"
#include "core/EngineRecord.h"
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

const char* const kForest1 = R"(
# The hub: into the first bubble.
until playing within 200
press right
until x>=98
release right
press jump
until map=Forest1 within 60
release jump
until playing within 200

# Over the gap in the hill.
press right
until x>=405
jump
release jump
until ground within 120
# Over the thorns and onto the frog.
until x>=790
jump
release jump
# Over the pit on the lift (the bounce lands on it); up the bricks, and
# from them onto the Skitterling.
until ground within 120
until x>=1000
jump
release jump
until ground within 120
release right
press left
until x<=1040
release left
press right
jump
release jump
until combo>=1 within 60

# Coming down on the lizard, and on to the mailbox, which walks Pellu off
# the level.
until combo>=2 within 120
until ground within 120
until map=TallyScreen within 400
release right
)";

const char* const kForest2 = R"(
until playing within 200
# Up the bricks, the platform and the hillside, a jump each.
press right
until x>=80
jump
release jump
until ground within 120
until x>=118
jump
release jump
until ground within 120
until x>=160
jump
release jump
until ground within 120

# Over the crumbling logs and onto the frog.
until x>=492
jump
release jump
until combo>=1 within 60
release right
until ground within 120
press right

# Up on the lift: on as it comes down, off at the top onto the bank.
until x>=618
release right
until Lift1.top>=226 within 900
press right
jump
release jump
until ground within 120
release right
until Lift1.top<=181 within 900
press right
until x>=655
jump
flap
release jump
until ground within 200

# Past the thorns, under the spider and to the mailbox.
until map=TallyScreen within 600
release right
)";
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
