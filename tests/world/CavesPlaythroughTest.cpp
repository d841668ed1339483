// The caves played by scripted input over the real game: each level from
// its start to the goal post, through the tally and the room after it into
// the next level, and the giant spider beaten in its room with letters won
// from stomping it; the unlock file records each level as it is finished.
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
class CavesPlaythroughTest : public PlaythroughFixture
{
};

}

namespace LevelScripts
{
const char* const kCaves1 = R"(
until playing within 200
# Over the first pit with a jump and a flap, high over the platform in it.
press right
until x>=150
jump
flap
release jump
until ground within 200
# Under the spider as it lets itself down, and onto the frog.
until x>=330
follow Frog1 jumping until stomped within 300
press right
until ground within 120
# Up the rock and over the thorns beside Mott, under the bat.
until x>=470
jump
release jump
until ground within 120
until x>=578
jump
release jump
until ground within 120
# Onto the raft over the second pit as it comes back to the near side,
# and off it at the far side down onto the lizard.
until x>=700
release right
until Lift1.left<=735 within 400
press right
jump
release jump
until ground within 120
release right
until Lift1.left>=766 within 400
press right
jump
release jump
until stomped within 120
until ground within 120
# Over the third pit, onto the frog beyond it and up the bricks to the
# mailbox.
until x>=1070
jump
release jump
until ground within 120
follow Frog2 jumping until stomped within 400
press right
until ground within 120
until x>=1225
jump
release jump
until ground within 120
until map=TallyScreen within 600
release right
)";

const char* const kCaves2 = R"(
until playing within 200
# Over the thorn pit onto its platform, and down onto the frog as it
# hops off its ledge.
press right
until x>=110
jump
release jump
until ground within 120
until x>=185
release right
until Frog1.left<=250 within 300
follow Frog1 jumping until stomped within 400
press right
until ground within 120
# Up the bricks, the two crumbling ledges and onto the cliff, a jump each
# (a ledge gives way soon after it is stood on).
jump
release jump
until ground within 120
jump
release jump
until ground within 120
jump
release jump
until ground within 120
jump
release jump
until ground within 120
# Past Mott and under the diamond spider before it has come far down.
# Across the gap on the raft: on at the near side, off at the far side,
# and on to the mailbox.
until x>=650
release right
until Lift1.left<=673 within 600
press right
until x>=680
release right
until Lift1.left>=707 within 600
press right
until map=TallyScreen within 600
release right
)";

const char* const kCaves3 = R"(
until playing within 200
# Up the hill and onto the frog on its top.
press right
until x>=150
follow Frog1 jumping until stomped within 400
press right
until ground within 120
# Under the spider and the bat, onto the raft over the lake, and off it
# at the far side.
until x>=515
jump
release jump
until ground within 120
release right
until Lift1.left>=611 within 600
press right
jump
release jump
until ground within 120
# Over the thorns from just past Mott, then onto the crumbling ledge over
# the pit and off it.
until x>=735
jump
release jump
until ground within 120
until x>=866
jump
release jump
until ground within 120
# Onto the bricks, short of the bat that circles at their end; when it is
# furthest off, with a flap high over it and the frog behind it, and on
# to the mailbox.
until x>=1010
jump
release jump
until x>=1026
release right
until ground within 120
until Skitterling2.left>=1091 within 300
press right
jump
flap
release jump
until ground within 200
until map=TallyScreen within 600
release right
)";

// The spider's room holds no letters: Pellu wins them by stomping it, three
// stomps in one airtime for each (the stomps only stun it), and throws them
// while it rests where it has dropped from the ceiling. It drops when it
// crawls over him, so he stands still for it and steps out from under it
// as it falls; it rests two seconds, and a letter makes it blink for 45
// ticks, in which a second one would be lost.
const char* const kCavesBoss = R"(
until playing within 200
press right
until x>=200
release right
# Two letters from stomping it as it comes along the floor, first one way
# and then, after its turn at the wall, the other.
until GiantSpider1.left<=300 within 300
follow GiantSpider1 jumping until ammo>=1 within 600
until ground within 120
until GiantSpider1.left>=150 within 600
follow GiantSpider1 jumping until ammo>=2 within 600
until ground within 120

