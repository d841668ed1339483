// The four small enemies tick by tick over small levels: the Skitterling's
// bob and the bat's circle, the spider's trigger, speeds and turns, the
// frog's hops and directions, the lizard at a step and a gap, and every
// enemy's defeat and its fall out of the view.
#include "PlayerTestSupport.h"
#include "actors/Frog.h"
#include "actors/Lizard.h"
#include "actors/MailBullet.h"
#include "actors/PlayerTarrow.h"
#include "actors/Skitterling.h"
#include "actors/Spider.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "graphics/Texture.h"
#include "scripting/DataLibrary.h"
#include "support/StderrCapture.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
class SmallEnemiesTest : public PlayerWorldTest
{
protected:
    void SetUp() override
    {
        PlayerWorldTest::SetUp();
        UseLevel(Floor(400, 120, 100));
        // The player stands still where a test puts it.
        Player()->Disable();
        PlaceBox(360, 0);
    }

    // The player's box centred across on x.
    void PlayerCentreAt(float x, float top = 0) { PlaceBox(x - 7.5f, top); }

    template <typename T> T* Add(T* enemy, float x, float y)
    {
        enemy->SetPosition(x, y);
        GetEntityManager()->AddEntity("X", enemy, DeleteRootObject);
        return enemy;
    }
    // By ID: a deleted entity's memory may already hold the next one.
    bool Listed(int id)
    {
        RootEntity* entity = GetEntityManager()->GetEntityByID(id);
        return entity && !entity->IsDestructSet();
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; i++) Tick();
    }
};
}

TEST_F(SmallEnemiesTest, AHoveringSkitterlingBobsAndReturnsEvery30Ticks)
{
    Skitterling* s = Add(new Skitterling(), 100, 40);
    ASSERT_FALSE(s->IsBat());
    EXPECT_EQ(s->GetBox().right, 120.0f);
    EXPECT_EQ(s->GetBox().bottom, 47.0f);
    EXPECT_EQ(s->GetDrawOffsetX(), -2.0f);
    EXPECT_EQ(s->GetDrawOffsetY(), -10.0f);
    EXPECT_EQ(s->GetSpotX(), 100.0f);
    s->SetTickCounter(0);
    // Up at 4 and 7, down at 11, 15, 19 and 23, up at 25 and 27.
    const float tops[30] = {40, 40, 40, 39, 39, 39, 38, 38, 38, 38, 39, 39, 39, 39, 40,
                            40, 40, 40, 41, 41, 41, 41, 42, 42, 41, 41, 40, 40, 40, 40};
    for (int lap = 0; lap < 2; lap++)
    {
        for (int i = 0; i < 30; i++)
        {
            Tick();
            EXPECT_EQ(s->GetBox().top, tops[i]) << "tick " << i + 1;
            EXPECT_EQ(s->GetBox().bottom, tops[i] + 7) << "tick " << i + 1;
        }
    }
    EXPECT_EQ(s->GetBox().left, 100.0f);

    // Its colours and phase are drawn at random: -1 (its own) to 7, 0 to 239.
    for (int i = 0; i < 200; i++)
    {
        Skitterling other;
        EXPECT_GE(other.GetColorVariant(), -1);
        EXPECT_LE(other.GetColorVariant(), 7);
        EXPECT_GE(other.GetTickCounter(), 0);
        EXPECT_LE(other.GetTickCounter(), 239);
    }
}

