/*
 * Extends the engine fixture. After the base SetUp it puts a new LuaManager on the engine record,
 * and a DataLibrary too when WantDataLibrary allows it. Run sends text through that manager's
 * load-then-execute pair. The readers fetch a global from its Lua state and pop it again, so the
 * stack ends as it began.
 */
#include "support/ScriptFixture.h"

#include "engine/EngineRecord.h"
#include "scripting/DataLibrary.h"
#include "scripting/LuaManager.h"

#include <lua.hpp>

void ScriptTest::SetUp()
{
    EngineTest::SetUp();
    EngineRecord* e = GetEngineRecord();
    e->luaManager = new LuaManager();
    if (WantDataLibrary()) e->dataLibrary = new DataLibrary();
}

lua_State* ScriptTest::L() const
{
    return GetLuaManager()->GetLuaState();
}

bool ScriptTest::Run(const std::string& code)
{
    LuaManager* lm = GetLuaManager();
    // The && means a chunk that fails to load is never executed.
    return lm->LoadPassedChunk(code.c_str()) && lm->ExecuteLoadedChunk();
}

double ScriptTest::Number(const char* global) const
{
    lua_getglobal(L(), global);
    double value = lua_tonumber(L(), -1);
    lua_pop(L(), 1);
    return value;
}

std::string ScriptTest::Text(const char* global) const
{
    lua_getglobal(L(), global);
    std::string value;
    int type = lua_type(L(), -1);
    // Nil, string, number and boolean give their value. Any other type gives its name in angle
    // brackets, for example "<table>".
    if (type == LUA_TNIL) value = "<nil>";
    else if (type == LUA_TSTRING || type == LUA_TNUMBER) value = lua_tostring(L(), -1);
    else if (type == LUA_TBOOLEAN) value = lua_toboolean(L(), -1) ? "true" : "false";
    else value = std::string("<") + lua_typename(L(), type) + ">";
    lua_pop(L(), 1);
    return value;
}
