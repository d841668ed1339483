// Story mode played by scripted input over the real game: from the title,
// "New Game" starts the tutorial, which is played to its exit and on into
// the hub; the unlock file records the first level as open.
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
class StoryPlaythroughTest : public PlaythroughFixture
{
};

}

namespace LevelScripts
{
// From the title menu to the tutorial's exit.
const char* const kTutorial = R"(
until menu within 400
tap jump                      # New Game
until map=Tutorial within 60
until playing within 200

# A note at the start, then Hedda on running and jumping.
press right
until talking within 60
read
until x>=92
release right
talk

# Over the gap.
press right
until x>=268
jump
until ground within 120
release jump
until x>=382
release right
talk

# Up the wall of bricks: a jump, and a flap at its top.
press right
until x>=410
jump
flap
until ground within 120
release jump
until x>=546
release right
talk

# Three Skitterlings in one airtime for a letter: straight up beside the
# first with a jump and a flap, over onto it from the top of the flap, then
# from each onto the next.
press right
until x>=600
release right
jump
flap
press right
until combo>=1 within 60
wait 31
release right
until combo>=2 within 60
press right
wait 24
release right
until ammo>=1 within 60
until ground within 120

# Squeak on letters, then one for the frog in its pen (letters fly through
# walls), and over the pen's wall.
press right
until x>=838
release right
talk
tap shoot
until ammo=0
press right
until x>=870
jump
release jump
until ground within 120

# Over the pit, by the platform above it.
until x>=1030 within 900
jump
release jump
until ground within 120
until x>=1172
release right
talk

# Out through the exit, and after the level end the hub, loaded from the
# random numbers' seed as the forest's first test enters it.
press right
until levelend within 600
reseeding until map=StageSelect within 600
release right
until playing within 200
)";
}

using namespace LevelScripts;

TEST_F(StoryPlaythroughTest, NewGamePlaysTheTutorialIntoTheHub)
{
    ASSERT_TRUE(BootRealGame());
    ASSERT_TRUE(Play(kTutorial));
    PlayerTarrow* player = GetPlayer();
    // Nothing touched Pellu on the way; the letter went at the frog.
    EXPECT_EQ(player->GetHealth(), PlayerTarrow::kMaxHealth);
    // The tutorial opened the first level, and only that.
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0x01, 0x00}));
    EXPECT_EQ(player->unlockMask, 0x0001);
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}
