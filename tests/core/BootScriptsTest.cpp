// Start-up with temporary start-up scripts: the order they run in, and what
// each of them finds in place.
#include "core/ControlManager.h"
#include "core/EngineRecord.h"
#include "core/OptionsManager.h"
#include "core/Startup.h"
#include "graphics/TextureSettings.h"
#include "scripting/DataLibrary.h"
#include "scripting/LuaManager.h"
#include "support/EngineFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>

namespace
{
// Reads a Lua global as text: strings and numbers convert through lua_tostring, booleans become
// "true" or "false", and anything else, including an unset global, reads as "nil". The pop keeps
// the stack depth unchanged.
std::string Global(const char* name)
{
    lua_State* state = GetLuaManager()->GetLuaState();
    lua_getglobal(state, name);
    const char* text = lua_tostring(state, -1);
    std::string value = text ? text : (lua_isboolean(state, -1) ? (lua_toboolean(state, -1) ? "true" : "false") : "nil");
    lua_pop(state, 1);
    return value;
}

class BootScriptsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Start-up needs Allegro and a display, so without an X display the test is skipped rather
        // than failed.
        if (!HaveDisplay()) GTEST_SKIP() << "no X display";
        ASSERT_TRUE(EnsureAllegroSystem());
        InitEngineRecord();
        // Entering the temporary directory makes the relative script paths written below resolve
        // inside it.
        dir.Enter();
    }
    void TearDown() override { CleanUp(); }
    TempDir dir;
};
}

TEST_F(BootScriptsTest, StartupScriptsRunInOrderAndSeeOnlyWhatExists)
{
    // The expectations below show what Bootstrap sees: OM_GetOption gives -700, VM_Exists gives
    // false, and both also report an invalid argument list.
    dir.Write("Bootstrap.lua", "order = 'Bootstrap'\n"
                               "bootOption = OM_GetOption('WinSizeX')\n"
                               "bootVar = VM_Exists('Root/Vars/A/B/C')\n"
                               "LM_BootTarballMode('Missing.vlf')\n");
    // The third line raises a Lua error; the test expects it reported with this file and line, and
    // the later scripts still run.
    dir.Write("Data/Scripts/SetupFuncs.lua", "order = order .. ',SetupFuncs'\n"
                                             "CM_Rebind('Jump', 'KEY_SPACE', 'NULL')\n"
                                             "error('setup broke')\n");
    // ForceAllDebug is checked below through ShowSaveDebug, and ForcePowerOfTwo through
    // gTextureForcePowerOfTwo.
    dir.Write("Configuration.lua", "order = order .. ',Configuration'\n"
                                   "configOption = OM_GetOption('WinSizeX')\n"
                                   "OM_SetOption('ForceAllDebug', true)\n"
                                   "OM_SetOption('ForcePowerOfTwo', true)\n"
                                   "CM_Rebind('Jump', 'KEY_SPACE', 'NULL')\n"
                                   "configVar = VM_Exists('Root/Vars/A/B/C')\n");
    dir.Write("Data/Scripts/Startup.lua", "order = order .. ',Startup'\n"
                                          "VM_SetVar('Root/Vars/A/B/C', 'N', 7)\n"
                                          "startupVar = VM_GetVar('Root/Vars/A/B/C', 'N')\n");
    StderrCapture err;
    ASSERT_TRUE(BootManagers());
    LoadResources();
    std::string text = err.Text();

    EXPECT_EQ(Global("order"), "Bootstrap,SetupFuncs,Configuration,Startup");
    EXPECT_EQ(Global("bootOption"), "-700");
    EXPECT_EQ(Global("bootVar"), "false");
    EXPECT_EQ(Global("configOption"), "800");
    EXPECT_EQ(Global("configVar"), "false");
    EXPECT_EQ(Global("startupVar"), "7");
    EXPECT_EQ(GetControlManager()->GetControl("Jump")->key[0], ALLEGRO_KEY_SPACE);
    EXPECT_TRUE(GetOptionsManager()->GetBool("ShowSaveDebug"));
    EXPECT_TRUE(gTextureForcePowerOfTwo);
    // The flag is a process-wide global, so it is put back for the tests that run after this one.
    gTextureForcePowerOfTwo = false;
    EXPECT_NE(GetDataLibrary(), nullptr);
    EXPECT_EQ(GetLuaManager()->GetCallStackDepth(), 0);

    // The failures, in the order the scripts met them; start-up went on.
    const char* expected[] = {
        "OM_GetOption:  Failed, invalid argument list\n",
        "VM_Exists:  Failed, invalid argument list\n",
        "CM_Rebind: Failed, invalid argument list\n",
        "Lua Error during Execution: Data/Scripts/SetupFuncs.lua:3: setup broke\n",
        "VM_Exists:  Failed, invalid argument list\n",
    };
    // Each search starts one past the previous match, so the lines must appear in the given order,
    // and the two identical VM_Exists lines need two separate matches. A miss leaves at unchanged,
    // so the later lines are still searched.
    size_t at = 0;
    for (const char* line : expected)
    {
        size_t found = text.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << " in:\n" << text;
        if (found != std::string::npos) at = found + 1;
    }
}

TEST_F(BootScriptsTest, ConfigurationIsReadFromDiskAndMissingScriptsAreReported)
{
    dir.Write("Configuration.lua", "fromDisk = true\n");
    StderrCapture err;
    ASSERT_TRUE(BootManagers());
    LoadResources();
    std::string text = err.Text();
    EXPECT_EQ(Global("fromDisk"), "true");
    EXPECT_NE(text.find("Lua Error during Loading: cannot open Bootstrap.lua"), std::string::npos) << text;
    EXPECT_NE(text.find("Lua Error during Loading: cannot open Data/Scripts/Startup.lua"), std::string::npos);
    // CleanUp is called here so the test can check that the managers on the engine record are
    // cleared; TearDown calls it again afterwards.
    CleanUp();
    EngineRecord* e = GetEngineRecord();
    EXPECT_EQ(e->luaManager, nullptr);
    EXPECT_EQ(e->controlManager, nullptr);
    EXPECT_EQ(e->dataLibrary, nullptr);
}
