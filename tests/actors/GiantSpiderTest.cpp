// The giant spider tick by tick: a closed room crawled both ways, a free
// block circled by either rule, drops over the player from a ceiling (also
// onto a higher ledge) and never from a wall, the rest and the way on,
// three stomps that end a rest, and letters down to the level end 31 ticks
// after its top passes y 240.
#include "BossTestSupport.h"
#include "actors/GiantSpider.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class GiantSpiderTest : public BossWorldTest
{
protected:
    // A room whose inside is x 20 to 99, y 20 to 79; solid all round.
    static std::vector<std::string> Room()
    {
        std::vector<std::string> rows(120, std::string(140, '#'));
        Fill(&rows, 20, 20, 100, 80, '.');
        return rows;
    }
    GiantSpider* Spider(float x, float y, int direction, bool clockwise)
    {
        GiantSpider* spider = Add(new GiantSpider(), x, y);
        spider->SetCrawl(direction, clockwise);
        return spider;
    }

    struct Point
    {
        int tick;
        float left, top;
        int direction;
    };
    // Ticks on, checking the box's corner and the direction at each point.
    void Follow(GiantSpider* spider, const std::vector<Point>& points, const char* what)
    {
        int tick = 0;
        for (const Point& p : points)
        {
            while (tick < p.tick)
            {
                Tick();
                tick++;
                ASSERT_FALSE(spider->IsDropping()) << what << " tick " << tick;
            }
            EXPECT_EQ(spider->GetBox().left, p.left) << what << " tick " << tick;
            EXPECT_EQ(spider->GetBox().top, p.top) << what << " tick " << tick;
            EXPECT_EQ(spider->GetDirection(), p.direction) << what << " tick " << tick;
        }
    }
};
}

TEST_F(GiantSpiderTest, AClosedRoomIsCrawledAlongEveryWallEitherWay)
{
    UseLevel(Room());
    // Out of the spider's way below: the player's height does not count.
    PlaceBox(300, 0);
    // Two pixels a tick; a turn moves one pixel the new way and ends the
    // tick's crawling.
    struct Row
    {
        const char* what;
        int direction;
        bool clockwise;
        std::vector<Point> points;
    };
    const Row rows[] = {
        {"clockwise: floor leftwards, up, ceiling rightwards, down",
         kCrawlLeft,
         true,
         {{15, 20, 56, 6}, {16, 20, 55, 0}, {33, 20, 21, 0}, {34, 21, 20, 2}, {61, 75, 20, 2}, {62, 76, 21, 4},
          {79, 76, 55, 4}, {80, 75, 56, 6}}},
        {"the other way: floor rightwards, up, ceiling leftwards, down",
         kCrawlRight,
         false,
         {{13, 76, 56, 2}, {14, 76, 55, 0}, {31, 76, 21, 0}, {32, 75, 20, 6}, {59, 21, 20, 6}, {60, 20, 21, 4},
          {77, 20, 55, 4}, {78, 21, 56, 2}}},
    };
    for (const Row& row : rows)
    {
        GiantSpider* spider = Spider(50, 56, row.direction, row.clockwise);
        EXPECT_EQ(spider->GetBox().right, 74.0f);
        EXPECT_EQ(spider->GetBox().bottom, 80.0f);
        Follow(spider, row.points, row.what);
        EXPECT_EQ(spider->GetAnimationCounter(), row.points.back().tick) << row.what;
        spider->SetDestruct(true);
        Tick();
    }
}

TEST_F(GiantSpiderTest, AFreeBlockIsCircledByEitherRule)
{
    // The block x 100 to 139, y 100 to 119, high above a floor.
    std::vector<std::string> rows = Floor(300, 260, 240);
    Fill(&rows, 100, 100, 140, 120, '#');
    UseLevel(rows);
    PlaceBox(260, 200);
    struct Row
    {
        const char* what;
        float left;
        int direction;
        bool clockwise;
        std::vector<Point> points;
    };
    // A lap of 216 steps takes 108 ticks.
    const Row laps[] = {
        {"rightwards on top, the other rule",
         90,
         kCrawlRight,
         false,
         {{25, 140, 76, 2}, {26, 140, 77, 4}, {48, 139, 120, 6}, {80, 76, 119, 0}, {102, 77, 76, 2}, {134, 140, 77, 4},
          {242, 140, 77, 4}}},
        {"leftwards on top, clockwise",
         116,
         kCrawlLeft,
         true,
         {{20, 76, 76, 6}, {21, 76, 77, 4}, {43, 77, 120, 2}, {75, 140, 119, 0}, {97, 139, 76, 6}, {129, 76, 77, 4},
          {237, 76, 77, 4}}},
    };
    for (const Row& lap : laps)
    {
        GiantSpider* spider = Spider(lap.left, 76, lap.direction, lap.clockwise);
        Follow(spider, lap.points, lap.what);
        spider->SetDestruct(true);
        Tick();
    }
}

