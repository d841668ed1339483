// The castle world played by scripted input over the real game: each level
// from its start to the goal post, through the tally and the room after it
// into the next level, and the gloomwing beaten with the five letters it
// hands over and two more won by stomp combos on it, after which the story
// runs into the credits and the ending; the unlock file records each level
// as it is finished.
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
class CastlePlaythroughTest : public PlaythroughFixture
{
};

// The unlock file of a game that has finished the first three worlds: the
// sixteen level words up to Castle1 open.
const char kThreeWorldsDone[] = "\xFF\x1F";

const char* const kIntoCastle1 = R"(
# The hub: past the other worlds' bubbles into Castle1's.
until playing within 200
press right
until x>=746 within 600
release right
# The level loads from the random numbers' seed, as when the story's run
# comes to it from the caves.
press jump
reseeding until map=Castle1 within 60
release jump
)";

}

namespace LevelScripts
{
const char* const kCastle1 = R"(
until playing within 200

# Over the pit and the crumbling ledge above it, down onto the lizard, and
# up onto the rampart's block.
press right
until x>=180
jump
release jump
until ground within 120
jump
release jump
until ground within 120
# Past Squeak to the drawbridge lift over the thorns: up onto it with a
# flap as it sets off from the near side, and off at the far side.
until x>=450
release right
until Lift1.left<=480 within 400
until Lift1.left>=490 within 400
press right
jump
release right
flap
press right
until x>=505
release right
release jump
until ground within 120
until Lift1.left>=516 within 400
press right
# Down on the frog.
until ground x>=630 within 200
follow Frog1 jumping until stomped within 400
# Up over the keep's slopes, down on the lizard, over the thorns, down on
# the frog and on to the goal post, which walks Pellu off the level.
press right
until x>=1000 within 400
until ground
follow Lizard2 jumping until stomped within 300
press right
until ground within 120
until x>=1100 within 200
jump
release jump
until ground within 120
follow Frog2 jumping until stomped within 400
press right
until map=TallyScreen within 600
release right
)";

const char* const kCastle2 = R"(
until playing within 200
# Up the two floating ledges onto the first tower, a jump each.
press right
until x>=80
jump
release jump
until ground within 120
until x>=110
jump
release jump
until ground within 120
until x>=172
jump
release jump
until ground within 120
# Down on the lizard, over the gap by the crumbling ledges, down on the
# frog.
follow Lizard1 jumping until stomped within 400
press right
until ground within 120
until x>=404 within 200
jump
release jump
until ground within 120
until x>=478 within 100
jump
release jump
until ground within 120
follow Frog1 jumping until stomped within 400
press right
until ground within 120
# At the second tower's edge, onto the lift as it comes back; across and up
# on it, and off onto the last tower to the goal post.
until x>=700 within 200
release right
until Lift1.left<=708 Lift1.top>=252 within 900
press right
until x>=722 within 60
release right
until Lift1.top<=204 within 900
press right
until map=TallyScreen within 600
release right
)";

const char* const kCastle3 = R"(
until playing within 200
# The pit at the start: onto the lift at its lowest, and from it over the
# rest of the pit, short of the frog's thorns.
press right
until x>=150
release right
until Lift1.top>=120 within 600
press right
jump
release jump
until ground within 120
until x>=212 within 60
jump
release jump
until x>=245 within 60
release right
until ground within 120
# Over the thorns and the hall's block.
press right
until x>=300 within 200
jump
release jump
until ground within 120
until x>=410 within 200
jump
release jump
until ground within 120
# Past Squeak; up onto the crumbling ledge over the pit with a flap, and
# from it down on the lizard and onto the next block.
until x>=655 within 400
release right
jump
flap
press right
release jump
until ground within 120
until x>=696 within 60
jump
release jump
until ground within 120
until x>=840 ground within 200
# Over the last pit, down on the frog and the lizard, on to the goal post.
until x>=950 within 200
jump
release jump
until ground within 120
follow Frog2 jumping until stomped within 400
press right
until ground within 120
follow Lizard2 jumping until stomped within 400
press right
until map=TallyScreen within 600
release right
)";

