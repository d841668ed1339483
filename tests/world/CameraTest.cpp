/*
 * Tests one camera's movement pipeline and its side features. It covers following the player at a
 * capped step, clamping into boundaries, and the zone and polygon gates on MoveBy. It covers a
 * control script that replaces the pipeline, and the lock that hands the view to scripts for one
 * update. It also covers the zoom set by CenterOnBox, what Reset keeps, and the 3D angle limits,
 * orbit zoom and free flight. Cameras are either the fixture's active one or built locally at 240
 * by 180.
 */
#include "actors/PlayerTarrow.h"
#include "core/ControlManager.h"
#include "engine/EngineRecord.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "world/Camera.h"
#include "world/CameraManager.h"
#include "world/MapManager.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
class CameraTest : public WorldTest
{
protected:
    Camera* Active() { return GetActiveCamera(); }
    // Puts the centre of the player's box at (x, y).
    void PlacePlayerCentre(float x, float y) { GetPlayer()->SetPositionAutoCenter(x - 7.5f, y - 11.0f, 0.0f); }
    void ExpectView(Camera* camera, float left, float top, float right, float bottom, const std::string& what)
    {
        Hitbox view = camera->GetViewHitbox();
        EXPECT_EQ(view.left, left) << what;
        EXPECT_EQ(view.top, top) << what;
        EXPECT_EQ(view.right, right) << what;
        EXPECT_EQ(view.bottom, bottom) << what;
    }
    // Builds a buffer of nine malloc'd floats: a point count of 4, then the corners top-left,
    // top-right, bottom-right and bottom-left.
    CameraPolygon* Square(float left, float top, float right, float bottom)
    {
        float* polygon = static_cast<float*>(malloc(9 * sizeof(float)));
        const float points[9] = {4, left, top, right, top, right, bottom, left, bottom};
        memcpy(polygon, points, sizeof points);
        return polygon;
    }
};
}

TEST_F(CameraTest, FollowsThePlayerAtMostSevenPixelsAnUpdate)
{
    // The target 100 pixels right of the view centre (120, 90).
    PlacePlayerCentre(220, 90);
    struct Row
    {
        int updates;  // in all
        float left;
    };
    // Update counts are totals. At 7 pixels a step, one update gives 7 and fourteen give 98. The
    // fifteenth covers the last 2 pixels to 100, where the centre 100 + 120 = 220 meets the
    // target, and the sixteenth leaves it there.
    const Row rows[] = {{1, 7}, {14, 98}, {15, 100}, {16, 100}};
    int done = 0;
    for (const Row& row : rows)
    {
        // done carries over between rows, so each row runs only the updates it still needs.
        for (; done < row.updates; done++) GetCameraManager()->Update();
        ExpectView(Active(), row.left, 0, row.left + 240, 180, std::to_string(row.updates) + " updates");
    }
    EXPECT_EQ(Active()->GetViewHitbox().x, 220.0f);
}

TEST_F(CameraTest, ClampsIntoItsBoundariesInOrder)
{
    struct Row
    {
        int x, y;                   // where the view is put
        int minX, minY, maxX, maxY;
        float left, top;
    };
    // The minimum edges are applied before the maximum ones, so in a view larger than the
    // boundaries the right and bottom win: left 200 - 240 = -40 and top 100 - 180 = -80. Otherwise
    // the view is pushed inside: 600 + 240 = 840 is past 750, which gives left 510, and 300 + 180
    // = 480 is past 450, which gives top 270.
    const Row rows[] = {
        {0, 0, 0, 0, 200, 100, -40, -80},     // wider and taller than the boundaries
        {-10, -10, 0, 0, 750, 450, 0, 0},
        {600, 300, 0, 0, 750, 450, 510, 270},
        {50, 50, 0, 0, 750, 450, 50, 50},
    };
    for (const Row& row : rows)
    {
        // The constructor's x and y are the view's top-left corner, as the unclamped row (50, 50)
        // shows.
        Camera camera(row.x, row.y, 240, 180);
        camera.SetBoundaries(row.minX, row.minY, row.maxX, row.maxY);
        camera.ClampToBoundaries();
        ExpectView(&camera, row.left, row.top, row.left + 240, row.top + 180, std::to_string(row.x));
        // The hitbox's x and y are its centre: left plus half of 240 and top plus half of 180.
        EXPECT_EQ(camera.GetViewHitbox().x, row.left + 120);
        EXPECT_EQ(camera.GetViewHitbox().y, row.top + 90);
    }
}

