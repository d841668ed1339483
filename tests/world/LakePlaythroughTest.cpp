// The lake world played by scripted input over the real game: each level
// from its start to the goal post, through the tally and the room after it
// into the next level, and the hydra beaten with the letters gathered in the
// level before its pool; the unlock file records each level as it is
// finished.
#include "actors/PlayerTarrow.h"
#include "engine/EngineRecord.h"
#include "support/LumpFixtures.h"
#include "support/Playthrough.h"
#include "world/LevelScripts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Adds nothing to PlaythroughFixture; it only gives these tests a suite name of their own.
class LakePlaythroughTest : public PlaythroughFixture
{
};

}

namespace LevelScripts
{
// Each wait is tied to a position or to an actor rather than to a tick count. For example, Pellu
// stops at x 466 and boards only once Lift1's left edge is at most 517, so at most 51 pixels
// ahead. He leaves once that edge has passed 551. A raft running at another speed or phase then
// changes only how long the waits last.
const char* const kLake1 = R"(
until playing within 200
# Over the first pool by the stepping stone in it.
press right
until x>=160
jump
release jump
until ground within 120
until x>=238
jump
release jump
until ground within 120
# Down on the frog.
follow Frog1 jumping until stomped within 400
press right
until ground within 120

# Onto the raft as it comes back to the shore, off it at the far end of
# its run onto the stone and from there down on the lizard.
until x>=466
release right
until Lift1.left<=517 within 900
press right
jump
release jump
until ground within 120
release right
until Lift1.left>=551 within 900
press right
jump
release jump
until ground within 120
follow Lizard1 jumping until stomped within 400
press right
# The bounce comes down on the first crumbling log; off it at once to the
# far bank, before it gives way.
until ground within 120
jump
release jump
until ground within 120

# Past the spider, over the thorns with a flap, down on the Skitterling
# and on over the frog to the mailbox.
until x>=1065
jump
flap
release jump
until stomped within 100
until map=TallyScreen within 600
release right
)";

// The four stepping jumps fire at x 150, 200, 272 and 344. The jump with a flap over the lift
// allows 200 ticks to land instead of the 120 used for the plain jumps.
const char* const kLake2 = R"(
until playing within 200
# Up from the water's edge by the three stepping stones onto the high
# bank, a jump each.
press right
until x>=150
jump
release jump
until ground within 120
until x>=200
jump
release jump
until ground within 120
until x>=272
jump
release jump
until ground within 120
until x>=344
jump
release jump
until ground within 120

# Past Tova, over the lift with a jump and a flap.
until x>=536
jump
flap
release jump
until ground within 200
# Up the bricks, from them over the thorns, down on the lizard and on
# over the frog to the mailbox.
until x>=680
jump
release jump
until ground within 120
until x>=742
jump
release jump
until ground within 120
follow Lizard1 jumping until stomped within 400
press right
until map=TallyScreen within 600
release right
)";

// The pond chain runs right until three pixels short of each Skitterling's left edge (3 to 8 in
// turn), then releases to fall onto it. "until ammo>=5" holds the script until the letters are in
// hand, before the frog and the lizard.
const char* const kLake3 = R"(
until playing within 200
# Onto the second crumbling reed (the first is a step too short) and off it
# at once to the far bank.
press right
until x>=150
jump
release jump
until ground within 120
jump
release jump
until ground within 120

# Past Tova, onto the ferry as it comes back to the shore, off it at the far end of
# its run onto the stone.
until x>=640
release right
until Lift1.left<=673 within 900
press right
jump
release jump
until ground within 120
until x>=Lift1.left+8
release right
until Lift1.left>=731 within 900
press right
until x>=720
jump
release jump
until ground within 120

# From the stone onto the first of the row of Skitterlings over the pond,
# and from each onto the next: five letters.
until x>=787
jump
release jump
until stomped within 100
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
# From the top of the last bounce down on the frog, from it on the lizard,
# and on to the mailbox.
until vy>=0 within 60
follow Frog2 until stomped within 200
until vy>=0 within 60
follow Lizard2 jumping until stomped within 300
press right
until ground within 120
until map=TallyScreen within 600
)";

