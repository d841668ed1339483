// The player driven tick by tick over small levels: walking, jumping,
// flapping and the flight meter. Every expected box, speed and meter comes
// from the movement constants (walk 1.5, jump -2.2, gravity 0.08, flap
// -2 / -1 / -3, meter 3 with 1/60 in the air and 5/36 on the ground) added
// up in single precision in the order of the update's steps.
#include "PlayerExpectations.h"
#include "PlayerTestSupport.h"
#include "actors/PlayerTarrow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class PlayerMovementTest : public PlayerWorldTest
{
protected:
    // 200 by 100: ground from row 80 up to x 169 with a pit beyond it, a
    // one-pixel step (row 79) from x 120 to the pit's edge, and a wall in
    // columns 0 to 9.
    void UseField()
    {
        std::vector<std::string> rows = Floor(200, 100, 80);
        Fill(&rows, 170, 80, 200, 100, '.');
        Fill(&rows, 120, 79, 170, 80, '#');
        Fill(&rows, 0, 0, 10, 100, '#');
        UseLevel(rows);
    }

    // 64 by 400, ground far below: room to fall for a long time.
    void UseShaft() { UseLevel(Floor(64, 400, 390)); }
};
}

TEST_F(PlayerMovementTest, WalkingAcrossTheField)
{
    UseField();
    struct Case
    {
        const char* what;
        float left, top;
        HeldControls held;
        std::vector<float> lefts, tops;
        float vx;
        bool facingLeft;
        bool blockedLeft;
    };
    // 1.5 a tick is one pixel, then two as the half pixels add up.
    const Case cases[] = {
        {"right", 50, 58, Right(), {51, 53, 54, 56, 57, 59}, {58, 58, 58, 58, 58, 58}, 1.5f, false, false},
        {"left", 50, 58, Left(), {49, 47, 46, 44, 43, 41}, {58, 58, 58, 58, 58, 58}, -1.5f, true, false},
        {"both ways stands", 50, 58, BothWays(), {50, 50, 50}, {58, 58, 58}, 0, false, false},
        {"into the wall", 14, 58, Left(), {13, 11, 10, 10, 10}, {58, 58, 58, 58, 58}, -1.5f, true, true},
        // The fourth tick's second pixel meets the step and climbs it.
        {"up the one-pixel step", 100, 58, Right(), {101, 103, 104, 106, 107}, {58, 58, 58, 57, 57}, 1.5f, false, false},
    };
    for (const Case& c : cases)
    {
        PlaceBox(c.left, c.top);
        ResetCounters();
        PlayerTarrow* player = Player();
        player->drawFlags = 0;
        for (size_t i = 0; i < c.lefts.size(); i++)
        {
            Tick(c.held);
            EXPECT_EQ(player->hitbox.left, c.lefts[i]) << c.what << ", tick " << i;
            EXPECT_EQ(player->hitbox.top, c.tops[i]) << c.what << ", tick " << i;
            EXPECT_EQ(player->hitbox.x, c.lefts[i]) << c.what << ", tick " << i;
            EXPECT_EQ(player->vx, c.vx) << c.what;
            EXPECT_EQ(player->vy, 0.0f) << c.what;
        }
        EXPECT_EQ(player->IsFacingLeft(), c.facingLeft) << c.what;
        EXPECT_TRUE(player->blockedDown) << c.what;
        EXPECT_EQ(player->blockedLeft, c.blockedLeft) << c.what;
        // Walking counts the walk counter up; standing, the stand counter.
        bool walking = c.vx != 0;
        int ticks = static_cast<int>(c.lefts.size());
        EXPECT_EQ(player->walkCounter, walking ? ticks - 1 : -1) << c.what;
        EXPECT_EQ(player->standCounter, walking ? -1 : ticks - 1) << c.what;
        // The ground keeps its own slope switches for the next move.
        EXPECT_TRUE(player->climbSlopes) << c.what;
        EXPECT_FALSE(player->descendSlopes) << c.what;
    }
    // Standing drops the half pixel the walk had gathered.
    PlaceBox(50, 58);
    Tick(Right());
    EXPECT_EQ(Player()->hitbox.fracX, 0.5f);
    Tick(BothWays());
    EXPECT_EQ(Player()->hitbox.fracX, 0.0f);
    EXPECT_TRUE(Played().empty());
}

