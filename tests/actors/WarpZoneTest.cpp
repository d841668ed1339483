// Warp bubbles made by real script calls: level words in any case, the lock
// decided once from the unlock mask, the warp to the word's own map name,
// the invisible exit's level end, the bob, and acting once.
#include "PlayerTestSupport.h"
#include "actors/PlayerTarrow.h"
#include "actors/WarpZone.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "graphics/Texture.h"
#include "scripting/DataLibrary.h"
#include "support/StderrCapture.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Every test starts on the same floor with the player disabled and parked at (250, 0), clear of
// the 24 by 24 bubble that Make puts at (100, 50).
class WarpZoneTest : public PlayerWorldTest
{
protected:
    void SetUp() override
    {
        PlayerWorldTest::SetUp();
        UseLevel(Floor(300, 120, 100));
        Player()->Disable();
        PlaceBox(250, 0);
    }
    // The target is pasted in as raw Lua, so callers quote names themselves and may pass nil. The
    // result is null if no entity has that name or if it is not a WarpZone.
    WarpZone* Make(const std::string& name, const std::string& target)
    {
        EXPECT_TRUE(Run("Create_WarpZone('" + name + "', 100, 50, 24, 24, " + target + ")"));
        return dynamic_cast<WarpZone*>(GetEntityManager()->GetEntity(name.c_str()));
    }
    MapManager* Map() { return GetMapManager(); }
};
}

// A word's index is its place in kLevelWords: Forest1 is 0, Lake2 is 5, CavesBoss is 11 and
// CastleBoss is 15. Partial words, unknown words and null give -1.
TEST(LevelWords, SixteenWordsInAnyCase)
{
    EXPECT_EQ(FindLevelWord("Forest1"), 0);
    EXPECT_EQ(FindLevelWord("forest1"), 0);
    EXPECT_EQ(FindLevelWord("LAKE2"), 5);
    EXPECT_EQ(FindLevelWord("CavesBoss"), 11);
    EXPECT_EQ(FindLevelWord("castleboss"), 15);
    EXPECT_EQ(FindLevelWord("Desert1"), -1);
    EXPECT_EQ(FindLevelWord("Forest"), -1);
    EXPECT_EQ(FindLevelWord(nullptr), -1);
    EXPECT_STREQ(kLevelWords[7].bubble, "Root/Images/Bubbles/Lake/B");
    EXPECT_STREQ(kLevelWords[9].bubble, "Root/Images/Bubbles/Cave/2");
}

TEST_F(WarpZoneTest, TheFirstLevelIsNeverLockedAndWarpsUnderItsOwnName)
{
    DataLibrary* library = GetDataLibrary();
    library->AddPath("Root/Images/Bubbles/Forest/");
    Texture* bubble = new Texture();
    // The texture is stored under the picture path of the first level word, so the new warp takes
    // it as its bubble.
    library->AddEntry("Root/Images/Bubbles/Forest/1", bubble, DeleteTexture);
    // No bits are set, yet level 0 is still open.
    Player()->unlockMask = 0;
    WarpZone* warp = Make("B", "'forest1'");
    ASSERT_NE(warp, nullptr);
    EXPECT_EQ(warp->GetLevelIndex(), 0);
    EXPECT_EQ(warp->GetBubble(), bubble);
    EXPECT_FALSE(warp->IsLocked());
    // The bob starts anywhere in a 60-tick cycle; pinning it to 0 makes the later count of 1
    // exact.
    EXPECT_GE(warp->GetBobTick(), 0);
    EXPECT_LT(warp->GetBobTick(), 60);
    warp->SetBobTick(0);
    // The player's box now overlaps the bubble's 100 to 124 by 50 to 74.
    PlaceBox(110, 40);
    Tick();
    // A warp: the fade starts on the next tick, the map 30 ticks later.
    EXPECT_TRUE(Map()->IsLevelEnding());
    EXPECT_EQ(Map()->GetLevelEndTick(), 172);
    // The target came in lower case, yet the next level carries the table's spelling.
    EXPECT_STREQ(Map()->GetNextLevel(), "Forest1");
    EXPECT_EQ(warp->GetBobTick(), 1);
    // The level end rests the entities: the bubble acts once.
    Tick();
    EXPECT_EQ(warp->GetBobTick(), 1);
}

