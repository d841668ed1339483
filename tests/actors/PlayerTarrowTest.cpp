/*
 * Checks the player actor: its starting record and box, the per-axis camera follow function and
 * the lead it keeps, the camera target measured from the active camera, the drop onto the ground,
 * and the HUD mood and time text. Most tests build a bare PlayerTarrow. The ground and camera
 * tests use the WorldTest fixture, whose level is a picture with '#' solid and whose player and
 * active camera come from the engine record. InitEngineRecord runs before ComputeCameraTarget or
 * SetCameraVars are used. A test that installs a CameraManager deletes it and nulls the pointer,
 * so later tests see none.
 */
#include "actors/PlayerTarrow.h"
#include "engine/EngineRecord.h"
#include "world/Camera.h"
#include "world/CameraManager.h"
#include "world/MapManager.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

TEST(PlayerTarrow, TheRecordAfterConstruction)
{
    PlayerTarrow player;
    EXPECT_EQ(player.GetTypeId(), 10);
    EXPECT_STREQ(player.GetName(), "Player");
    EXPECT_TRUE(player.IsCollidable());
    // The box starts 15 wide and 22 tall with its bottom edge on y 0, and its anchor (x, y) sits
    // on the top-left corner.
    Hitbox box = {};
    player.GetHitbox(&box);
    EXPECT_EQ(box.left, 0.0f);
    EXPECT_EQ(box.top, -22.0f);
    EXPECT_EQ(box.right, 15.0f);
    EXPECT_EQ(box.bottom, 0.0f);
    EXPECT_EQ(box.x, 0.0f);
    EXPECT_EQ(box.y, -22.0f);
    // By default the camera follows stepped across, with a lead bounded by 20, and centred down.
    EXPECT_EQ(player.followModeX, kFollowStepped);
    EXPECT_EQ(player.followModeY, kFollowCentre);
    EXPECT_EQ(player.followAX, 20.0f);
    EXPECT_EQ(player.followBX, 20.0f);

    // Placed by its anchor, the box keeping its size.
    player.hitbox.zFar = 2.0f;
    // The anchor goes to (100, 50), so left becomes 100 and bottom 50 + 22 = 72; the depth keeps
    // its span, zNear 3 and zFar 3 + 2 = 5.
    player.SetPositionAutoCenter(100, 50, 3);
    float x, y, z;
    player.GetPosition(&x, &y, &z);
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(y, 50.0f);
    EXPECT_EQ(z, 3.0f);
    const Hitbox* moved = player.GetHitboxPtr();
    EXPECT_EQ(moved->left, 100.0f);
    EXPECT_EQ(moved->right, 115.0f);
    EXPECT_EQ(moved->top, 50.0f);
    EXPECT_EQ(moved->bottom, 72.0f);
    EXPECT_EQ(moved->zNear, 3.0f);
    EXPECT_EQ(moved->zFar, 5.0f);
}

TEST(PlayerTarrow, FollowModesPerAxis)
{
    struct Row
    {
        const char* what;
        unsigned char mode;
        // a and b bound the dead zone or the lead, and centre is the view centre that the dead
        // zone is measured from; lead goes in and its new value is compared with leadAfter.
        float target, v, lead, a, b, centre;
        float result, leadAfter;
    };
    // The dead zone cuts the excess toward zero: 125.7 is 25.7 right of 100, 5.7 past b, so the
    // result is 105. Stepped moves the lead one per call toward plus or minus b by the sign of v,
    // and returns target + lead. Smoothed moves the lead 3% of the way, at most 3: from 0 toward
    // 20 gives 0.6, and from 10 toward -20 gives 10 - 0.9 = 9.1.
    const Row rows[] = {
        {"centre", 0, 50, 1, 4, 0, 0, 0, 50, 4},
        {"above 3 centres too", 7, 50, 1, 4, 0, 0, 0, 50, 4},
        {"dead zone, inside", 1, 110, 0, 0, -20, 20, 100, 100, 0},
        {"dead zone, past the right by 5.7", 1, 125.7f, 0, 0, -20, 20, 100, 105, 0},
        {"dead zone, past the left by 5.7", 1, 74.3f, 0, 0, -20, 20, 100, 95, 0},
        {"stepped, moving right", 2, 50, 1.5f, 3, 0, 20, 0, 54, 4},
        {"stepped, held at B", 2, 50, 1.5f, 20, 0, 20, 0, 70, 20},
        {"stepped, standing keeps the lead", 2, 50, 0, 20, 0, 20, 0, 70, 20},
        {"stepped, moving left", 2, 50, -1, -20, 0, 20, 0, 30, -20},
        {"smoothed, 3% of the way", 3, 50, 1, 0, 0, 20, 0, 50.6f, 0.6f},
        {"smoothed, at most 3 a call", 3, 50, 1, 0, 0, 200, 0, 53, 3},
        {"smoothed, moving left", 3, 50, -1, 10, 0, 20, 0, 59.1f, 9.1f},
    };
    for (const Row& row : rows)
    {
        // A copy, since FollowAxis writes the new lead back through the pointer.
        float lead = row.lead;
        EXPECT_FLOAT_EQ(FollowAxis(row.mode, row.target, row.v, &lead, row.a, row.b, row.centre), row.result)
            << row.what;
        EXPECT_FLOAT_EQ(lead, row.leadAfter) << row.what;
    }
}