// The gloomwing hands over five letters and needs seven. Its swoops bring it
// down to the floor's height, where a letter flies; Pellu stands where none
// of them comes down on him, aims each letter at one swoop (a hit beast
// shrugs off letters while it blinks), and wins the other two with three
// stomps in a row on it: the first stuns it, and it hangs in the air while
// he bounces on it twice more.
const char* const kCastleBoss = R"(
until playing within 200
press right
until x>=80
release right
aim Gloomwing1 until ammo<=4 within 600
until Gloomwing1.top<=20 within 300
press right
until x>=250 within 300
release right
aim Gloomwing1 until ammo<=3 within 600
until Gloomwing1.top<=20 within 300
aim Gloomwing1 until ammo<=2 within 900
until Gloomwing1.top<=20 within 300
aim Gloomwing1 until ammo<=1 within 900
until Gloomwing1.top<=20 within 300
aim Gloomwing1 until ammo<=0 within 900
until Gloomwing1.top<=20 within 300

# Out of letters: waiting ahead of the next swoop, up as it comes, and down
# on it, until the third stomp brings a letter; then away from it as it
# climbs out of its stun.
press right
until x>=305 within 300
release right
until Gloomwing1.top>=50 within 900
until Gloomwing1.left>=x-40 within 100
jump
follow Gloomwing1 until ammo>=1 within 300
press left
until ground within 200
release left
aim Gloomwing1 until ammo<=0 within 900
until Gloomwing1.top<=20 within 300

# Once more for the last letter, which brings it down.
until Gloomwing1.top>=50 within 900
until Gloomwing1.left>=x-40 within 100
jump
follow Gloomwing1 until ammo>=1 within 300
press left
until x<=205 within 60
release left
until ground within 200
aim Gloomwing1 until levelend within 1500
)";

// The credits run on their own with the controls locked, six pages of
// five seconds, and the ending follows.
const char* const kCredits = R"(
until ending within 2400
)";
}

using namespace LevelScripts;

TEST_F(CastlePlaythroughTest, Castle1FromTheHubThroughTheTallyIntoCastle2)
{
    ASSERT_TRUE(BootRealGame());
    Write("Saves/Unlocks.vkf", std::string(kThreeWorldsDone, 2));
    EnterMap("StageSelect");
    ASSERT_TRUE(Play(kIntoCastle1));
    ASSERT_TRUE(Play(kCastle1));
    ASSERT_TRUE(Play(ThroughTheTallyInto("Castle2")));
    EXPECT_EQ(GetPlayer()->GetHealth(), PlayerTarrow::kMaxHealth);
    // Castle1 finished, Castle2 open.
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0xFF, 0x3F}));
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}

TEST_F(CastlePlaythroughTest, Castle2AcrossTheTowersThroughTheTallyIntoCastle3)
{
    ASSERT_TRUE(BootRealGame());
    EnterMap("Castle2");
    ASSERT_TRUE(Play(kCastle2));
    ASSERT_TRUE(Play(ThroughTheTallyInto("Castle3")));
    EXPECT_EQ(GetPlayer()->GetHealth(), PlayerTarrow::kMaxHealth);
    // Castle2 and Castle3 opened (the first level is open anyway).
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0x01, 0x60}));
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}

TEST_F(CastlePlaythroughTest, Castle3ThroughTheGreatHallIntoTheGloomwingsHall)
{
    ASSERT_TRUE(BootRealGame());
    EnterMap("Castle3");
    ASSERT_TRUE(Play(kCastle3));
    ASSERT_TRUE(Play(ThroughTheTallyInto("CastleBoss")));
    EXPECT_EQ(GetPlayer()->GetHealth(), PlayerTarrow::kMaxHealth);
    // Castle3 and the gloomwing's hall opened.
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0x01, 0xC0}));
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}

TEST_F(CastlePlaythroughTest, TheGloomwingBeatenByLettersAndStompCombosLeadsToTheCreditsAndTheEnding)
{
    ASSERT_TRUE(BootRealGame());
    EnterMap("CastleBoss");
    ASSERT_TRUE(Play(kCastleBoss));
    // Never touched by it.
    EXPECT_EQ(GetPlayer()->GetHealth(), PlayerTarrow::kMaxHealth);
    // The beaten gloomwing ends the level; the tally opens the hall (the
    // last level word, with none after it), and the room after the tally
    // sends Pellu to the credits.
    ASSERT_TRUE(Play(ThroughTheTallyInto("Credits")));
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0x01, 0x80}));
    ASSERT_TRUE(Play(kCredits));
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}
