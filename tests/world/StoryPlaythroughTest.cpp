// Story mode played by scripted input over the real game: from the title,
// "New Game" starts the tutorial, which is played to its exit and on into
// the hub; the unlock file records the first level as open.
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
class StoryPlaythroughTest : public PlaythroughFixture
{
};
}

TEST_F(StoryPlaythroughTest, NewGamePlaysTheTutorialIntoTheHub)
{
    ASSERT_TRUE(BootRealGame());
    ASSERT_TRUE(Play(kNewGame));
    ASSERT_TRUE(Play(kTutorial));
    PlayerTarrow* player = GetPlayer();
    // Nothing touched Pellu on the way; the letter went at the frog.
    EXPECT_EQ(player->GetHealth(), PlayerTarrow::kMaxHealth);
    // The tutorial opened the first level, and only that.
    EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0x01, 0x00}));
    EXPECT_EQ(player->unlockMask, 0x0001);
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}