TEST(PlayerTarrow, TheLeadGrowsOncePerTargetAndCameraVarsKeepOrResetIt)
{
    InitEngineRecord();
    PlayerTarrow player;
    player.vx = 1.5f;
    float x = 0, y = 0;
    // The lead grows one per call, so 20 of the 25 calls reach followBX; the default box puts the
    // centre at (7.5, -11).
    for (int i = 0; i < 25; i++) player.ComputeCameraTarget(&x, &y);
    EXPECT_EQ(player.leadX, 20.0f);
    EXPECT_EQ(x, 7.5f + 20.0f);
    EXPECT_EQ(y, -11.0f);

    // Arguments run mode, A and B across, then the same down. A mode of -3 is stored as 3 and
    // keeps the lead; the call with mode 2 below clears it.
    player.SetCameraVars(-3, 1, 30, 1, -5, 5);
    EXPECT_EQ(player.followModeX, 3);
    EXPECT_EQ(player.leadX, 20.0f);
    EXPECT_EQ(player.followModeY, 1);
    EXPECT_EQ(player.followBX, 30.0f);
    player.SetCameraVars(2, 0, 20, 0, 0, 0);
    EXPECT_EQ(player.leadX, 0.0f);
}

TEST(PlayerTarrow, TheDeadZoneIsMeasuredFromTheActiveCamerasCentre)
{
    InitEngineRecord();
    GetEngineRecord()->cameraManager = new CameraManager();  // view centre (120, 90)
    PlayerTarrow player;
    player.SetCameraVars(1, -20, 20, 1, -10, 10);
    // The box centre lands at (145.7, 90). That is 25.7 right of the view centre, 5.7 past B, cut
    // to 5, so x is 125; down it is 0 off, inside -10..10, so y stays 90.
    player.SetPositionAutoCenter(145.7f - 7.5f, 90 - 11.0f, 0);
    float x = 0, y = 0;
    player.ComputeCameraTarget(&x, &y);
    EXPECT_EQ(x, 125.0f);
    EXPECT_EQ(y, 90.0f);
    delete GetEngineRecord()->cameraManager;
    GetEngineRecord()->cameraManager = nullptr;
}

namespace
{
class PlaceOnGroundTest : public WorldTest
{
};
}

