// Start-up with temporary start-up scripts: the order they run in, and what
// each of them finds in place.
#include "core/ControlManager.h"
#include "core/OptionsManager.h"
#include "engine/EngineRecord.h"
#include "graphics/TextureSettings.h"
#include "scripting/DataLibrary.h"
#include "scripting/LuaManager.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class BootScriptsTest : public GameFixture
{
};
}

// Bootstrap fails on its option and variable lookups and SetupFuncs raises an error, yet
// Configuration and Startup still run after them. Each script sees only what earlier steps made:
// the variable exists only once Startup sets it.
TEST_F(BootScriptsTest, StartupScriptsRunInOrderAndSeeOnlyWhatExists)
{
    Write("Bootstrap.lua", "order = 'Bootstrap'\n"
                           "bootOption = OM_GetOption('WinSizeX')\n"
                           "bootVar = VM_Exists('Root/Vars/A/B/C')\n"
                           "LM_BootTarballMode('Missing.vlf')\n");
    Write("Data/Scripts/SetupFuncs.lua", "order = order .. ',SetupFuncs'\n"
                                         "CM_Rebind('Jump', 'KEY_SPACE', 'NULL')\n"
                                         "error('setup broke')\n");
    Write("Configuration.lua", "order = order .. ',Configuration'\n"
                               "configOption = OM_GetOption('WinSizeX')\n"
                               "OM_SetOption('ForceAllDebug', true)\n"
                               "OM_SetOption('ForcePowerOfTwo', true)\n"
                               "CM_Rebind('Jump', 'KEY_SPACE', 'NULL')\n"
                               "configVar = VM_Exists('Root/Vars/A/B/C')\n");
    Write("Data/Scripts/Startup.lua", "order = order .. ',Startup'\n"
                                      "VM_SetVar('Root/Vars/A/B/C', 'N', 7)\n"
                                      "startupVar = VM_GetVar('Root/Vars/A/B/C', 'N')\n");
    ASSERT_TRUE(Boot());

    EXPECT_EQ(LuaGlobal("order"), "Bootstrap,SetupFuncs,Configuration,Startup");
    // Before Configuration the option lookup fails and the script reads -700; from Configuration
    // on it reads 800.
    EXPECT_EQ(LuaGlobal("bootOption"), "-700");
    EXPECT_EQ(LuaGlobal("bootVar"), "false");
    EXPECT_EQ(LuaGlobal("configOption"), "800");
    EXPECT_EQ(LuaGlobal("configVar"), "false");
    EXPECT_EQ(LuaGlobal("startupVar"), "7");
    EXPECT_EQ(GetControlManager()->GetControl("Jump")->key[0], ALLEGRO_KEY_SPACE);
    // ForceAllDebug, set by Configuration, turns ShowSaveDebug on.
    EXPECT_TRUE(GetOptionsManager()->GetBool("ShowSaveDebug"));
    EXPECT_TRUE(gTextureForcePowerOfTwo);
    // The power-of-two switch is a process global, so it is cleared here to keep it from leaking
    // into later tests.
    gTextureForcePowerOfTwo = false;
    EXPECT_NE(GetDataLibrary(), nullptr);
    // Even the script that stopped on an error has left the Lua call stack empty.
    EXPECT_EQ(GetLuaManager()->GetCallStackDepth(), 0);

    // The failures, in the order the scripts met them; start-up went on to
    // its end.
    EXPECT_TRUE(LinesInOrder({
        "OM_GetOption:  Failed, invalid argument list",
        "VM_Exists:  Failed, invalid argument list",
        "CM_Rebind: Failed, invalid argument list",
        "Lua Error during Execution: Data/Scripts/SetupFuncs.lua:3: setup broke",
        "VM_Exists:  Failed, invalid argument list",
        "[Post Process] Completed",
    }));

    // The game runs on: the first tick asks for a frame and the level-select
    // gear draws it.
    EXPECT_TRUE(Frame());
    // Neither the failed scripts nor the first frame asked the engine to quit.
    EXPECT_FALSE(GetEngineRecord()->quit);
}

// Only Configuration.lua is written. The three missing scripts each log a loading error, and boot
// and the first frame still succeed.
TEST_F(BootScriptsTest, ConfigurationIsReadFromDiskAndMissingScriptsAreReported)
{
    Write("Configuration.lua", "fromDisk = true\n");
    ASSERT_TRUE(Boot());
    EXPECT_EQ(LuaGlobal("fromDisk"), "true");
    EXPECT_TRUE(LinesInOrder({"Lua Error during Loading: cannot open Bootstrap.lua",
                              "Lua Error during Loading: cannot open Data/Scripts/SetupFuncs.lua",
                              "Lua Error during Loading: cannot open Data/Scripts/Startup.lua"}));
    EXPECT_TRUE(Frame());
}
