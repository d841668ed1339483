// Every registered script function, called from a start-up script with
// every kind of wrong argument list: none may raise a Lua error, and the
// sanitizers watch for crashes, undefined behaviour and leaks. The sweep
// finds the functions itself, so each new family joins it by registering.
#include "core/DebugPrint.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "engine/Startup.h"
#include "gui/GUIConsole.h"
#include "gui/GUIManager.h"
#include "gui/VirtualConsoleScript.h"
#include "scripting/DataListScript.h"
#include "scripting/LuaManager.h"
#include "scripting/ScriptHelpers.h"
#include "support/EngineFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <lua.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::string ReadSource(const std::string& relative)
{
    std::ifstream in(std::string(PELLU_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The C functions among a state's globals.
std::set<std::string> CFunctionGlobals(lua_State* state)
{
    std::set<std::string> names;
    lua_pushglobaltable(state);
    lua_pushnil(state);
    while (lua_next(state, -2))
    {
        if (lua_type(state, -2) == LUA_TSTRING && lua_iscfunction(state, -1)) names.insert(lua_tostring(state, -2));
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
    return names;
}

std::set<std::string> StandardLibraryNames()
{
    lua_State* fresh = luaL_newstate();
    luaL_openlibs(fresh);
    std::set<std::string> names = CFunctionGlobals(fresh);
    lua_close(fresh);
    return names;
}

std::vector<std::string> TextList(lua_State* state, const char* global)
{
    std::vector<std::string> list;
    lua_getglobal(state, global);
    if (lua_istable(state, -1))
    {
        int n = static_cast<int>(lua_rawlen(state, -1));
        for (int i = 1; i <= n; i++)
        {
            lua_rawgeti(state, -1, i);
            if (const char* text = lua_tostring(state, -1)) list.push_back(text);
            lua_pop(state, 1);
        }
    }
    lua_pop(state, 1);
    return list;
}

std::vector<std::string> KeyList(lua_State* state, const char* global)
{
    std::vector<std::string> list;
    lua_getglobal(state, global);
    if (lua_istable(state, -1))
    {
        lua_pushnil(state);
        while (lua_next(state, -2))
        {
            if (lua_type(state, -2) == LUA_TSTRING) list.push_back(lua_tostring(state, -2));
            lua_pop(state, 1);
        }
    }
    lua_pop(state, 1);
    return list;
}

class ScriptSweepTest : public ::testing::Test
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

TEST_F(ScriptSweepTest, EveryScriptFunctionSurvivesEveryArgumentList)
{
    std::string sweep = ReadSource("tests/scripting/ScriptSweep.lua");
    ASSERT_FALSE(sweep.empty());
    dir.Write("Data/Scripts/Startup.lua", sweep);

    // The sweep prints every function's failure messages, megabytes of them.
    StderrCapture err;
    ASSERT_TRUE(BootManagers());
    lua_State* state = GetLuaManager()->GetLuaState();
    // The game reaches these only through the entity functions; the sweep
    // calls them directly as well.
    RegisterDataListScriptFunctions(state);
    // The console's functions are never registered by the game; the sweep
    // calls them on a console window of the name they look for.
    RegisterVirtualConsoleScriptFunctions(state);
    GetGUIManager()->AddObject("MasterConsole", new GUIConsole());

    std::set<std::string> standard = StandardLibraryNames();
    lua_newtable(state);
    int i = 1;
    for (const std::string& name : standard)
    {
        lua_pushstring(state, name.c_str());
        lua_rawseti(state, -2, i++);
    }
    lua_setglobal(state, "SweepStandardNames");
    std::set<std::string> registered;
    for (const std::string& name : CFunctionGlobals(state))
        if (!standard.count(name)) registered.insert(name);

    int depth = DebugStackSize();
    NamedList* listings = GetEngineRecord()->fileSystemStack;
    int openListings = listings->GetCount();
    LoadResources();
    // What the calls leave behind in process-wide state: print levels,
    // open listings, the silence flag.
    while (DebugStackSize() > depth) DebugPopState();
    while (listings->GetCount() > openListings) listings->PopBack();
    ScriptSilenceFlag = false;
    std::string text = err.Text();

    lua_getglobal(state, "SweepDone");
    bool done = lua_toboolean(state, -1) != 0;
    lua_pop(state, 1);
    EXPECT_TRUE(done) << "the sweep stopped early; the log ends:\n"
                      << text.substr(text.size() > 2000 ? text.size() - 2000 : 0);

    for (const std::string& error : TextList(state, "SweepErrors")) ADD_FAILURE() << error;

    // Every registered function was swept or deliberately left out.
    std::vector<std::string> swept = TextList(state, "SweepSwept");
    std::vector<std::string> excluded = KeyList(state, "SweepExcluded");
    std::set<std::string> covered(swept.begin(), swept.end());
    covered.insert(excluded.begin(), excluded.end());
    EXPECT_EQ(covered, registered);
    for (const char* name : {"LM_Call", "Anim_SetProperty", "DataList_GetData", "OM_GetOption", "VLF_Open", "VC_SetLine"})
        EXPECT_TRUE(std::find(swept.begin(), swept.end(), name) != swept.end()) << name;
}