TEST_F(SmallEnemiesTest, TheBatSwitchMakesLaterSkitterlingsBatsCirclingTheirSpot)
{
    Skitterling* before = Add(new Skitterling(), 40, 40);
    // Lua truth: 0 is true.
    ASSERT_TRUE(Run("Skitterling_SetBatFlag(0)"));
    EXPECT_TRUE(Skitterling::batFlag);
    Skitterling* bat = Add(new Skitterling(), 100, 50);
    EXPECT_FALSE(before->IsBat());
    ASSERT_TRUE(bat->IsBat());
    EXPECT_EQ(bat->GetBox().right, 118.0f);
    EXPECT_EQ(bat->GetBox().bottom, 59.0f);
    EXPECT_EQ(bat->GetDrawOffsetX(), -7.0f);
    EXPECT_EQ(bat->GetDrawOffsetY(), -3.0f);
    bat->SetTickCounter(0);
    // A quarter lap every 60 ticks, clockwise on screen from the right.
    struct Point
    {
        float left, top;
    };
    const Point quarters[] = {{100, 56}, {88, 50}, {100, 44}, {112, 50}};
    for (const Point& p : quarters)
    {
        Ticks(60);
        EXPECT_NEAR(bat->GetBox().left, p.left, 1e-3);
        EXPECT_NEAR(bat->GetBox().top, p.top, 1e-3);
        EXPECT_NEAR(bat->GetBox().right, p.left + 18, 1e-3);
        EXPECT_NEAR(bat->GetBox().bottom, p.top + 9, 1e-3);
    }

    ASSERT_TRUE(Run("Skitterling_SetBatFlag(nil)"));
    EXPECT_FALSE(Skitterling::batFlag);
    ASSERT_TRUE(Run("Skitterling_SetBatFlag('yes', 2)"));
    EXPECT_TRUE(Skitterling::batFlag);
    StderrCapture err;
    ASSERT_TRUE(Run("Skitterling_SetBatFlag() Spider_SetDiamondFlag()"));
    EXPECT_EQ(err.Text(), "Skitterling_SetBatFlag: Failed, invalid argument list\n"
                          "Spider_SetDiamondFlag: Failed, invalid argument list\n");
    EXPECT_TRUE(Skitterling::batFlag);
}

TEST_F(SmallEnemiesTest, ASpiderWakesWhenThePlayerComesWithin30PixelsAcross)
{
    // The spider's left + 8 is 108.
    struct Row
    {
        float playerCentre;
        bool wakes;
    };
    const Row rows[] = {{138, false}, {78, false}, {137.9f, true}, {78.1f, true}, {108, true}};
    for (const Row& row : rows)
    {
        Spider* spider = Add(new Spider(), 100, 20);
        PlayerCentreAt(row.playerCentre);
        Tick();
        EXPECT_EQ(spider->IsActive(), row.wakes) << row.playerCentre;
        // Waking takes the tick: it hangs where it was.
        EXPECT_EQ(spider->GetBox().top, 20.0f) << row.playerCentre;
        Tick();
        if (row.wakes)
        {
            EXPECT_TRUE(spider->IsMovingDown());
            EXPECT_EQ(spider->GetWebTop(), 20.0f);
            EXPECT_EQ(spider->GetBox().top, 21.0f) << row.playerCentre;
        }
        else
        {
            EXPECT_EQ(spider->GetTickCounter(), 5);
            EXPECT_EQ(spider->GetBox().top, 20.0f);
        }
        spider->SetDestruct(true);
        Tick();
    }
}

TEST_F(SmallEnemiesTest, ASpiderCovers30PixelsIn60TicksOrIn30WithTheDiamondSwitch)
{
    DataLibrary* library = GetDataLibrary();
    library->AddPath("Root/Images/Entities/DSpider|Anim/");
    Texture* diamond = new Texture();
    library->AddEntry("Root/Images/Entities/DSpider|Anim/0", diamond, DeleteTexture);

    Spider* plain = Add(new Spider(), 100, 20);
    PlayerCentreAt(108);
    Tick();
    ASSERT_TRUE(plain->IsActive());
    for (int i = 1; i <= 60; i++)
    {
        Tick();
        EXPECT_EQ(plain->GetBox().top, 20.0f + static_cast<float>((i + 1) / 2)) << i;
    }
    // The anchor is not moved.
    EXPECT_EQ(plain->GetBox().y, 26.0f);
    EXPECT_EQ(plain->GetFrame(0), nullptr);

    ASSERT_TRUE(Run("Spider_SetDiamondFlag(0)"));
    Spider* shiny = Add(new Spider(), 160, 20);
    EXPECT_EQ(shiny->GetFrame(0), diamond);
    PlayerCentreAt(168);
    Tick();
    ASSERT_TRUE(shiny->IsActive());
    float plainTop = plain->GetBox().top;
    for (int i = 1; i <= 30; i++) Tick();
    EXPECT_EQ(shiny->GetBox().top, 50.0f);
    // Every spider reads the switch on every tick.
    EXPECT_EQ(plain->GetBox().top, plainTop + 30.0f);
}