TEST_F(PlayerMovementTest, WalkingOffTheLedgeStartsAFall)
{
    UseField();
    // On the step, its two left columns over the last of it.
    PlaceBox(168, 57);
    Tick(Right());
    EXPECT_EQ(Player()->hitbox.left, 169.0f);
    Tick(Right());
    EXPECT_EQ(Player()->hitbox.left, 171.0f);
    EXPECT_EQ(Player()->walkCounter, 1);
    // Nothing below now: the air step steers and falls.
    Tick(Right());
    PlayerTarrow* player = Player();
    EXPECT_FALSE(player->blockedDown);
    EXPECT_EQ(player->hitbox.left, 172.0f);
    EXPECT_EQ(player->hitbox.top, 57.0f);
    EXPECT_FLOAT_EQ(player->vy, 0.08f);
    EXPECT_EQ(player->airCounter, 0);
    EXPECT_EQ(player->walkCounter, -1);
    EXPECT_FALSE(player->climbSlopes);
    EXPECT_TRUE(player->descendSlopes);
}

TEST_F(PlayerMovementTest, AHeldJumpRisesFallsAndLands)
{
    UseField();
    PlaceBox(50, 58);
    PlayerTarrow* player = Player();
    Tick(JumpPress());
    EXPECT_EQ(Played(), std::vector<std::string>({"PelluJump"}));
    EXPECT_EQ(player->airCounter, 0);
    EXPECT_FLOAT_EQ(player->vy, -2.2f);
    for (size_t i = 1; i < kHeldJumpTops.size(); i++)
    {
        Tick(JumpHeld());
        ASSERT_EQ(player->hitbox.top, kHeldJumpTops[i]) << "tick " << i;
    }
    // The apex: rising at -0.04 on tick 27, falling at 0.04 on tick 28.
    // Landed on tick 55 at 2.2 a tick; the next tick stands.
    EXPECT_FLOAT_EQ(player->vy, 2.2f);
    Tick(JumpHeld());
    EXPECT_EQ(player->hitbox.top, 58.0f);
    EXPECT_EQ(player->vy, 0.0f);
    EXPECT_EQ(player->hitbox.fracY, 0.0f);
    EXPECT_TRUE(player->blockedDown);
    // No second jump while "Jump" stays held.
    Tick(JumpHeld());
    EXPECT_EQ(player->vy, 0.0f);
    EXPECT_TRUE(Played().empty());
}

