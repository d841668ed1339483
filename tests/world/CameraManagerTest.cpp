/*
 * Tests the camera manager through the world fixture and Lua. One test checks the single starting
 * camera: its size, boundaries, lock and scale. Another adds, removes and chooses cameras by
 * script, checking the active camera and the count after each step. A third tries each
 * Camera_SetProperty and Camera_CallFunc form against the exact line it writes to standard error.
 * The last runs a control script that removes its own camera during Update.
 */
#include "engine/EngineRecord.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "world/Camera.h"
#include "world/CameraManager.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class CameraManagerTest : public WorldTest
{
protected:
    CameraManager* Cameras() { return GetCameraManager(); }
    // Checks that the view is anchored at the origin with the given right and bottom edges.
    void ExpectSize(Camera* camera, float w, float h)
    {
        Hitbox view = camera->GetViewHitbox();
        EXPECT_EQ(view.left, 0.0f);
        EXPECT_EQ(view.top, 0.0f);
        EXPECT_EQ(view.right, w);
        EXPECT_EQ(view.bottom, h);
    }
};
}

TEST_F(CameraManagerTest, StartsWithTheDefaultCameraAtTheLogicalSize)
{
    ASSERT_EQ(Cameras()->GetCameraCount(), 1);
    Camera* camera = Cameras()->GetCamera("Default");
    EXPECT_EQ(GetActiveCamera(), camera);
    ExpectSize(camera, 240, 180);
    float minX, minY, maxX, maxY;
    camera->GetBoundaries(&minX, &minY, &maxX, &maxY);
    EXPECT_EQ(minX, 0.0f);
    EXPECT_EQ(minY, 0.0f);
    EXPECT_EQ(maxX, 750.0f);
    EXPECT_EQ(maxY, 450.0f);
    EXPECT_TRUE(camera->GetPipelineLock());
    EXPECT_EQ(camera->GetViewScale(), 1.0f);
}

TEST_F(CameraManagerTest, AddingRemovingAndChoosingByScript)
{
    struct Row
    {
        const char* code;
        const char* active;  // the name the active camera was added under
        int count;
    };
    // Rows run in order on the same manager, each building on the one before. Names that match no
    // camera leave both the active camera and the count unchanged.
    const Row rows[] = {
        {"CM_AddCamera('A', 1, 2, 30, 40) CM_AddCamera('B', 0, 0, 10, 10)", "Default", 3},
        {"CM_SetActiveCamera('B')", "B", 3},
        {"CM_SetActiveCamera('Nobody')", "B", 3},
        {"CM_RemoveCamera('B')", "Default", 2},  // the first listed becomes active
        {"CM_RemoveCamera('Default')", "A", 1},
        {"CM_RemoveCamera('Nobody')", "A", 1},
    };
    for (const Row& row : rows)
    {
        ASSERT_TRUE(Run(row.code));
        EXPECT_EQ(GetActiveCamera(), Cameras()->GetCamera(row.active)) << row.code;
        EXPECT_EQ(Cameras()->GetCameraCount(), row.count) << row.code;
    }
    // A was added at (1, 2) with a size of 30 by 40, so its left is 1 and its bottom is 2 + 40 =
    // 42.
    Hitbox view = Cameras()->GetCamera("A")->GetViewHitbox();
    EXPECT_EQ(view.left, 1.0f);
    EXPECT_EQ(view.bottom, 42.0f);

    // The last camera gone: a new "Default" of 480 by 360, active.
    ASSERT_TRUE(Run("CM_RemoveCamera('A')"));
    ASSERT_EQ(Cameras()->GetCameraCount(), 1);
    EXPECT_EQ(GetActiveCamera(), Cameras()->GetCamera("Default"));
    ExpectSize(GetActiveCamera(), 480, 360);
}

