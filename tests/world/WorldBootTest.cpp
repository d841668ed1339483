// Start-up with temporary start-up scripts: the world's managers are there
// for "Data/Scripts/Startup.lua".
#include "actors/PlayerTarrow.h"
#include "engine/EngineRecord.h"
#include "support/GameFixture.h"
#include "world/Camera.h"
#include "world/CameraManager.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
class WorldBootTest : public GameFixture
{
};
}

TEST_F(WorldBootTest, StartupScriptFindsThePlayerAndTheDefaultCamera)
{
    // Bootstrap.lua runs before the entity manager exists, so the test expects its EM_Exists call
    // to leave bootPlayer nil and to log the failure line searched for below.
    Write("Bootstrap.lua", "bootPlayer = EM_Exists('Player')\n");
    Write("Data/Scripts/Startup.lua", "player = EM_Exists('Player')\n"
                                      "lastId = EM_GetLastID()\n"
                                      "EM_PushEntity('Player')\n"
                                      "playerType = DL_GetActiveObjectType()\n"
                                      "DL_PopActiveEntity()\n"
                                      "CM_SetActiveCamera('Default')\n"
                                      "Camera_SetProperty('Boundaries', 0, 0, 1000, 500)\n");
    ASSERT_TRUE(Boot());
    // The error lines are read once, right after boot, so the search below sees what both scripts
    // logged.
    std::vector<std::string> lines = ErrorLines();

    // Before the entity manager exists the function fails cleanly.
    EXPECT_EQ(LuaGlobal("bootPlayer"), "nil");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "EM_Exists: Failed, invalid argument list"), lines.end());
    EXPECT_EQ(LuaGlobal("player"), "true");
    EXPECT_EQ(LuaGlobal("lastId"), "0");
    EXPECT_EQ(LuaGlobal("playerType"), "10");

    Camera* camera = GetCameraManager()->GetCamera("Default");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(GetActiveCamera(), camera);
    // Only the right and bottom edges of the default view are checked here.
    Hitbox view = camera->GetViewHitbox();
    EXPECT_EQ(view.right, 240.0f);
    EXPECT_EQ(view.bottom, 180.0f);
    EXPECT_TRUE(camera->AreBoundariesSet());
    float maxX;
    // Null pointers skip the bounds not wanted; only maxX is read back, and the start-up script
    // set it to 1000.
    camera->GetBoundaries(nullptr, nullptr, &maxX, nullptr);
    EXPECT_EQ(maxX, 1000.0f);
    EXPECT_NE(GetMapManager(), nullptr);
    EXPECT_STREQ(GetPlayer()->GetName(), "Player");
}