TEST_F(SmallEnemiesTest, ASpiderTurnsAboveTheFloorAndAtTheLevelsTopEdge)
{
    ASSERT_TRUE(Run("Spider_SetDiamondFlag(true)"));
    Spider* spider = Add(new Spider(), 100, 20);
    PlayerCentreAt(108);
    Tick();
    ASSERT_TRUE(spider->IsActive());
    std::vector<float> tops;
    for (int i = 0; i < 250; i++)
    {
        Tick();
        tops.push_back(spider->GetBox().top);
        ASSERT_TRUE(GetMapManager()->openSky) << i;
    }
    // Down until one free row is left above the floor at 100 (bottom 99,
    // top 87), a tick to turn, up to the level's top edge under the open
    // sky, a tick to turn, and down again.
    EXPECT_EQ(*std::max_element(tops.begin(), tops.end()), 87.0f);
    EXPECT_EQ(*std::min_element(tops.begin(), tops.end()), 0.0f);
    EXPECT_EQ(tops[66], 87.0f);
    EXPECT_EQ(tops[67], 87.0f);
    EXPECT_EQ(tops[68], 86.0f);
    EXPECT_EQ(tops[67 + 87], 0.0f);
    EXPECT_EQ(tops[68 + 87], 0.0f);
    EXPECT_EQ(tops[69 + 87], 1.0f);
}

TEST_F(SmallEnemiesTest, AFrogHopsAwayFromAWallElseTowardsThePlayer)
{
    struct Row
    {
        const char* what;
        bool leftWall, rightWall;
        float playerCentre;
        bool right;
    };
    // The frog spans 85 to 100, its centre at 92.5.
    const Row rows[] = {
        {"between two walls", true, true, 20, true},
        {"a wall on the left", true, false, 20, true},
        {"a wall on the right", false, true, 180, false},
        {"the player on the left", false, false, 50, false},
        {"the player level with it", false, false, 92.5f, true},
        {"the player on the right", false, false, 150, true},
    };
    for (const Row& row : rows)
    {
        std::vector<std::string> rows2 = Floor(400, 120, 100);
        if (row.leftWall) Fill(&rows2, 80, 0, 85, 100, '#');
        if (row.rightWall) Fill(&rows2, 100, 0, 105, 100, '#');
        UseLevel(rows2);
        Frog* frog = Add(new Frog(), 85, 60);
        frog->SnapToGround();
        ASSERT_EQ(frog->GetBox().bottom, 100.0f) << row.what;
        PlayerCentreAt(row.playerCentre, 10);
        Ticks(120);
        EXPECT_FALSE(frog->IsHopping()) << row.what;
        EXPECT_EQ(frog->GetTickCounter(), 120) << row.what;
        Tick();
        EXPECT_TRUE(frog->IsHopping()) << row.what;
        EXPECT_EQ(frog->IsFacingLeft(), !row.right) << row.what;
        EXPECT_EQ(frog->GetVX(), row.right ? 1.3f : -1.3f) << row.what;
        frog->SetDestruct(true);
        Tick();
    }
}