TEST_F(CameraTest, ZoneGate)
{
    struct Row
    {
        const char* what;
        int zones;
        bool oneActive;
        int dx, dy, calls;
        float left, top;
    };
    // In row 1, forty steps of 500 end with the view's right edge on the zone's x2 of 400, at left
    // 400 - 240 = 160. In row 2, two zone records with none made active refuse the 5-pixel step.
    // In row 3, zones are on but there are no records, and the step passes.
    const Row rows[] = {
        {"stops at the zone's right edge", 1, true, 500, 0, 40, 160, 0},
        {"no zone active refuses every step", 2, false, 5, 5, 1, 0, 0},
        {"no zone records lets every step pass", 0, false, 5, 5, 1, 5, 5},
    };
    for (const Row& row : rows)
    {
        Camera camera(0, 0, 240, 180);
        camera.SetZonesOn(true);
        camera.SetZoneCount(row.zones);
        if (row.oneActive) camera.SetZone(0, 0, 0, 400, 300);
        for (int i = 0; i < row.calls; i++) camera.MoveBy(row.dx, row.dy);
        ExpectView(&camera, row.left, row.top, row.left + 240, row.top + 180, row.what);
    }
}

TEST_F(CameraTest, PolygonGateTestsFourPointsInsideTheCorners)
{
    Camera camera(0, 0, 240, 180);
    camera.SetBoundaries(-1000, -1000, 1000, 1000);
    // With polygon mode on and no polygon added, the first move is refused.
    camera.SetPolygonMode(true);
    camera.MoveBy(5, 5);
    ExpectView(&camera, 0, 0, 240, 180, "no polygon refuses every step");

    // The right-hand points lie one pixel in from the right edge and the
    // lower ones one pixel up from the bottom, so the view may overhang the
    // polygon by one pixel there.
    camera.AddPolygon(Square(0, 0, 300, 200));
    // Twenty diagonal steps of 100 end with the right edge at 301 = 300 + 1 and the bottom at 201
    // = 200 + 1.
    for (int i = 0; i < 20; i++) camera.MoveBy(100, 100);
    ExpectView(&camera, 61, 21, 301, 201, "stops against the polygon");

    // Turning polygon mode off drops every polygon, so turning it back on refuses moves again.
    camera.SetPolygonMode(false);
    EXPECT_EQ(camera.GetPolygonCount(), 0);
    camera.SetPolygonMode(true);
    camera.MoveBy(-5, -5);
    ExpectView(&camera, 61, 21, 301, 201, "on again without polygons");
}

TEST_F(CameraTest, ScriptControlReplacesThePipeline)
{
    TempDir dir;
    // Each run appends argument 0 to a global and centres on (130, 90). That gives left 130 - 120
    // = 10 and top 90 - 90 = 0.
    std::string script = dir.Write("Control.lua", "runs = (runs or '') .. LM_GetScriptArgument(0) .. ','\n"
                                                  "Camera_CallFunc('CenterOnTarget', 130, 90)\n");
    std::string fail = dir.Write("FAIL", "failRan = true\n");
    PlacePlayerCentre(400, 300);
    Camera* camera = Active();
    camera->SetZonesOn(true);
    camera->SetZoneCount(1);  // inactive: would refuse every step
    // With a control script set, Update runs the script, and the player at (400, 300) is not
    // followed and the inactive zone does not block.
    camera->SetControlScript(script.c_str());
    for (int i = 0; i < 3; i++) GetCameraManager()->Update();
    // Argument 0 is the number of earlier runs, turned to text with six decimals.
    EXPECT_EQ(Text("runs"), "0.000000,1.000000,2.000000,");
    EXPECT_EQ(camera->GetRunCount(), 3);
    EXPECT_TRUE(camera->GetPipelineLock());
    // Centred on (130, 90), never on the player, and no gate in the way.
    ExpectView(camera, 10, 0, 250, 180, "scripted");

    // "FAIL" never runs, but is counted.
    dir.Enter();
    // The working directory now holds a file named FAIL. A count of 2 after two updates shows that
    // setting a script starts the count again.
    camera->SetControlScript("FAIL");
    GetCameraManager()->Update();
    GetCameraManager()->Update();
    EXPECT_EQ(Text("failRan"), "<nil>");
    EXPECT_EQ(camera->GetRunCount(), 2);
    ExpectView(camera, 10, 0, 250, 180, "under FAIL");

    // The name 'NULL' clears script control.
    ASSERT_TRUE(Run("Camera_SetProperty('ScriptControl', 'NULL')"));
    EXPECT_FALSE(camera->IsScriptControlled());
    EXPECT_EQ(camera->GetControlScript(), nullptr);
}

