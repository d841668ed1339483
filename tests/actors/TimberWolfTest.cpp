// The timber wolf tick by tick on a floor: the arena's camera hold and its
// wall block, the hops short, long, short and the turn, stomps that stun
// and the third that releases, letters used up while it blinks, and the
// level end once its top passes y 240.
#include "BossTestSupport.h"
#include "actors/TimberWolf.h"
#include "world/Camera.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
class TimberWolfTest : public BossWorldTest
{
protected:
    void SetUp() override
    {
        BossWorldTest::SetUp();
        UseLevel(Floor(500, 200, 160));
        PlaceBox(20, 138);
    }

    // On the floor, its top at 140.
    TimberWolf* Wolf(float x = 300)
    {
        TimberWolf* wolf = Add(new TimberWolf(), x, 100);
        wolf->SnapToGround();
        return wolf;
    }
    // The tick of its next hop, counted from now; 0 when none came.
    int TicksToHop(TimberWolf* wolf, int limit = 300)
    {
        for (int i = 1; i <= limit; i++)
        {
            Tick();
            if (!wolf->IsAirborne() && wolf->GetVY() == -3.0f) return i;
        }
        return 0;
    }
};

const float kShort = 24.0f / 43.0f;
const float kLong = 30.0f / 43.0f;
}

TEST_F(TimberWolfTest, TheViewReachingTheArenaLocksTheCameraAndWallsUpTheBlock)
{
    TimberWolf* wolf = Wolf();
    EXPECT_EQ(wolf->GetBox().right, 330.0f);
    EXPECT_EQ(wolf->GetBox().bottom, 160.0f);
    EXPECT_EQ(wolf->GetDrawOffsetX(), -11.0f);
    EXPECT_EQ(wolf->GetDrawOffsetY(), -10.0f);
    Camera* camera = GetActiveCamera();

    camera->SetPosition(227, 10);
    Tick();
    EXPECT_FALSE(wolf->IsArenaLocked());
    EXPECT_EQ(camera->GetViewHitbox().left, 227.0f);
    EXPECT_TRUE(camera->GetPipelineLock());
    EXPECT_FALSE(Clip(240, 50));

    // The first tick that finds the view's left at 228 snaps it to the
    // arena's top and keeps the camera from following for that tick.
    camera->SetPosition(228, 10);
    Tick();
    EXPECT_TRUE(wolf->IsArenaLocked());
    EXPECT_EQ(camera->GetViewHitbox().left, 228.0f);
    EXPECT_EQ(camera->GetViewHitbox().top, 0.0f);
    EXPECT_FALSE(camera->GetPipelineLock());
    camera->Update();
    EXPECT_EQ(camera->GetViewHitbox().left, 228.0f);
    EXPECT_TRUE(camera->GetPipelineLock());

    // The block x 228 to 252, y 36 to 72, edges inclusive.
    struct Pixel
    {
        int x, y;
        bool solid;
    };
    const Pixel pixels[] = {
        {228, 36, true}, {252, 72, true}, {240, 50, true}, {227, 50, false},
        {253, 50, false}, {240, 35, false}, {240, 73, false}, {252, 36, true},
    };
    for (const Pixel& p : pixels) EXPECT_EQ(Clip(p.x, p.y), p.solid) << p.x << ", " << p.y;

    // Locked for good: wherever the view goes, stunned or beaten, the next
    // tick brings it back.
    wolf->OnStomped();
    ASSERT_TRUE(wolf->GetStun().IsStunned());
    camera->SetPosition(0, 0);
    Tick();
    EXPECT_EQ(camera->GetViewHitbox().left, 228.0f);
    // Its hit timer stands while it is stunned.
    Ticks(50);
    for (int i = 1; i < TimberWolf::kLetters; i++)
    {
        wolf->OnShot();
        Ticks(46);
    }
    wolf->OnShot();
    ASSERT_TRUE(wolf->IsBeaten());
    camera->SetPosition(50, 20);
    Tick();
    EXPECT_EQ(camera->GetViewHitbox().left, 228.0f);
    EXPECT_EQ(camera->GetViewHitbox().top, 0.0f);
    EXPECT_TRUE(Clip(240, 50));
}