TEST_F(PlaceOnGroundTest, TheDropEndsOnTheGroundOrAtTheLevelsEdge)
{
    // 64 by 64: ground from row 40, but for a pit in columns 40 to 59.
    std::vector<std::string> rows(64, std::string(64, '.'));
    for (int y = 40; y < 64; y++)
        for (int x = 0; x < 64; x++) rows[y][x] = x >= 40 && x < 60 ? '.' : '#';
    MapManager* map = GetMapManager();
    map->SetLevel(LevelFromPicture(rows));

    // The box as the player's, 15 by 22 with its anchor at the top left.
    PlayerTarrow* player = GetPlayer();
    // Sets the edges directly instead of calling SetPositionAutoCenter, so each case starts from
    // exactly the given top-left.
    auto place = [player](float x, float y) {
        Hitbox& box = player->hitbox;
        box.left = box.x = x;
        box.right = x + 15;
        box.top = box.y = y;
        box.bottom = y + 22;
    };
    struct Case
    {
        const char* what;
        float x, y;
        bool openSky;
        float bottom;
    } cases[] = {
        {"onto the ground", 10, 5, true, 40},
        {"already standing", 10, 18, true, 40},
        {"from far above", 10, -1e7f, true, 40},
        {"from too high for one more pixel", 10, -1e30f, true, 40},
        {"above a closed sky", 10, -30, false, -8},
        {"below the level", 10, 100, true, 122},
        {"too low for one more pixel", 10, 3e38f, true, 3e38f},
        {"down a pit to the level's bottom", 42, 5, true, 64},
    };
    for (const Case& c : cases)
    {
        map->openSky = c.openSky;
        place(c.x, c.y);
        // Taken before the drop, so the size can be checked afterwards.
        float height = player->hitbox.bottom - player->hitbox.top;
        player->PlaceOnGround();
        const Hitbox* box = player->GetHitboxPtr();
        EXPECT_EQ(box->bottom, c.bottom) << c.what;
        // The box keeps its size and its anchor on its top edge, as far as
        // floats this far out hold them.
        EXPECT_EQ(box->bottom - box->top, height) << c.what;
        EXPECT_EQ(box->y, box->top) << c.what;
        EXPECT_EQ(box->left, c.x) << c.what;
    }
    // Restored so the checks below run under an open sky.
    map->openSky = true;

    // A box without columns finds no ground: it stops at the level's bottom.
    place(10, 5);
    // Zero width: the box covers no column.
    player->hitbox.right = player->hitbox.left;
    player->PlaceOnGround();
    EXPECT_EQ(player->hitbox.bottom, 64.0f);
    // Edges that are no number stay where they are.
    place(10, NAN);
    player->PlaceOnGround();
    EXPECT_TRUE(std::isnan(player->hitbox.top));

    // Without a level nothing is free: the player stays.
    map->UnloadLevel();
    place(10, 5);
    player->PlaceOnGround();
    EXPECT_EQ(player->hitbox.top, 5.0f);
}

TEST_F(PlaceOnGroundTest, TheCameraArrivesAtThePlayer)
{
    Camera* camera = GetActiveCamera();
    // Boundaries wide enough that nothing holds the camera back before it reaches the player.
    camera->SetBoundaries(-10000, -10000, 10000, 10000);
    PlayerTarrow* player = GetPlayer();
    // Far from the view: at most 7 pixels a call, so it takes hundreds of
    // calls. Without a level there is no drop.
    player->SetPositionAutoCenter(3000.5f, 41, 0);
    player->PlaceOnGround();
    Hitbox view = camera->GetViewHitbox();
    // The box centre (3008, 52), truncated.
    EXPECT_EQ(view.x, 3008.0f);
    EXPECT_EQ(view.y, 52.0f);
}

TEST(PlayerTarrow, HudMoodsAndTallyTimes)
{
    PlayerTarrow player;
    // Pairs of health and expected mood: 6, 4 and 3 give 0, 5 gives 1, 2 gives 2, and 1 or below
    // gives 3.
    const int moods[][2] = {{6, 0}, {5, 1}, {4, 0}, {3, 0}, {2, 2}, {1, 3}, {0, 3}, {-2, 3}};
    for (const auto& mood : moods)
    {
        player.health = mood[0];
        EXPECT_EQ(player.GetHealthMood(), mood[1]) << mood[0];
    }
    EXPECT_EQ(player.GetTimerA(), 90.0f);
    EXPECT_EQ(player.GetTimerB(), 90.0f);
    EXPECT_EQ(player.GetCrumbetTime(), 0.0f);

    struct Row
    {
        float seconds;
        const char* text;
    };
    // Whole minutes, whole seconds left, then ten-thousandths, each cut
    // toward zero; no minutes field below one minute.
    const Row rows[] = {
        {0, "     00:0000"},          {9.25f, "     09:2500"},         {60, "   1:00:0000"},
        {125.5f, "   2:05:5000"},     {6000.75f, " 100:00:7500"},
    };
    for (const Row& row : rows)
    {
        // FormatTime returns a heap string that the caller frees with free; 125.5 gives 2 minutes,
        // 5 seconds and 5000 ten-thousandths.
        char* text = PlayerTarrow::FormatTime(row.seconds);
        EXPECT_STREQ(text, row.text) << row.seconds;
        free(text);
    }
}