# Up the far wall, back along the ceiling and down on Pellu: out from
# under it, and both letters into it while it rests.
until GiantSpider1.top>=26 GiantSpider1.top<=100 GiantSpider1.left>=30 GiantSpider1.right<=450 within 900
press left
until right<=GiantSpider1.left-4 within 30
release left
until GiantSpider1.top>=132 within 60
shoot GiantSpider1 once within 100
wait 46
shoot GiantSpider1 once within 100

# Three more times: a letter from stomping it where it rests, which sends
# it off round the room; then it drops again and takes the letter.
follow GiantSpider1 jumping until ammo>=1 within 900
until ground within 120
until GiantSpider1.top>=26 GiantSpider1.top<=100 GiantSpider1.left>=30 GiantSpider1.right<=450 within 900
press left
until right<=GiantSpider1.left-4 within 30
release left
until GiantSpider1.top>=132 within 60
shoot GiantSpider1 once within 100

follow GiantSpider1 jumping until ammo>=1 within 900
until ground within 120
until GiantSpider1.top>=26 GiantSpider1.top<=100 GiantSpider1.left>=30 GiantSpider1.right<=450 within 900
press right
until x>=GiantSpider1.right+4 within 30
release right
until GiantSpider1.top>=132 within 60
shoot GiantSpider1 once within 100

follow GiantSpider1 jumping until ammo>=1 within 900
until ground within 120
until GiantSpider1.top>=26 GiantSpider1.top<=100 GiantSpider1.left>=30 GiantSpider1.right<=450 within 900
press left
until right<=GiantSpider1.left-4 within 30
release left
until GiantSpider1.top>=132 within 60
# The fifth: it falls out of the room and the level ends.
shoot GiantSpider1 once within 100
until levelend within 300
)";
}

using namespace LevelScripts;

TEST_F(CavesPlaythroughTest, Caves1PastTheSpidersAndOverThePitsThroughTheTallyIntoCaves2)
{
    ASSERT_TRUE(BootRealGame());
    EnterMap("Caves1");
    ASSERT_TRUE(Play(kCaves1));
    ASSERT_TRUE(Play(ThroughTheTallyInto("Caves2")));
    EXPECT_EQ(GetPlayer()->GetHealth(), PlayerTarrow::kMaxHealth);
    // Caves1 finished, Caves2 open (the first level is open anyway).
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0x01, 0x03}));
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}

TEST_F(CavesPlaythroughTest, Caves2UpTheCrumblingLedgesThroughTheTallyIntoCaves3)
{
    ASSERT_TRUE(BootRealGame());
    EnterMap("Caves2");
    ASSERT_TRUE(Play(kCaves2));
    ASSERT_TRUE(Play(ThroughTheTallyInto("Caves3")));
    EXPECT_EQ(GetPlayer()->GetHealth(), PlayerTarrow::kMaxHealth);
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0x01, 0x06}));
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}

TEST_F(CavesPlaythroughTest, Caves3OverTheLakeThroughTheTallyIntoTheSpidersRoom)
{
    ASSERT_TRUE(BootRealGame());
    EnterMap("Caves3");
    ASSERT_TRUE(Play(kCaves3));
    ASSERT_TRUE(Play(ThroughTheTallyInto("CavesBoss")));
    EXPECT_EQ(GetPlayer()->GetHealth(), PlayerTarrow::kMaxHealth);
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0x01, 0x0C}));
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}

TEST_F(CavesPlaythroughTest, GiantSpiderBeatenWithLettersFromStompingItAndTheLevelEndLeadsToTheCastle)
{
    ASSERT_TRUE(BootRealGame());
    EnterMap("CavesBoss");
    ASSERT_TRUE(Play(kCavesBoss));
    // Never touched by it; every letter went into it.
    EXPECT_EQ(GetPlayer()->GetHealth(), PlayerTarrow::kMaxHealth);
    EXPECT_EQ(GetPlayer()->GetAmmo(), 0);
    // The beaten spider ends the level, and the tally follows it.
    ASSERT_TRUE(Play(ThroughTheTallyInto("Castle1")));
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0x01, 0x18}));
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}
