// The gloomwing tick by tick: the letters it hands the player, its flaps
// and the gate a swoop starts through, the swoop's pull by height and its
// disregard of the arena's edges, the stun that holds it in the air, and
// the seventh letter's fall to the floor line, the music's fade and the
// level end.
#include "BossTestSupport.h"
#include "actors/Gloomwing.h"
#include "audio/AudioManager.h"
#include "audio/AudioPackage.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class GloomwingTest : public BossWorldTest
{
protected:
    void SetUp() override
    {
        BossWorldTest::SetUp();
        UseLevel(Floor(480, 200, 190));
        PlaceBox(20, 168);
    }

    Gloomwing* Wing(float x, float y, bool left, int flapCount)
    {
        Gloomwing* wing = Add(new Gloomwing(), x, y);
        wing->SetMovingLeft(left);
        wing->SetFlapCount(flapCount);
        return wing;
    }
};
}

TEST_F(GloomwingTest, MakingOneTopsThePlayersLettersUpToFive)
{
    for (int ammo : {0, 1, 4, 5})
    {
        Player()->ammo = ammo;
        Gloomwing wing;
        EXPECT_EQ(Player()->GetAmmo(), 5) << ammo;
        EXPECT_GE(wing.GetFlapCount(), 0);
        EXPECT_LE(wing.GetFlapCount(), 3);
        EXPECT_EQ(wing.GetBox().right, 20.0f);
        EXPECT_EQ(wing.GetBox().bottom, 22.0f);
        EXPECT_EQ(wing.GetDrawOffsetX(), -7.0f);
        EXPECT_EQ(wing.GetDrawOffsetY(), -5.0f);
        EXPECT_EQ(wing.GetLettersLeft(), 7);
    }
}

TEST_F(GloomwingTest, AtItsFlappingHeightItSwoopsOnlyAfterThreeFlapsAndInsideTheGate)
{
    struct Row
    {
        const char* what;
        bool left;
        float x, top;
        int flapCount;
        bool swoops;
    };
    const Row rows[] = {
        {"going left, its left edge at 190", true, 190, 45, 3, true},
        {"going left, its left edge at 189", true, 189, 45, 3, false},
        {"going left far right", true, 400, 45, 3, true},
        {"only two flaps since the last swoop", true, 250, 45, 2, false},
        {"going right, its right edge at 290", false, 270, 45, 3, true},
        {"going right, its right edge at 291", false, 271, 45, 3, false},
        {"going right far left", false, 100, 45, 3, true},
        {"not yet sunk to 45", true, 250, 44.5f, 3, false},
    };
    for (const Row& row : rows)
    {
        Gloomwing* wing = Wing(row.x, row.top, row.left, row.flapCount);
        Tick();
        EXPECT_EQ(wing->IsSwooping(), row.swoops) << row.what;
        EXPECT_EQ(wing->IsPatrolling(), !row.swoops) << row.what;
        EXPECT_EQ(wing->GetBox().left, row.x + (row.left ? -1.0f : 1.0f)) << row.what;
        bool flaps = !row.swoops && row.top >= 45;
        // A flap: -2, then this tick's 0.05 of sinking.
        EXPECT_EQ(wing->GetVY(), flaps ? -2.0f + 0.05f : 0.05f) << row.what;
        EXPECT_EQ(wing->GetFlapCount(), row.flapCount + (flaps ? 1 : 0)) << row.what;
        EXPECT_EQ(wing->GetFlapCounter(), flaps ? 0 : 1) << row.what;
        EXPECT_EQ(wing->GetBox().top, row.top + wing->GetVY()) << row.what;
        wing->SetDestruct(true);
        Tick();
    }

    // A new one that starts its count at 0, held inside the gate, swoops
    // at its fourth flapping point.
    Gloomwing* wing = Wing(300, 45, true, 0);
    int flaps = 0;
    for (int i = 0; i < 400 && !wing->IsSwooping(); i++)
    {
        Tick();
        if (wing->GetFlapCounter() == 0) flaps++;
        wing->SetPosition(300, wing->GetBox().top);
    }
    EXPECT_TRUE(wing->IsSwooping());
    EXPECT_EQ(flaps, 3);
}