TEST_F(CameraTest, TheLockHandsTheViewToScriptsForOneUpdate)
{
    PlacePlayerCentre(220, 90);
    Camera* camera = Active();
    EXPECT_TRUE(camera->GetPipelineLock());
    StderrCapture err;
    // While locked, the call is refused with an error line and the view stays put.
    ASSERT_TRUE(Run("Camera_CallFunc('CenterOnPlayer')"));
    EXPECT_EQ(err.Text(), "Camera_CallFunc:  Failed, Camera's pipeline is locked\n");
    ExpectView(camera, 0, 0, 240, 180, "refused while locked");

    // Unlocking lets one CenterOnPlayer step move the view 7 pixels toward the player at 220.
    ASSERT_TRUE(Run("Camera_ForceLockTo(false) Camera_CallFunc('CenterOnPlayer')"));
    ExpectView(camera, 7, 0, 247, 180, "moved by the script");
    // The update after the script's move locks again without following; the next update follows by
    // 7.
    GetCameraManager()->Update();
    EXPECT_TRUE(camera->GetPipelineLock());
    ExpectView(camera, 7, 0, 247, 180, "the unlocked update stays put");
    GetCameraManager()->Update();
    ExpectView(camera, 14, 0, 254, 180, "following again");
}

TEST_F(CameraTest, CenterOnBoxSetsTheZoom)
{
    struct Row
    {
        float zoomBefore;
        int x1, x2;
        float zoomAfter;
    };
    // The target zoom is (x2 - x1 + 1) / 480. For example, 528 / 480 = 1.1, while -480 / 480 = -1,
    // and -1 + 0.1 = -0.9 falls below the lowest zoom of 0.4.
    const Row rows[] = {
        {1.0f, 0, 479, 1.0f},       // (479 - 0 + 1) / 480 is exactly 1
        {1.5f, 0, 479, 1.1f},       // more than 0.1 below: 0.1 above the target
        {0.5f, 0, 479, 0.9f},       // more than 0.1 above: 0.1 below it
        {1.0f, 0, 527, 1.1f},       // within 0.1: the target itself
        {1.0f, 0, -481, 0.4f},      // clamped
    };
    for (const Row& row : rows)
    {
        // The zoom is kept on the map manager, so each row sets its starting value there.
        GetMapManager()->SetZoom(row.zoomBefore);
        Active()->CenterOnBox(row.x1, 0, row.x2, 359);
        EXPECT_FLOAT_EQ(GetMapManager()->GetZoom(), row.zoomAfter) << row.zoomBefore << " " << row.x2;
    }
}

TEST_F(CameraTest, CenterOnBoxNeverDividesByAZoomOfZero)
{
    // (-49 - 0 + 1) / 480 is -0.1: from zoom 1 the new zoom is -0.1 + 0.1,
    // which is 0; the player's y is then taken with the clamped 0.4.
    Camera* camera = Active();
    // Wide boundaries and a large step limit let the view reach its centre in one call without
    // clamping or capping.
    camera->SetBoundaries(-10000, -10000, 10000, 10000);
    camera->SetMaximumSteps(1000);
    camera->CenterOnBox(0, 0, -49, 0, false, false, true);
    EXPECT_FLOAT_EQ(GetMapManager()->GetZoom(), 0.4f);
    // The centre (-24, (-22 + 0 - 120 / 0.4) / 2 = -161) from the anchor
    // (120, 90), in a view of 240 / 0.4 by 180 / 0.4.
    ExpectView(camera, -144, -251, 456, 199, "centred");
}

TEST_F(CameraTest, ResetKeepsPlaceBoundariesModeAndLock)
{
    Camera* camera = Active();
    camera->SetPosition(30, 40);
    camera->SetBoundaries(1, 2, 3, 4);
    camera->SetPolygonMode(true);
    camera->AddPolygon(Square(0, 0, 1, 1));
    camera->AddPusher("p", 5, -1, 30, 40, 10, 10);
    // Selecting against the current view gives Reset a current pusher to clear, as the ASSERT_NE
    // checks.
    camera->SelectPusher(camera->GetViewHitbox());
    camera->SetZonesOn(true);
    camera->SetZoneCount(3);
    camera->SetControlScript("Some.lua");
    camera->SetPipelineLock(false);
    ASSERT_NE(camera->GetCurrentPusher(), nullptr);
    camera->Reset();
    EXPECT_EQ(camera->GetPolygonCount(), 0);
    EXPECT_EQ(camera->GetPusherCount(), 0);
    EXPECT_EQ(camera->GetCurrentPusher(), nullptr);
    EXPECT_FALSE(camera->AreZonesOn());
    EXPECT_EQ(camera->GetZoneCount(), 0);
    EXPECT_FALSE(camera->IsScriptControlled());
    EXPECT_TRUE(camera->IsPolygonMode());
    EXPECT_FALSE(camera->GetPipelineLock());
    // 240 by 180 from (30, 40) gives right 270 and bottom 220.
    ExpectView(camera, 30, 40, 270, 220, "kept");
    float minX, minY, maxX, maxY;
    camera->GetBoundaries(&minX, &minY, &maxX, &maxY);
    EXPECT_EQ(maxY, 4.0f);
}