TEST_F(WarpZoneTest, ALockedBubbleLetsThePlayerThroughAndStaysLocked)
{
    // Only bit 0 is set and Lake2 is index 5, so the bubble is locked.
    Player()->unlockMask = 0x0001;
    WarpZone* locked = Make("Locked", "'Lake2'");
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->GetLevelIndex(), 5);
    EXPECT_TRUE(locked->IsLocked());
    // No picture stored: none taken.
    EXPECT_EQ(locked->GetBubble(), nullptr);
    PlaceBox(110, 40);
    // The player stands inside, but a locked bubble starts no level end.
    Tick();
    EXPECT_FALSE(Map()->IsLevelEnding());
    // Unlocked later, this bubble stays shut; a new one opens.
    Player()->unlockMask = 0x0021;
    Tick();
    EXPECT_TRUE(locked->IsLocked());
    EXPECT_FALSE(Map()->IsLevelEnding());
    locked->SetDestruct(true);
    WarpZone* open = Make("Open", "'Lake2'");
    EXPECT_FALSE(open->IsLocked());
    Tick();
    EXPECT_TRUE(Map()->IsLevelEnding());
    EXPECT_STREQ(Map()->GetNextLevel(), "Lake2");
}

TEST_F(WarpZoneTest, AWordThatIsNoLevelIsLockedAndNextIsAnOpenExit)
{
    // Every bit is set, yet a word outside the table still locks.
    Player()->unlockMask = 0xFFFF;
    WarpZone* desert = Make("Desert", "'Desert1'");
    ASSERT_NE(desert, nullptr);
    EXPECT_EQ(desert->GetLevelIndex(), -1);
    EXPECT_TRUE(desert->IsLocked());
    EXPECT_EQ(desert->GetBubble(), nullptr);
    PlaceBox(110, 40);
    Tick();
    EXPECT_FALSE(Map()->IsLevelEnding());
    desert->SetDestruct(true);

    Player()->unlockMask = 0;
    // 'next' matches no word, so its index stays -1, but it is open even with no bits set.
    WarpZone* next = Make("Exit", "'next'");
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->IsLocked());
    EXPECT_EQ(next->GetLevelIndex(), -1);
    // The exit keeps whatever next level the map already holds.
    Map()->SetNextLevel("Caves1");
    Tick();
    // The full level end: its music, its fade at 173, the next map at 202.
    EXPECT_TRUE(Map()->IsLevelEnding());
    // Unlike the warp, this route leaves the end tick at 0.
    EXPECT_EQ(Map()->GetLevelEndTick(), 0);
    EXPECT_STREQ(Map()->GetNextLevel(), "Caves1");
}

TEST_F(WarpZoneTest, ABubbleBobsOverSixtyTicksAndOneWithoutATargetStandsStill)
{
    WarpZone* warp = Make("B", "'Forest1'");
    ASSERT_NE(warp, nullptr);
    // The first Tick moves the bob to 8, where the table starts.
    warp->SetBobTick(7);
    // Up at 8 and 14, down at 22, 30, 38 and 46, up at 50 and 54.
    const float tops[60] = {49, 49, 49, 49, 49, 49, 48, 48, 48, 48, 48, 48, 48, 48, 49, 49, 49, 49, 49, 49,
                            49, 49, 50, 50, 50, 50, 50, 50, 50, 50, 51, 51, 51, 51, 51, 51, 51, 51, 52, 52,
                            52, 52, 51, 51, 51, 51, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50};
    // The tops run from 48 to 52, which is the created y of 50 plus or minus two, and the bottom
    // stays 24 below.
    for (int i = 0; i < 60; i++)
    {
        Tick();
        ASSERT_EQ(warp->GetBox().top, tops[i]) << "bob tick " << i + 8;
        ASSERT_EQ(warp->GetBox().bottom, tops[i] + 24) << "bob tick " << i + 8;
    }

    // With nil as its target, the bubble neither bobs nor reacts to the player standing in it for
    // 30 ticks.
    WarpZone* blank = Make("Blank", "nil");
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->GetTarget(), nullptr);
    int bob = blank->GetBobTick();
    PlaceBox(110, 40);
    for (int i = 0; i < 30; i++) Tick();
    EXPECT_EQ(blank->GetBobTick(), bob);
    EXPECT_EQ(blank->GetBox().top, 50.0f);
}

TEST_F(WarpZoneTest, TheScriptFunctionsFailures)
{
    int before = GetEntityManager()->GetEntityList()->GetCount();
    StderrCapture err;
    // Five arguments for a warp and three for water are refused with a message, not a Lua error,
    // so Run still succeeds.
    ASSERT_TRUE(Run("Create_WarpZone('B', 1, 2, 3, 4) Create_WaterZone('W', 1, 2, 3)"));
    EXPECT_EQ(err.Text(), "Create_WarpZone: Failed, invalid argument list\n"
                          "Create_WaterZone: Failed, invalid argument list\n");
    // Refused for want of a name: deleted.
    ASSERT_TRUE(Run("Create_WarpZone(nil, 1, 2, 3, 4, 'Forest1') Create_WaterZone(nil, 1, 2, 3, 4)"));
    // A nameless zone of either kind leaves no entity behind.
    EXPECT_EQ(GetEntityManager()->GetEntityList()->GetCount(), before);
}