TEST_F(GiantSpiderTest, ItDropsFromACeilingOverThePlayerAndRestsWhereItLands)
{
    // A ceiling down to row 19, a wall left of x 20, the floor at 180 and
    // a ledge x 200 to 259 at 100.
    std::vector<std::string> rows = Floor(320, 200, 180);
    Fill(&rows, 0, 0, 320, 20, '#');
    Fill(&rows, 0, 0, 20, 200, '#');
    Fill(&rows, 200, 100, 260, 105, '#');
    UseLevel(rows);
    struct Row
    {
        const char* what;
        float spiderX, playerLeft, playerTop;
        bool drops;
        float lands;
    };
    // After its first tick the spider spans x 102 to 126 (or 202 to 226);
    // the player, 15 wide, counts at left + 7 and right - 7.
    const Row cases[] = {
        {"the player's right - 7 on its left edge", 100, 94, 158, true, 180},
        {"a pixel short of it", 100, 93, 158, false, 0},
        {"the player's left + 7 on its right edge", 100, 119, 158, true, 180},
        {"a pixel past it", 100, 120, 158, false, 0},
        {"the player high on a ledge", 200, 210, 78, true, 100},
    };
    for (const Row& c : cases)
    {
        PlaceBox(c.playerLeft, c.playerTop);
        GiantSpider* spider = Spider(c.spiderX, 20, kCrawlRight, true);
        Tick();
        EXPECT_EQ(spider->GetBox().left, c.spiderX + 2) << c.what;
        EXPECT_EQ(spider->IsDropping(), c.drops) << c.what;
        if (c.drops)
        {
            EXPECT_EQ(spider->GetVY(), 1.0f) << c.what;
            for (int i = 0; i < 200 && !spider->IsResting(); i++) Tick();
            ASSERT_TRUE(spider->IsResting()) << c.what;
            EXPECT_EQ(spider->GetBox().bottom, c.lands) << c.what;
            EXPECT_EQ(spider->GetBox().left, c.spiderX + 2) << c.what;
            // 120 ticks of rest; the 121st picks the way on.
            Ticks(120);
            EXPECT_TRUE(spider->IsResting()) << c.what;
            float left = spider->GetBox().left;
            Tick();
            EXPECT_FALSE(spider->IsResting()) << c.what;
            EXPECT_EQ(spider->IsClockwise(), spider->GetDirection() == kCrawlLeft) << c.what;
            EXPECT_TRUE(spider->GetDirection() == kCrawlLeft || spider->GetDirection() == kCrawlRight) << c.what;
            EXPECT_EQ(spider->GetBox().left, left) << c.what;
        }
        spider->SetDestruct(true);
        Tick();
    }

    // Climbing the wall with the player right below: even with the ceiling
    // over its head it does not let go until it has turned along it.
    PlaceBox(22, 158);
    GiantSpider* climber = Spider(20, 22, kCrawlUp, true);
    Tick();
    EXPECT_EQ(climber->GetBox().top, 20.0f);
    EXPECT_EQ(climber->GetDirection(), kCrawlUp);
    EXPECT_FALSE(climber->IsDropping());
    Tick();
    EXPECT_EQ(climber->GetDirection(), kCrawlRight);
    EXPECT_TRUE(climber->IsDropping());
    climber->SetDestruct(true);
    Tick();
    GiantSpider* descender = Spider(20, 40, kCrawlDown, false);
    for (int i = 0; i < 40; i++)
    {
        Tick();
        ASSERT_FALSE(descender->IsDropping()) << i;
    }
    EXPECT_EQ(descender->GetBox().top, 120.0f);

    // Its random number picks the way on: even leftwards and clockwise.
    struct Way
    {
        int random, direction;
        bool clockwise;
    };
    const Way ways[] = {{0, kCrawlLeft, true}, {1, kCrawlRight, false}, {2, kCrawlLeft, true}, {7, kCrawlRight, false}};
    for (const Way& w : ways)
    {
        int direction = -1;
        bool clockwise = false;
        GiantSpider::ChooseWayOn(w.random, &direction, &clockwise);
        EXPECT_EQ(direction, w.direction) << w.random;
        EXPECT_EQ(clockwise, w.clockwise) << w.random;
    }
}