TEST_F(SmallEnemiesTest, AFrogHopsEvery121TicksAndShowsItsHopFrames)
{
    Frog* frog = Add(new Frog(), 100, 60);
    frog->SnapToGround();
    PlayerCentreAt(300, 10);
    std::vector<int> hopStarts;
    std::vector<int> frames;
    bool wasHopping = false;
    for (int tick = 1; tick <= 250; tick++)
    {
        Tick();
        if (frog->IsHopping() && !wasHopping) hopStarts.push_back(tick);
        if (hopStarts.size() == 1 && frames.size() < 11) frames.push_back(frog->GetFrameIndex());
        if (!frog->IsHopping())
        {
            EXPECT_EQ(frog->GetFrameIndex(), 0);
        }
        if (!frog->IsHopping() && wasHopping)
        {
            // Landed on the floor, still.
            EXPECT_EQ(frog->GetBox().bottom, 100.0f);
            EXPECT_EQ(frog->GetVX(), 0.0f);
            EXPECT_EQ(frog->GetVY(), 0.0f);
        }
        wasHopping = frog->IsHopping();
    }
    EXPECT_EQ(hopStarts, std::vector<int>({121, 242}));
    EXPECT_EQ(frames, std::vector<int>({1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4}));
    EXPECT_GT(frog->GetBox().left, 100.0f);
}

TEST_F(SmallEnemiesTest, ALizardTurnsAtAStepAndAtAGapAndHurriesWhenThePlayerIsLevel)
{
    std::vector<std::string> rows = Floor(400, 120, 100);
    // A one-pixel step from x = 200 on, and no floor left of x = 60.
    Fill(&rows, 200, 99, 400, 100, '#');
    Fill(&rows, 0, 100, 60, 120, '.');
    UseLevel(rows);
    Lizard* lizard = Add(new Lizard(), 100, 94);
    EXPECT_TRUE(lizard->IsFacingLeft());
    EXPECT_EQ(lizard->GetBox().right, 125.0f);
    // Half a pixel a tick while the player is not level with it.
    Ticks(10);
    EXPECT_EQ(lizard->GetBox().left, 95.0f);
    float least = 1000, most = -1000;
    for (int i = 0; i < 800; i++)
    {
        Tick();
        least = std::min(least, lizard->GetBox().left);
        most = std::max(most, lizard->GetBox().left);
        ASSERT_EQ(lizard->GetBox().top, 94.0f) << i;
    }
    // It turns once the two columns beyond its left edge lack floor, and
    // once its right edge meets the step.
    EXPECT_EQ(least, 61.0f);
    EXPECT_EQ(most, 175.0f);
    EXPECT_EQ(lizard->GetTickCounter(), 810);

    // A whole pixel a tick while the player's box spans its rows.
    lizard->SetPosition(100, 94);
    PlaceBox(300, 80);
    float left = lizard->GetBox().left;
    Ticks(10);
    EXPECT_EQ(std::abs(lizard->GetBox().left - left), 10.0f);
}

namespace
{
struct EnemyMaker
{
    const char* name;
    std::function<RootEnemy*()> make;
    float width, height;
};

const EnemyMaker kMakers[] = {
    {"Skitterling", [] { return new Skitterling(); }, 20, 7},
    {"Spider", [] { return new Spider(); }, 16, 12},
    {"Frog", [] { return new Frog(); }, 15, 11},
    {"Lizard", [] { return new Lizard(); }, 25, 6},
};
}