TEST_F(GloomwingTest, ASwoopDivesAndClimbsByItsBottomsHeightStraightPastTheArenasEdge)
{
    Gloomwing* wing = Wing(200, 45, true, 3);
    Tick();
    ASSERT_TRUE(wing->IsSwooping());
    // Carried beyond the arena's left edge: no turn until the swoop ends.
    wing->SetPosition(30, wing->GetBox().top);
    float deepest = 0;
    int ticks = 0;
    bool climbed = false;
    while (wing->IsSwooping() && ticks < 400)
    {
        float bottom = wing->GetBox().bottom, vy = wing->GetVY(), left = wing->GetBox().left;
        bool climbing = wing->IsClimbing();
        Tick();
        ticks++;
        // Diving it gains 0.05 a tick, 0.02 less below 115 and 0.09 less
        // below 125; climbing it loses 0.05 a tick, 0.1 below 115 and 0.15
        // below 125, and gains 0.05 above 85 and 0.15 above 65.
        float pull;
        if (!climbing)
            pull = bottom >= 125 ? -0.09f : bottom >= 115 ? -0.02f : 0.05f;
        else
            pull = bottom >= 125 ? -0.15f : bottom >= 115 ? -0.1f : bottom <= 65 ? 0.15f : bottom <= 85 ? 0.05f : -0.05f;
        ASSERT_NEAR(wing->GetVY() - vy, pull, 1e-5) << ticks;
        ASSERT_EQ(wing->GetBox().bottom, bottom + wing->GetVY()) << ticks;
        ASSERT_EQ(wing->GetBox().left, left - 1) << ticks;
        ASSERT_TRUE(wing->IsMovingLeft()) << ticks;
        // The climb starts in the tick that takes the bottom to 145.
        if (!climbing)
        {
            EXPECT_EQ(wing->IsClimbing(), wing->GetBox().bottom >= 145) << ticks;
        }
        climbed = climbed || wing->IsClimbing();
        deepest = std::max(deepest, wing->GetBox().bottom);
    }
    EXPECT_TRUE(climbed);
    EXPECT_GE(deepest, 145.0f);
    // It ends in the tick that brings the bottom up to 45, with a new count.
    EXPECT_TRUE(wing->IsPatrolling());
    EXPECT_LE(wing->GetBox().bottom, 45.0f);
    EXPECT_GE(wing->GetFlapCount(), 0);
    EXPECT_LE(wing->GetFlapCount(), 3);
    Tick();
    EXPECT_FALSE(wing->IsMovingLeft());
}

TEST_F(GloomwingTest, AStunnedGloomwingHangsInTheAir)
{
    Gloomwing* wing = Wing(200, 30, true, 0);
    Tick();
    Player()->comboPoints = 0;
    wing->OnStomped();
    EXPECT_EQ(wing->GetStun().GetStunTimer(), 52);
    EXPECT_FALSE(wing->TouchesPlayer(wing->GetBox()));
    Hitbox hung = wing->GetBox();
    for (int i = 0; i < 52; i++)
    {
        Tick();
        ASSERT_EQ(wing->GetBox().top, hung.top) << i;
        ASSERT_EQ(wing->GetBox().left, hung.left) << i;
    }
    Tick();
    EXPECT_NE(wing->GetBox().top, hung.top);
    EXPECT_EQ(wing->GetBox().left, hung.left - 1);
    // 179 ticks of immunity, then a row of three: the third frees it.
    Ticks(177);
    wing->OnStomped();
    EXPECT_FALSE(wing->GetStun().IsStunned());
    Tick();
    wing->OnStomped();
    wing->OnStomped();
    wing->OnStomped();
    EXPECT_EQ(Player()->comboPoints, 4);
    EXPECT_FALSE(wing->GetStun().IsStunned());
    EXPECT_EQ(wing->GetStun().GetImmunityTimer(), 1);
}