TEST_F(GiantSpiderTest, ThreeStompsOnARestingSpiderSendItOffOnTheNextTick)
{
    UseLevel(Room());
    // It drops from the ceiling at once onto the player below.
    PlaceBox(50, 58);
    GiantSpider* spider = Spider(40, 20, kCrawlRight, true);
    for (int i = 0; i < 100 && !spider->IsResting(); i++) Tick();
    ASSERT_TRUE(spider->IsResting());
    Ticks(10);
    ASSERT_EQ(spider->GetRestTimer(), 10);

    Player()->comboPoints = 0;
    spider->OnStomped();
    spider->OnStomped();
    EXPECT_EQ(spider->GetStun().GetStunTimer(), 102);
    EXPECT_FALSE(spider->TouchesPlayer(spider->GetBox()));
    spider->OnStomped();
    EXPECT_EQ(Player()->comboPoints, 3);
    EXPECT_FALSE(spider->GetStun().IsStunned());
    EXPECT_EQ(spider->GetStun().GetImmunityTimer(), 1);
    Tick();
    EXPECT_FALSE(spider->IsResting());
    Hitbox before = spider->GetBox();
    Tick();
    EXPECT_NE(spider->GetBox().left + spider->GetBox().top, before.left + before.top);
    // Crawling clears the row; the immunity runs 179 ticks.
    EXPECT_EQ(spider->GetStun().GetStompCount(), 0);
    Ticks(176);
    EXPECT_EQ(spider->GetStun().GetImmunityTimer(), 179);
    spider->OnStomped();
    EXPECT_EQ(Player()->comboPoints, 3);
    Tick();
    spider->OnStomped();
    EXPECT_EQ(spider->GetStun().GetStunTimer(), 51);
}

TEST_F(GiantSpiderTest, LettersCostItOneOfFiveAndTheLevelEnds31TicksAfterItsTopPasses240)
{
    UseLevel(Room());
    PlaceBox(300, 0);
    GiantSpider* spider = Spider(50, 56, kCrawlLeft, true);
    for (int left = 4; left >= 1; left--)
    {
        spider->OnShot();
        EXPECT_EQ(spider->GetLettersLeft(), left);
        EXPECT_EQ(spider->GetHitTimer(), 1);
        // Used up without effect or sound while it blinks, and harmless.
        spider->OnShot();
        EXPECT_EQ(spider->GetLettersLeft(), left);
        EXPECT_FALSE(spider->TouchesPlayer(spider->GetBox()));
        EXPECT_TRUE(spider->IsHitBy(spider->GetBox()));
        EXPECT_EQ(Played(), std::vector<std::string>({"EnemyImmunue"}));
        Ticks(45);
        EXPECT_EQ(spider->GetHitTimer(), 0);
    }
    spider->OnShot();
    EXPECT_TRUE(spider->IsBeaten());
    EXPECT_EQ(spider->GetVY(), -3.0f);
    EXPECT_EQ(Played(), std::vector<std::string>({"EnemyImmunue"}));
    EXPECT_FALSE(spider->IsStompedBy(spider->GetBox(), 0, 8));
    EXPECT_FALSE(spider->TouchesPlayer(spider->GetBox()));
    EXPECT_FALSE(spider->IsDefeated());
    EXPECT_FALSE(spider->IsOutsideView());

    MapManager* map = GetMapManager();
    int below = 0;
    for (int i = 0; i < 300 && !map->IsLevelEnding(); i++)
    {
        Tick();
        if (spider->GetBox().top > 240.0f) below++;
        ASSERT_EQ(spider->GetDeathTimer(), below);
    }
    EXPECT_TRUE(map->IsLevelEnding());
    EXPECT_EQ(below, 31);
}