TEST_F(CameraTest, PositionLogicalPrintsItsLine)
{
    StderrCapture err;
    // CurrentPos places the top-left corner and prints the horizontal span: 10.5 to 10.5 + 240 =
    // 250.5.
    ASSERT_TRUE(Run("Camera_SetProperty('CurrentPos', 10.5, 20)"));
    EXPECT_EQ(err.Text(), "Camera dim is 10.500000 - 250.500000\n");
    ExpectView(Active(), 10.5f, 20, 250.5f, 200, "placed");
}

TEST_F(CameraTest, ThreeDModeClampsAndDegrees)
{
    Camera camera(0, 0, 240, 180);
    // After a turn of zero the x angle reads -15. A turn of -100 stops at -85, and SetAngles3D
    // clamps the same way, with z's -500 becoming 45.
    camera.RotateBy3D(0, 0, 0);
    float ax, ay, az;
    camera.GetAngles3D(&ax, &ay, &az);
    EXPECT_EQ(ax, -15.0f);
    camera.RotateBy3D(-100, 5, 0);
    camera.GetAngles3D(&ax, &ay, &az);
    EXPECT_EQ(ax, -85.0f);
    EXPECT_EQ(ay, 5.0f);
    camera.SetAngles3D(-500, 7, -500);
    camera.GetAngles3D(&ax, &ay, &az);
    EXPECT_EQ(ax, -85.0f);
    EXPECT_EQ(ay, 7.0f);
    EXPECT_EQ(az, 45.0f);

    // Orbiting: the mouse wheel zooms within [0.5, 1.2].
    ControlManager* controls = GetControlManager();
    camera.SetOrbitMode();
    camera.SetOrbitEngaged(false);
    EXPECT_TRUE(camera.IsOrbitEngaged());
    // The first Update3D records the wheel at 0, so the next one reads a change: -100 drives the
    // zoom to its top of 1.2, and +100 to its bottom of 0.5.
    controls->SetMousePosition(0, 0, 0);
    camera.Update3D();
    controls->SetMousePosition(0, 0, -100);
    camera.Update3D();
    EXPECT_FLOAT_EQ(camera.GetOrbitZoom(), 1.2f);
    controls->SetMousePosition(0, 0, 100);
    camera.Update3D();
    EXPECT_FLOAT_EQ(camera.GetOrbitZoom(), 0.5f);

    // Placed around the player's anchor (0, -22, 0) at 45 degrees.
    Camera orbiting(0, 0, 240, 180);
    orbiting.SetOrbitMode();
    orbiting.PlaceOrbit3D();
    float x, y, z;
    orbiting.GetPose3D(&x, &y, &z, &ax, &ay, &az);
    EXPECT_NEAR(x, 7.778175, 1e-4);
    EXPECT_NEAR(y, 8.465675, 1e-4);
    EXPECT_FLOAT_EQ(z, -5.25f);
    EXPECT_EQ(ax, 60.0f);
    EXPECT_EQ(az, 225.0f);

    // Free flight: the mouse turns by half its movement, "Up" flies along
    // the angles taken in degrees.
    Camera flying(0, 0, 240, 180);
    // The first update records the mouse at (0, 0), so the move to (10, 4) turns z and x by half
    // of 10 and 4.
    controls->SetMousePosition(0, 0, 0);
    flying.Update3D();
    controls->SetMousePosition(10, 4, 0);
    controls->GetControl("Up")->down = true;
    flying.Update3D();
    flying.GetPose3D(&x, &y, &z, &ax, &ay, &az);
    EXPECT_EQ(az, 40.0f);
    EXPECT_EQ(ax, 58.0f);
    // sin 40 sin 58 / 4, sin 58 cos 40 / 4, cos 58 cos 0 / 4
    EXPECT_NEAR(x, -10 + 0.136279, 1e-4);
    EXPECT_NEAR(y, -10 + 0.162411, 1e-4);
    EXPECT_NEAR(z, -7 + 0.132480, 1e-4);

    StderrCapture err;
    // Asking a camera in 3D mode about 2D visibility answers false and writes a warning.
    flying.Set3DMode(true);
    EXPECT_FALSE(flying.IsHitboxVisible(flying.GetViewHitbox()));
    EXPECT_EQ(err.Text(), "Warning:  Voxel Camera was queried for 2D frame visibility!\n");
    // ResetModes leaves 3D mode.
    flying.ResetModes();
    EXPECT_FALSE(flying.Is3DMode());
}