TEST_F(TimberWolfTest, ItHopsShortLongShortThenTurnsEachHopOnItsFortySixthTickOnTheGround)
{
    TimberWolf* wolf = Wolf();
    struct Hop
    {
        float vx;
        int flags;
    };
    const Hop hops[] = {{-kShort, 0}, {-kLong, 0}, {-kShort, 0}, {kShort, 1}, {kLong, 1}, {kShort, 1}, {-kShort, 0}};
    std::vector<float> lengths;
    for (const Hop& hop : hops)
    {
        float before = wolf->GetBox().left;
        // The first on its 46th update, each later one on the 46th after
        // the landing, which clears the ground timer.
        ASSERT_EQ(TicksToHop(wolf), 46);
        EXPECT_EQ(wolf->GetVX(), hop.vx);
        EXPECT_EQ(wolf->GetDrawFlags(), hop.flags);
        EXPECT_EQ(wolf->GetFrameIndex(), 0);
        // Aloft: frame 1 for two ticks, then 2.
        Tick();
        EXPECT_EQ(wolf->GetFrameIndex(), 1);
        Tick();
        EXPECT_EQ(wolf->GetFrameIndex(), 1);
        Tick();
        EXPECT_EQ(wolf->GetFrameIndex(), 2);
        for (int i = 0; i < 200 && wolf->GetVX() != 0.0f; i++) Tick();
        ASSERT_EQ(wolf->GetVX(), 0.0f);
        EXPECT_EQ(wolf->GetVY(), 0.0f);
        EXPECT_EQ(wolf->GetGroundTimer(), 0);
        EXPECT_EQ(wolf->GetBox().bottom, 160.0f);
        lengths.push_back(wolf->GetBox().left - before);
    }
    // About 87 moves aloft at 24/43 and 30/43 of a pixel.
    for (size_t i : {0u, 2u, 6u}) EXPECT_NEAR(lengths[i], -48.5f, 1.5f) << i;
    EXPECT_NEAR(lengths[1], -60.7f, 1.5f);
    EXPECT_NEAR(lengths[3], 48.5f, 1.5f);
    EXPECT_NEAR(lengths[4], 60.7f, 1.5f);
    EXPECT_NEAR(lengths[5], 48.5f, 1.5f);
}

TEST_F(TimberWolfTest, StompsStackTheStunAndTheThirdInARowReleasesIt)
{
    // Stunned in mid-air, ten ticks into its first hop.
    TimberWolf* wolf = Wolf();
    ASSERT_EQ(TicksToHop(wolf), 46);
    Ticks(10);
    ASSERT_TRUE(wolf->IsAirborne());
    Hitbox hung = wolf->GetBox();
    int groundTimer = wolf->GetGroundTimer();
    Player()->comboPoints = 0;
    wolf->OnStomped();
    EXPECT_EQ(wolf->GetStun().GetStunTimer(), 50);
    Ticks(10);
    wolf->OnStomped();
    EXPECT_EQ(wolf->GetStun().GetStunTimer(), 90);
    EXPECT_EQ(Player()->comboPoints, 2);
    // A hundred ticks from the first stomp it hangs, harmless, its timers
    // standing.
    for (int i = 11; i <= 100; i++)
    {
        EXPECT_FALSE(wolf->TouchesPlayer(hung)) << i;
        Tick();
        ASSERT_EQ(wolf->GetBox().top, hung.top) << i;
        ASSERT_EQ(wolf->GetGroundTimer(), groundTimer) << i;
    }
    EXPECT_EQ(wolf->GetStun().GetStompCount(), 0);
    EXPECT_EQ(wolf->GetStun().GetImmunityTimer(), 1);
    Tick();
    EXPECT_NE(wolf->GetBox().top, hung.top);
    EXPECT_EQ(wolf->GetGroundTimer(), groundTimer + 1);
    // 44 ticks of immunity follow the stun: a stomp in them is nothing.
    Ticks(42);
    wolf->OnStomped();
    EXPECT_FALSE(wolf->GetStun().IsStunned());
    Tick();
    EXPECT_EQ(wolf->GetStun().GetImmunityTimer(), 0);
    wolf->OnStomped();
    EXPECT_EQ(wolf->GetStun().GetStunTimer(), 50);
    EXPECT_EQ(Player()->comboPoints, 3);

    // Two more in a row: the third ends the stun at once.
    wolf->OnStomped();
    wolf->OnStomped();
    EXPECT_EQ(Player()->comboPoints, 5);
    EXPECT_FALSE(wolf->GetStun().IsStunned());
    EXPECT_EQ(wolf->GetStun().GetImmunityTimer(), 1);
    wolf->OnStomped();
    EXPECT_EQ(Player()->comboPoints, 5);
    float top = wolf->GetBox().top;
    Tick();
    EXPECT_NE(wolf->GetBox().top, top);
}

