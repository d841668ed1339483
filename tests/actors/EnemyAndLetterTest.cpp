// The enemy base's stomp window, touch and letter tests, and the letter
// flying through the world.
#include "PlayerTestSupport.h"
#include "actors/MailBullet.h"
#include "actors/RootEnemy.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "world/Camera.h"
#include "world/EntityManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
Hitbox Box(float left, float top, float right, float bottom)
{
    Hitbox box = {};
    box.left = left;
    box.top = top;
    box.right = right;
    box.bottom = bottom;
    return box;
}
}

TEST(RootEnemy, TheStompWindowTheTouchAndTheLetterHit)
{
    // 16 by 12 with its top edge at 100.
    TestEnemy enemy(40, 100, 16, 12);
    EXPECT_TRUE(enemy.IsEnemy());
    EXPECT_TRUE(enemy.IsBouncy());
    EXPECT_EQ(enemy.GetDepth(), -0.52f);
    EXPECT_EQ(enemy.GetTop(), 100.0f);
    // Placed by its corner, anchored at its centre.
    EXPECT_EQ(enemy.Box().right, 56.0f);
    EXPECT_EQ(enemy.Box().x, 48.0f);
    EXPECT_EQ(enemy.Box().y, 106.0f);

    struct Case
    {
        const char* what;
        float left, bottom, vy;
        bool stomped, touches;
    };
    const Case cases[] = {
        {"falling at 8, 7 deep", 45, 107, 8, true, true},
        {"falling at 3, 7 deep: the touch decides", 45, 107, 3, false, true},
        {"on the top edge", 45, 100, 0, true, false},
        {"5 deep, rising", 45, 105, -2, true, true},
        {"6 deep, slow", 45, 106, 1, false, true},
        {"5.5 deep: compared unrounded", 45, 105.5f, 1, false, true},
        {"beside it", 57, 107, 8, false, false},
        {"touching its right column", 56, 107, 8, true, true},
        {"above it", 45, 99, 8, false, false},
    };
    for (const Case& c : cases)
    {
        Hitbox player = Box(c.left, c.bottom - 22, c.left + 15, c.bottom);
        EXPECT_EQ(enemy.IsStompedBy(player, 0, c.vy), c.stomped) << c.what;
        EXPECT_EQ(enemy.TouchesPlayer(player), c.touches) << c.what;
        EXPECT_EQ(enemy.IsHitBy(player), c.touches || c.stomped) << c.what;
    }

    Hitbox letter = Box(50, 104, 58, 114);
    EXPECT_TRUE(enemy.IsHitBy(letter));
    enemy.SetDefeated(true);
    EXPECT_FALSE(enemy.IsHitBy(letter));
    enemy.OnShot();
    EXPECT_TRUE(enemy.IsDestructSet());
    EXPECT_EQ(enemy.shotCount, 1);
}

namespace
{
class LetterTest : public PlayerWorldTest
{
protected:
    MailBullet* Throw(float x, float y, float vx)
    {
        MailBullet* letter = new MailBullet();
        letter->SetPosition(x, y);
        letter->SetVelocity(vx, 0);
        GetEntityManager()->AddEntity("X", letter, DeleteRootObject);
        return letter;
    }
    bool Listed(int id) { return GetEntityManager()->GetEntityByID(id) != nullptr; }
};
}

TEST_F(LetterTest, ALetterPassesWallsAndHitsOnlyTheFirstEnemy)
{
    // Solid from row 80, and a wall in columns 60 to 69.
    std::vector<std::string> rows = Floor(200, 100, 80);
    Fill(&rows, 60, 0, 70, 80, '#');
    UseLevel(rows);
    TestEnemy* defeated = AddEnemy(84, 40);
    defeated->SetDefeated(true);
    TestEnemy* first = AddEnemy(90, 40);
    TestEnemy* second = AddEnemy(90, 42);
    MailBullet* letter = Throw(50, 45, 3);
    int id = letter->GetObjectId();
    EXPECT_EQ(letter->GetDepth(), -0.51f);
    EXPECT_EQ(letter->GetBox().right, 58.0f);
    EXPECT_EQ(letter->GetBox().bottom, 55.0f);
    EXPECT_EQ(letter->GetImage(), nullptr);
    int expectedLeft = 50;
    // Through the wall and the defeated enemy; the two live ones at 90 are
    // met once the box's right edge, left + 8, reaches them.
    while (expectedLeft + 3 + 8 < 90)
    {
        Tick();
        expectedLeft += 3;
        ASSERT_TRUE(Listed(id));
        EXPECT_EQ(letter->GetBox().left, static_cast<float>(expectedLeft));
    }
    Tick();
    EXPECT_FALSE(Listed(id));
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(Played(), std::vector<std::string>({"PelluStomp"}));
    // Hit on the letter's turn, the enemy goes after its own next update.
    EXPECT_EQ(first->shotCount, 1);
    EXPECT_TRUE(first->IsDestructSet());
    EXPECT_EQ(second->shotCount, 0);
    EXPECT_EQ(defeated->shotCount, 0);
}

TEST_F(LetterTest, ALetterGoesOnlyOnceMoreThan100PixelsOutsideTheView)
{
    UseLevel(Floor(600, 100, 80));
    Camera* camera = GetActiveCamera();
    Hitbox view = camera->GetViewHitbox();
    ASSERT_EQ(view.right, 240.0f);
    // Rightwards from 330: at 339 it still meets the grown view's edge at
    // 340, at 342 it is out.
    MailBullet* right = Throw(330, 45, 3);
    int rightId = right->GetObjectId();
    // Leftwards: its right edge (left + 8) must pass below -100.
    MailBullet* left = Throw(-100, 45, -3);
    int leftId = left->GetObjectId();
    for (int tick = 0; tick < 3; tick++) Tick();
    EXPECT_EQ(right->GetBox().left, 339.0f);
    EXPECT_TRUE(Listed(rightId));
    EXPECT_FALSE(Listed(leftId));
    Tick();
    EXPECT_FALSE(Listed(rightId));
}