// The boss script ends by letting "shoot Hydra1" throw letters until the level ends, with at most
// 4000 ticks allowed.
const char* const kLakeBoss = R"(
until playing within 200
# Straight up beside the first stone, over onto it with a flap (a plain
# jump under it would strike its side), and off it down onto the first
# pillar.
press right
until x>=36
release right
jump
press right
flap
until ground within 120
until air within 60
until ground within 120
# Pellu's left edge at x 160: the hydra surfaces within reach beside the
# pillar at x 64, 196 and 220 (x 352 is too far) and rises to his height.
# Each letter strikes it while it still aims, before it breathes fire, and
# sends it under; at most 50 pixels away, a letter arrives within 17 ticks
# and the hydra dives 30 ticks later, before the next could be thrown at
# it blinking and lost. Five letters.
until x>=160
release right
until ground within 60
shoot Hydra1 until levelend within 4000
)";
}

using namespace LevelScripts;

TEST_F(LakePlaythroughTest, Lake1OverThePoolsAndTheRaftThroughTheTallyIntoLake2)
{
    // Each test boots the real game and enters its map directly, so one level's test does not
    // depend on another having run.
    ASSERT_TRUE(BootRealGame());
    EnterMap("Lake1");
    // An assertion is used because a failed script leaves the level unfinished, and the checks
    // after it would only report that failure again.
    ASSERT_TRUE(Play(kLake1));
    // The tally and the room after it must lead into Lake2, or this step fails.
    ASSERT_TRUE(Play(ThroughTheTallyInto("Lake2")));
    // Full health after both scripts shows Pellu was never hurt on the way.
    EXPECT_EQ(GetPlayer()->GetHealth(), PlayerTarrow::kMaxHealth);
    // Lake1 finished, Lake2 open (the first level is open anyway).
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0x31, 0x00}));
    // The list is compared with an empty one, so any error reported during the run fails the test
    // and is printed.
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}

TEST_F(LakePlaythroughTest, Lake2UpToTheHighBankThroughTheTallyIntoLake3)
{
    ASSERT_TRUE(BootRealGame());
    EnterMap("Lake2");
    ASSERT_TRUE(Play(kLake2));
    ASSERT_TRUE(Play(ThroughTheTallyInto("Lake3")));
    EXPECT_EQ(GetPlayer()->GetHealth(), PlayerTarrow::kMaxHealth);
    // The unlock file is compared whole, so an extra or missing byte fails as surely as a changed
    // one.
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0x61, 0x00}));
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}

TEST_F(LakePlaythroughTest, Lake3GathersTheLettersThatBeatTheHydraAndTheLevelEndLeadsToTheCaves)
{
    ASSERT_TRUE(BootRealGame());
    EnterMap("Lake3");
    ASSERT_TRUE(Play(kLake3));
    // Health is checked before the tally so that it reflects Lake3 alone.
    EXPECT_EQ(GetPlayer()->GetHealth(), PlayerTarrow::kMaxHealth);
    ASSERT_TRUE(Play(ThroughTheTallyInto("LakeBoss")));
    // Lake3 and the pool opened; the letters go with Pellu.
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0xC1, 0x00}));
    // Checked after the tally and the room, this shows the five letters carried into LakeBoss
    // rather than reset on entering it.
    EXPECT_EQ(GetPlayer()->GetAmmo(), 5);

    // The boss is played in the same test as Lake3, because its letters come only from there.
    ASSERT_TRUE(Play(kLakeBoss));
    // Never burnt nor bitten, and not a letter wasted.
    EXPECT_EQ(GetPlayer()->GetHealth(), PlayerTarrow::kMaxHealth);
    // Ammo going from 5 to 0 while the level still ended means every letter thrown was spent on
    // the hydra's five hits.
    EXPECT_EQ(GetPlayer()->GetAmmo(), 0);
    // The beaten hydra ends the level, and the tally follows it.
    ASSERT_TRUE(Play(ThroughTheTallyInto("Caves1")));
    // Only the second byte differs from the value read before the hydra, so beating it changes
    // nothing that Lake3 recorded.
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0xC1, 0x01}));
    // The error check comes last, so it covers the boss fight and the final tally too.
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}