TEST_F(SmallEnemiesTest, ADefeatedEnemyRisesFallsAndGoesHarmlessAndUnhittable)
{
    for (const EnemyMaker& maker : kMakers)
    {
        RootEnemy* enemy = Add(maker.make(), 100, 60);
        int id = enemy->GetObjectId();
        Hitbox over = enemy->GetBox();
        Player()->comboPoints = 0;
        enemy->OnStomped();
        enemy->OnShot();
        EXPECT_TRUE(enemy->IsDefeated()) << maker.name;
        EXPECT_FALSE(enemy->IsDestructSet()) << maker.name;
        EXPECT_EQ(Player()->comboPoints, 1) << maker.name;
        EXPECT_FALSE(enemy->IsStompedBy(over, 0, 8)) << maker.name;
        EXPECT_FALSE(enemy->TouchesPlayer(over)) << maker.name;
        EXPECT_FALSE(enemy->IsHitBy(over)) << maker.name;

        // From -3, 0.3 more a tick: up 2.7, 2.4, ... for ten ticks, then
        // down ever faster, at most 5 a tick.
        float top = 60, speed = -3;
        for (int i = 0; i < 30; i++)
        {
            Tick();
            speed = std::min(speed + 0.3f, 5.0f);
            top += speed;
            EXPECT_NEAR(enemy->GetBox().top, top, 1e-3) << maker.name << " tick " << i;
            EXPECT_NEAR(enemy->GetBox().bottom - enemy->GetBox().top, maker.height, 1e-3) << maker.name;
        }
        EXPECT_EQ(enemy->GetBox().left, 100.0f) << maker.name;
        // It goes in the first update that finds its box below the view
        // grown by 100 (bottom edge 280).
        float seen = 0, seenBefore = 0;
        for (int i = 0; i < 100 && Listed(id); i++)
        {
            seenBefore = seen;
            seen = enemy->GetBox().top;
            Tick();
        }
        EXPECT_EQ(GetEntityManager()->GetEntityByID(id), nullptr) << maker.name;
        EXPECT_LT(280.0f, seen) << maker.name;
        EXPECT_LE(seenBefore, 281.0f) << maker.name;
    }
}

TEST_F(SmallEnemiesTest, OnlyTheLizardCountsItsTicksWhileFalling)
{
    Frog* frog = Add(new Frog(), 100, 60);
    Lizard* lizard = Add(new Lizard(), 140, 60);
    Spider* spider = Add(new Spider(), 180, 20);
    frog->OnStomped();
    lizard->OnStomped();
    spider->OnStomped();
    Ticks(5);
    EXPECT_EQ(frog->GetTickCounter(), 0);
    EXPECT_EQ(lizard->GetTickCounter(), 5);
    EXPECT_EQ(spider->GetTickCounter(), 5);
    EXPECT_FALSE(spider->IsActive());
}

TEST_F(SmallEnemiesTest, TwoStompsInOneTickGiveTwoPointsAndALetterOne)
{
    Player()->Enable();
    Frog* a = Add(new Frog(), 45, 80);
    Frog* b = Add(new Frog(), 58, 80);
    a->SnapToGround();
    b->SnapToGround();
    ASSERT_EQ(a->GetTop(), 89.0f);
    // Falling at 1 with its bottom a pixel above their tops: this tick's
    // move puts it on them.
    PlaceBox(50, 89 - 23);
    Player()->vy = 1.0f;
    Tick();
    EXPECT_EQ(Player()->comboPoints, 2);
    EXPECT_TRUE(a->IsDefeated());
    EXPECT_TRUE(b->IsDefeated());

    // A letter beats the lizard and passes through the beaten frogs.
    Lizard* lizard = Add(new Lizard(), 150, 94);
    Player()->Disable();
    Player()->comboPoints = 0;
    MailBullet* letter = new MailBullet();
    letter->SetPosition(60, 88);
    letter->SetVelocity(3, 0);
    GetEntityManager()->AddEntity("X", letter, DeleteRootObject);
    for (int i = 0; i < 40 && !lizard->IsDefeated(); i++) Tick();
    EXPECT_TRUE(lizard->IsDefeated());
    EXPECT_EQ(Player()->comboPoints, 1);
}

TEST_F(SmallEnemiesTest, AnEnemyGoesOnceItsBoxMissesTheViewGrownBy100)
{
    // The view (0, 0)-(240, 180): grown, its right edge is 340.
    for (const EnemyMaker& maker : kMakers)
    {
        RootEnemy* in = Add(maker.make(), 340, 50);
        int out = Add(maker.make(), 341, 50)->GetObjectId();
        Tick();
        EXPECT_TRUE(Listed(in->GetObjectId())) << maker.name;
        EXPECT_EQ(GetEntityManager()->GetEntityByID(out), nullptr) << maker.name;
        in->SetDestruct(true);
        Tick();
    }
}