TEST_F(TimberWolfTest, ALetterWhileItBlinksIsUsedUpAndAStompThenBouncesWithoutStunning)
{
    TimberWolf* wolf = Wolf(100);
    // Letters fly right into its left side.
    int first = Letter(90, 145)->GetObjectId();
    Tick();
    EXPECT_FALSE(Listed(first));
    EXPECT_EQ(wolf->GetLettersLeft(), 4);
    EXPECT_EQ(wolf->GetHitTimer(), 1);
    Tick();

    int second = Letter(90, 145)->GetObjectId();
    Tick();
    EXPECT_FALSE(Listed(second));
    EXPECT_EQ(wolf->GetLettersLeft(), 4);

    // Blinking: drawn on hit ticks 0 to 2 of every six, not on 3 to 5.
    std::vector<bool> shown;
    for (int t = 3; t <= 8; t++)
    {
        ASSERT_EQ(wolf->GetHitTimer(), t);
        shown.push_back(!IsBlinkedOut(wolf->GetHitTimer()));
        Tick();
    }
    EXPECT_EQ(shown, std::vector<bool>({false, false, false, true, true, true}));

    // Stomped while it blinks: the player may land on it, but no stun and
    // no combo point; nor does it hurt.
    Hitbox onTop = wolf->GetBox();
    onTop.bottom = onTop.top + 1;
    onTop.top = onTop.bottom - 22;
    onTop.right = onTop.left + 15;
    EXPECT_TRUE(wolf->IsStompedBy(onTop, 0, 2));
    Player()->comboPoints = 0;
    wolf->OnStomped();
    EXPECT_FALSE(wolf->GetStun().IsStunned());
    EXPECT_EQ(Player()->comboPoints, 0);
    EXPECT_FALSE(wolf->TouchesPlayer(wolf->GetBox()));

    // The blinking lasts 45 ticks; then a letter counts again.
    while (wolf->GetHitTimer() != 0) Tick();
    EXPECT_TRUE(wolf->TouchesPlayer(wolf->GetBox()));
    wolf->OnShot();
    EXPECT_EQ(wolf->GetLettersLeft(), 3);
}

TEST_F(TimberWolfTest, TheLevelEndsAsTheBeatenWolfsTopPasses240NotWhenItLeavesTheView)
{
    TimberWolf* wolf = Wolf();
    // The view high above: the wolf is far outside it from the start.
    GetActiveCamera()->SetPosition(0, -400);
    for (int i = 0; i < 4; i++)
    {
        wolf->OnShot();
        Ticks(46);
    }
    ASSERT_FALSE(wolf->IsBeaten());
    wolf->OnShot();
    ASSERT_TRUE(wolf->IsBeaten());
    EXPECT_EQ(wolf->GetVY(), -3.0f);
    EXPECT_EQ(wolf->GetVX(), 0.0f);
    Hitbox box = wolf->GetBox();
    EXPECT_FALSE(wolf->IsStompedBy(box, 0, 8));
    EXPECT_FALSE(wolf->TouchesPlayer(box));
    EXPECT_FALSE(wolf->IsDefeated());

    // Up, then down through the floor, 0.3 faster each tick up to 5.
    MapManager* map = GetMapManager();
    float top = box.top, speed = -3.0f;
    for (int i = 0; i < 200 && !map->IsLevelEnding(); i++)
    {
        EXPECT_LE(wolf->GetBox().top, 240.0f);
        Tick();
        speed = std::min(speed + 0.3f, 5.0f);
        top += speed;
        ASSERT_NEAR(wolf->GetBox().top, top, 1e-3) << i;
    }
    EXPECT_TRUE(map->IsLevelEnding());
    EXPECT_GT(wolf->GetBox().top, 240.0f);
    EXPECT_LE(wolf->GetBox().top, 245.0f);
    // Letters still strike it and are used up.
    EXPECT_TRUE(wolf->IsHitBy(wolf->GetBox()));
}