TEST_F(PlayerMovementTest, AReleasedJumpIsCutShortAndACeilingStopsTheRise)
{
    struct Case
    {
        const char* what;
        bool roof;
        int releaseTick;
        int stopTick;
        std::vector<float> tops;
    };
    const Case cases[] = {
        // Released on tick 5 at -1.8: it stops rising at once.
        {"released", false, 5, 5, {56, 54, 52, 50, 48, 48, 48, 48, 48, 48, 49, 50}},
        // A roof down to row 50: the box rises to 51 and, blocked above,
        // starts falling on the next tick.
        {"under a roof", true, -1, 4, {56, 54, 52, 51, 51, 51, 51, 51, 51, 52, 52, 53}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> rows = Floor(100, 100, 80);
        if (c.roof) Fill(&rows, 0, 0, 100, 51, '#');
        UseLevel(rows);
        PlaceBox(50, 58);
        PlayerTarrow* player = Player();
        for (size_t i = 0; i < c.tops.size(); i++)
        {
            int tick = static_cast<int>(i);
            HeldControls held = tick == 0 ? JumpPress() : JumpHeld();
            if (c.releaseTick > 0 && tick >= c.releaseTick) held = tick == c.releaseTick ? JumpRelease() : Idle();
            Tick(held);
            EXPECT_EQ(player->hitbox.top, c.tops[i]) << c.what << ", tick " << i;
            // The rise stops: the tick's gravity alone is left.
            if (tick == c.stopTick)
            {
                EXPECT_FLOAT_EQ(player->vy, 0.08f) << c.what;
            }
        }
    }
}

TEST_F(PlayerMovementTest, FlapsByTheSpeedTheyFind)
{
    UseShaft();
    struct Case
    {
        const char* what;
        float vy, meter;
        float vyAfter, meterAfter;
        bool flapped;
    };
    // vy after the tick includes the tick's gravity; the meter its 1/60.
    const Case cases[] = {
        {"falling: up at 2", 0.5f, 3, -1.92f, 2.0166667f, true},
        {"at rest: 1 faster", 0, 3, -0.92f, 2.0166667f, true},
        {"rising: 1 faster", -0.5f, 3, -1.42f, 2.0166667f, true},
        {"at most 3 up", -2.5f, 3, -2.92f, 2.0166667f, true},
        {"at 3 up a unit is spent for nothing", -3.0f, 3, -2.92f, 2.0166667f, true},
        {"faster than 3 up too", -3.5f, 3, -3.42f, 2.0166667f, true},
        {"exactly one unit left", 0.5f, 1, -1.92f, 0.016666668f, true},
        {"refused below one unit", 0.5f, 0.99f, 0.58f, 1.0066667f, false},
    };
    for (const Case& c : cases)
    {
        PlaceBox(20, 100);
        ResetCounters();
        PlayerTarrow* player = Player();
        player->vy = c.vy;
        player->flightPower = c.meter;
        Tick(JumpPress());
        EXPECT_FLOAT_EQ(player->vy, c.vyAfter) << c.what;
        EXPECT_FLOAT_EQ(player->flightPower, c.meterAfter) << c.what;
        EXPECT_EQ(player->flapCounter, c.flapped ? 1 : -1) << c.what;
        EXPECT_EQ(Played(), c.flapped ? std::vector<std::string>({"PelluStomp"}) : std::vector<std::string>())
            << c.what;
    }
}

TEST_F(PlayerMovementTest, TheMeterAllowsThreeQuickFlapsThenRefillsInTheAirAndOnTheGround)
{
    UseShaft();
    PlaceBox(20, 100);
    PlayerTarrow* player = Player();
    // Three flaps on three ticks, then "Jump" pressed on every tick after.
    for (int tick = 0; tick < 3; tick++) Tick(JumpPress());
    EXPECT_FLOAT_EQ(player->flightPower, 0.049999967f);
    EXPECT_FLOAT_EQ(player->vy, -2.7600002f);
    Played();
    // 1/60 added up in single precision passes 1 only with the 58th
    // addition, so the flap comes on tick 61, not 60.
    // The flap counter, started at the flap of tick 2, counts on.
    for (int tick = 3; tick < 61; tick++)
    {
        Tick(JumpPress());
        ASSERT_EQ(player->flapCounter, tick - 1) << "tick " << tick;
    }
    EXPECT_TRUE(Played().empty());
    EXPECT_FLOAT_EQ(player->flightPower, 1.0166663f);
    Tick(JumpPress());
    EXPECT_EQ(player->flapCounter, 1);
    EXPECT_FLOAT_EQ(player->flightPower, 0.033332959f);
    // Falling at 1.88 before it: up at 2.
    EXPECT_FLOAT_EQ(player->vy, -1.92f);

    // On the ground 5/36 a tick: from empty, 7 ticks leave it short of a
    // unit and the 8th passes it; it stops at 3.
    UseLevel(Floor(64, 100, 80));
    PlaceBox(20, 58);
    player->flightPower = 0;
    for (int tick = 0; tick < 7; tick++) Tick();
    EXPECT_FLOAT_EQ(player->flightPower, 0.97222227f);
    Tick();
    EXPECT_FLOAT_EQ(player->flightPower, 1.1111112f);
    player->flightPower = 2.95f;
    Tick();
    EXPECT_EQ(player->flightPower, 3.0f);
}
