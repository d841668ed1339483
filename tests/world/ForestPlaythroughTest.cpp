// The forest world played by scripted input over the real game: each level
// from its start to the goal post, through the tally and the room after it
// into the next level, and the timber wolf beaten with the letters gathered
// in the level before its den; the unlock file records each level as it is
// finished.
#include "actors/PlayerTarrow.h"
#include "engine/EngineRecord.h"
#include "support/LumpFixtures.h"
#include "support/Playthrough.h"
#include "world/LevelScripts.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Adds nothing to PlaythroughFixture; each test below boots the game itself, enters its own map
// and plays the scripts through the fixture's calls, so the tests do not depend on one another's
// order.
class ForestPlaythroughTest : public PlaythroughFixture
{
};

}

namespace LevelScripts
{
// Starts in the hub, where walking to x 98 and jumping enters the first bubble; the script ends
// only once the map is the tally screen, and right is released after that so the next script
// starts with no key held.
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

# Past Hedda and over the gap in the hill.
press right
until x>=425
jump
release jump
until ground within 120
# Over the thorns and onto the frog.
until x>=790
jump
release jump
# Over the pit on the lift (the bounce lands on it), down on the lizard
# beyond it, whose bounce lands on the bricks, and from them onto the
# Skitterling.
until ground within 120
follow Lizard1 jumping until stomped within 400
press right
until ground within 120
jump
release jump
until combo>=1 within 60
until ground within 120

# On to the mailbox, which walks Pellu off the level: a note just before it
# first.
until talking within 300
read
until map=TallyScreen within 400
release right
)";

// The lift steps wait on Lift1.top rather than on a fixed time: Pellu boards once its top has come
// down to 226 and steps off once it is back up to 181, with up to 900 ticks for each.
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

# Over the crumbling logs, up the post after them and onto the frog.
until x>=420
jump
release jump
until ground within 120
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

// Between bounces Pellu walks right only until 3 pixels short of the next Skitterling's left edge,
// then lets go so that the fall lands on it; the wait for ammo>=5 is what the den script later
// spends.
const char* const kForest3 = R"(
until playing within 200
# Off the hill onto the frog.
press right
until x>=335
jump
release jump
until ground within 120
# Over the pond by its stepping stones.
until x>=470
jump
release jump
until ground within 120
until x>=528
jump
release jump
until ground within 120
# Up the bricks, and with two flaps high over the lizard and the bed of
# thorns.
until x>=705
jump
release jump
until ground within 120
until x>=741
jump
flap
flap
release jump
# Down onto the first of the row of Skitterlings, and from each onto the
# next: five letters.
until stomped within 200
press right
until x>=Skitterling3.left-3 within 60
release right
until stomped within 80
press right
until x>=Skitterling4.left-3 within 60
release right
until stomped within 80
press right
until x>=Skitterling5.left-3 within 60
release right
until stomped within 80
press right
until x>=Skitterling6.left-3 within 60
release right
until stomped within 80
press right
until x>=Skitterling7.left-3 within 60
release right
until stomped within 80
press right
until x>=Skitterling8.left-3 within 60
release right
until stomped within 80
until ammo>=5
# Over the pit with the last bounce, down on the frog and on to the
# mailbox.
press right
until x>=1200 within 100
follow Frog2 jumping until stomped within 400
press right
until map=TallyScreen within 600
)";

// Stopping once x reaches 361 puts Pellu's left edge inside the 358 to 363 span described in the
// script; the shooting runs until the level ends, with up to 3000 ticks.
const char* const kForestBoss = R"(
until playing within 200
# Up the steps onto the old wall and through its doorway into the den.
press right
until x>=68
jump
release jump
until ground within 120
until x>=104
jump
release jump
until ground within 120
until x>=140
jump
release jump
until ground within 120
# Waiting in the doorway until the wolf has come, then down into the den
# and on to where it never lands nor passes low: Pellu's left edge from x
# 358 to 363, between its spots at x 323 and 384 (its hops are 48, 60 and
# 48 pixels long, three one way, three back).
until x>=236 within 300
release right
until TimberWolf1.left>=430 within 600
press right
until x>=361 within 300
release right
until ground within 60
# A letter each time it lands, five in all.
shoot TimberWolf1 until levelend within 3000
)";
}

using namespace LevelScripts;

TEST_F(ForestPlaythroughTest, Forest1FromTheHubThroughTheTallyIntoForest2)
{
    ASSERT_TRUE(BootRealGame());
    // The hub, so that kForest1 begins from the bubble that leads into Forest1.
    EnterMap("StageSelect");
    ASSERT_TRUE(Play(kForest1));
    // Play returns false if any step's wait runs out, so each ASSERT stops the test at the first
    // script that fails.
    ASSERT_TRUE(Play(ThroughTheTallyInto("Forest2")));
    // Full health shows that no step of the run took a hit.
    EXPECT_EQ(GetPlayer()->GetHealth(), PlayerTarrow::kMaxHealth);
    // Forest1 finished, Forest2 open.
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0x03, 0x00}));
    // The game logged no error line during the whole run.
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}

TEST_F(ForestPlaythroughTest, Forest2UpTheHillsideThroughTheTallyIntoForest3)
{
    ASSERT_TRUE(BootRealGame());
    // Entered directly, without playing Forest1 first.
    EnterMap("Forest2");
    ASSERT_TRUE(Play(kForest2));
    ASSERT_TRUE(Play(ThroughTheTallyInto("Forest3")));
    // The hillside route, including the lift, is also expected to take no damage.
    EXPECT_EQ(GetPlayer()->GetHealth(), PlayerTarrow::kMaxHealth);
    // Forest2 and Forest3 opened (the first level is open anyway).
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0x07, 0x00}));
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}

TEST_F(ForestPlaythroughTest, Forest3GathersTheLettersThatBeatTheTimberWolfAndTheLevelEndLeadsToTheLake)
{
    ASSERT_TRUE(BootRealGame());
    EnterMap("Forest3");
    // Health is checked before the tally, because the next Play leaves the map.
    ASSERT_TRUE(Play(kForest3));
    EXPECT_EQ(GetPlayer()->GetHealth(), PlayerTarrow::kMaxHealth);
    ASSERT_TRUE(Play(ThroughTheTallyInto("ForestBoss")));
    // Forest3 and the den opened; the letters go with Pellu.
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0x0D, 0x00}));
    // The five letters gathered in Forest3 must still be held in the den, where the boss script
    // shoots them.
    EXPECT_EQ(GetPlayer()->GetAmmo(), 5);

    // Pellu must already stand in the den's doorway area; this script begins by waiting for the
    // level to start playing.
    ASSERT_TRUE(Play(kForestBoss));
    // Never touched by it.
    EXPECT_EQ(GetPlayer()->GetHealth(), PlayerTarrow::kMaxHealth);
    // The beaten wolf ends the level, and the tally follows it.
    ASSERT_TRUE(Play(ThroughTheTallyInto("Lake1")));
    // 0x1D is 0x0D with the single bit 0x10 added as the level ends and Lake1 follows.
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0x1D, 0x00}));
    // The boss fight and both tallies also logged no error line.
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}