TEST_F(CameraManagerTest, SetPropertyForms)
{
    struct Row
    {
        const char* code;
        const char* message;
    };
    // An empty message means nothing may be written. The Polygon rows show that the point count is
    // checked first: a count below 3 fails on sides, 1073741824 with two coordinates fails on
    // arguments, and extra trailing arguments are accepted. The count in a resolve message
    // includes the property name, for example 'Boundaries', 0, 0, 100 makes 4. Names are matched
    // with their case, so 'boundaries' fails with 5 arguments.
    const Row rows[] = {
        {"Camera_SetProperty('Polygon', 3, 0, 0, 10, 0)",
         "Camera_SetProperty:  Not enough arguments passed for 3 points.\n"},
        {"Camera_SetProperty('Polygon', 2, 0, 0, 10, 0)", "Camera_SetProperty:  Polygon must have at least 3 sides.\n"},
        {"Camera_SetProperty('Polygon', -4)", "Camera_SetProperty:  Polygon must have at least 3 sides.\n"},
        {"Camera_SetProperty('Polygon', 1073741824, 0, 0)",
         "Camera_SetProperty:  Not enough arguments passed for 1073741824 points.\n"},
        {"Camera_SetProperty('Polygon', 3, 0, 0, 10, 0, 10, 10, 99)", ""},
        {"Camera_SetProperty('Rectangle', 0, 0, 10, 10) Camera_SetProperty('RectangleWH', 0, 0, 10, 10)", ""},
        {"Camera_SetProperty('Boundaries', 0, 0, 100)", "Camera_SetProperty:  Failed to resolve Boundaries with 4 args\n"},
        {"Camera_SetProperty('boundaries', 0, 0, 100, 100)",
         "Camera_SetProperty:  Failed to resolve boundaries with 5 args\n"},
        {"Camera_SetProperty('Boundaries', 0, 0, 1000, 500)", ""},
        {"Camera_SetProperty('ZonesTotal', 2) Camera_SetProperty('ZoneData', 1, 0, 0, 400, 300)"
         " Camera_SetProperty('ZoneActivity', 1, false) Camera_SetProperty('PositiveActivity', true)",
         ""},
        {"Camera_SetProperty('NewPusher', 'p', 1, 2, 3, 4, 5, 6)", ""},
        {"Camera_SetProperty()", "Camera_SetProperty:  Failed, invalid argument list\n"},
        {"Camera_CallFunc('CenterOnPlayer', 1)", "Camera_CallFunc:  Failed, Camera's pipeline is locked\n"},
        {"Camera_ForceLockTo(false) Camera_CallFunc('CenterOnPlayer', 1)",
         "Camera_CallFunc:  Failed to resolve CenterOnPlayer with 2 args\n"},
    };
    // The camera is taken once, so the checks after the loop see the state all rows built up. The
    // accepted polygon and the two rectangles make three polygons, the last Boundaries row gives
    // 1000 by 500, and there are two zones with zone 1 off and one pusher.
    Camera* camera = GetActiveCamera();
    for (const Row& row : rows)
    {
        // A new capture for each row, so every message is matched on its own.
        StderrCapture err;
        ASSERT_TRUE(Run(row.code));
        EXPECT_EQ(err.Text(), row.message) << row.code;
    }
    EXPECT_EQ(camera->GetPolygonCount(), 3);
    EXPECT_TRUE(camera->AreBoundariesSet());
    float minX, minY, maxX, maxY;
    camera->GetBoundaries(&minX, &minY, &maxX, &maxY);
    EXPECT_EQ(maxX, 1000.0f);
    EXPECT_EQ(maxY, 500.0f);
    ASSERT_EQ(camera->GetZoneCount(), 2);
    EXPECT_TRUE(camera->AreZonesOn());
    EXPECT_FALSE(camera->GetZone(1)->active);
    EXPECT_EQ(camera->GetZone(1)->x2, 400.0f);
    EXPECT_EQ(camera->GetPusherCount(), 1);

    // A count below zero means no zones.
    ASSERT_TRUE(Run("Camera_SetProperty('ZonesTotal', -3) Camera_SetProperty('ZoneData', 0, 0, 0, 1, 1)"));
    EXPECT_EQ(camera->GetZoneCount(), 0);
}

TEST_F(CameraManagerTest, AControlScriptMayRemoveItsOwnCamera)
{
    TempDir dir;
    std::string script = dir.Write("Leave.lua", "CM_RemoveCamera('Scripted')\n"
                                                "Camera_SetProperty('Boundaries', 0, 0, 10, 10)\n");
    ASSERT_TRUE(Run("CM_AddCamera('Scripted', 0, 0, 240, 180) CM_SetActiveCamera('Scripted')"));
    Camera* scripted = GetActiveCamera();
    // The script runs inside Update while this camera is active. It removes the camera, then sets
    // boundaries.
    scripted->SetControlScript(script.c_str());
    // Update has to carry on after the camera whose script is running has been removed.
    Cameras()->Update();
    EXPECT_EQ(Cameras()->GetCamera("Scripted"), nullptr);
    EXPECT_EQ(Cameras()->GetCameraCount(), 1);
    // What the script did afterwards acted on the camera that took over.
    EXPECT_EQ(GetActiveCamera(), Cameras()->GetCamera("Default"));
    EXPECT_TRUE(GetActiveCamera()->AreBoundariesSet());
    // A second Update runs with only the default camera, which has no control script set in this
    // test.
    Cameras()->Update();
}