TEST_F(GloomwingTest, OneFlapPlaysItsFramesOutAndBackThenHoldsTheFirst)
{
    const int frames[][2] = {{0, 0},  {4, 0},  {5, 1},  {10, 2}, {15, 3}, {20, 3}, {24, 3},
                             {25, 2}, {30, 1}, {35, 0}, {39, 0}, {40, 0}, {400, 0}};
    for (const auto& f : frames) EXPECT_EQ(Gloomwing::FlapFrame(f[0]), f[1]) << f[0];
}

TEST_F(GloomwingTest, TheSeventhLetterBringsItDownToTheFloorLineThenItChangesBackAndTheLevelEnds)
{
    AudioPackage* theme = new AudioPackage();
    theme->LoadStream("BossTheme.ogg");
    GetAudioManager()->AddMusic("BossTheme", theme);
    GetAudioManager()->PlayMusic("BossTheme");
    std::string fade = "Slide " + std::to_string(theme->GetHandle()) + " volume 0 750";

    Gloomwing* wing = Wing(200, 20, true, 0);
    for (int left = 6; left >= 1; left--)
    {
        wing->OnShot();
        wing->OnShot();
        ASSERT_EQ(wing->GetLettersLeft(), left);
        Ticks(46);
        ASSERT_EQ(wing->GetHitTimer(), 0);
    }
    wing->OnShot();
    EXPECT_TRUE(wing->IsFalling());
    EXPECT_EQ(wing->GetVY(), -3.0f);
    EXPECT_FALSE(wing->IsStompedBy(wing->GetBox(), 0, 8));
    EXPECT_FALSE(wing->TouchesPlayer(wing->GetBox()));
    // Rising, then falling ever faster through the scenery onto the line.
    float start = wing->GetBox().bottom;
    Tick();
    EXPECT_FLOAT_EQ(wing->GetBox().bottom, start - 2.7f);
    for (int i = 0; i < 200 && wing->IsFalling(); i++)
    {
        Tick();
        if (wing->IsFalling())
        {
            ASSERT_LT(wing->GetBox().bottom, 157.0f);
        }
    }
    ASSERT_TRUE(wing->IsDowned());
    EXPECT_EQ(wing->GetBox().top, 135.0f);
    EXPECT_EQ(wing->GetBox().bottom, 157.0f);
    EXPECT_EQ(wing->GetFrameIndex(), 4);

    // Down, it bears the player to no effect, and letters pass unfelt.
    Player()->comboPoints = 0;
    Hitbox onTop = wing->GetBox();
    onTop.bottom = onTop.top;
    onTop.top -= 22;
    EXPECT_TRUE(wing->IsStompedBy(onTop, 0, 2));
    wing->OnStomped();
    EXPECT_EQ(Player()->comboPoints, 0);
    EXPECT_FALSE(wing->TouchesPlayer(wing->GetBox()));
    wing->OnShot();
    EXPECT_EQ(wing->GetHitTimer(), 0);

    // 120 ticks lying (pictures 0 to 2, five ticks each), then the change
    // back begins.
    for (int t = 1; t <= 120; t++)
    {
        Tick();
        ASSERT_TRUE(wing->IsDowned()) << t;
        ASSERT_EQ(wing->GetFrameIndex(), 4 + std::min(t / 5, 2)) << t;
    }
    Tick();
    ASSERT_TRUE(wing->IsChangingBack());
    EXPECT_EQ(wing->GetChangeBackTimer(), 0);
    EXPECT_EQ(wing->GetFrameIndex(), 7);

    // The music fades over 45 ticks from its 15th tick; the level ends after
    // its 145th.
    MapManager* map = GetMapManager();
    device.Take();
    for (int t = 1; t <= 146; t++)
    {
        Tick();
        std::vector<std::string> calls = device.Take();
        bool faded = std::find(calls.begin(), calls.end(), fade) != calls.end();
        ASSERT_EQ(faded, t == 15) << t;
        ASSERT_EQ(wing->GetFrameIndex(), 7 + std::min(t / 5, 10)) << t;
        ASSERT_EQ(map->IsLevelEnding(), t == 146) << t;
    }
}
