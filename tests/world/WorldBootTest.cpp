// Start-up with temporary start-up scripts: the world's managers are there
// for "Data/Scripts/Startup.lua".
#include "actors/PlayerTarrow.h"
#include "core/EngineRecord.h"
#include "core/Startup.h"
#include "scripting/LuaManager.h"
#include "support/EngineFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "world/Camera.h"
#include "world/CameraManager.h"

#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>

namespace
{
std::string Global(const char* name)
{
    lua_State* state = GetLuaManager()->GetLuaState();
    lua_getglobal(state, name);
    std::string value = lua_isboolean(state, -1) ? (lua_toboolean(state, -1) ? "true" : "false")
                                                 : (lua_tostring(state, -1) ? lua_tostring(state, -1) : "nil");
    lua_pop(state, 1);
    return value;
}

class WorldBootTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HaveDisplay()) GTEST_SKIP() << "no X display";
        ASSERT_TRUE(EnsureAllegroSystem());
        InitEngineRecord();
        dir.Enter();
    }
    void TearDown() override { CleanUp(); }
    TempDir dir;
};
}

TEST_F(WorldBootTest, StartupScriptFindsThePlayerAndTheDefaultCamera)
{
    dir.Write("Bootstrap.lua", "bootPlayer = EM_Exists('Player')\n");
    dir.Write("Data/Scripts/Startup.lua", "player = EM_Exists('Player')\n"
                                          "lastId = EM_GetLastID()\n"
                                          "EM_PushEntity('Player')\n"
                                          "playerType = DL_GetActiveObjectType()\n"
                                          "DL_PopActiveEntity()\n"
                                          "CM_SetActiveCamera('Default')\n"
                                          "Camera_SetProperty('Boundaries', 0, 0, 1000, 500)\n");
    StderrCapture err;
    ASSERT_TRUE(BootManagers());
    LoadResources();
    std::string text = err.Text();

    // Before the entity manager exists the function fails cleanly.
    EXPECT_EQ(Global("bootPlayer"), "nil");
    EXPECT_NE(text.find("EM_Exists: Failed, invalid argument list\n"), std::string::npos) << text;
    EXPECT_EQ(Global("player"), "true");
    EXPECT_EQ(Global("lastId"), "0");
    EXPECT_EQ(Global("playerType"), "10");

    Camera* camera = GetCameraManager()->GetCamera("Default");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(GetActiveCamera(), camera);
    Hitbox view = camera->GetViewHitbox();
    EXPECT_EQ(view.right, 240.0f);
    EXPECT_EQ(view.bottom, 180.0f);
    EXPECT_TRUE(camera->AreBoundariesSet());
    float maxX;
    camera->GetBoundaries(nullptr, nullptr, &maxX, nullptr);
    EXPECT_EQ(maxX, 1000.0f);
    EXPECT_NE(GetMapManager(), nullptr);
    EXPECT_STREQ(GetPlayer()->GetName(), "Player");
}
