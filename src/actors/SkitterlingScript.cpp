#include "actors/SkitterlingScript.h"

#include "actors/Skitterling.h"
#include "scripting/ScriptProperty.h"

#include <lua.hpp>

namespace
{
// Lua truth: every value but false and nil turns the switch on, 0 too.
int Skitterling_SetBatFlag(lua_State* state)
{
    if (lua_gettop(state) < 1) return ScriptFailArgList("Skitterling_SetBatFlag");
    Skitterling::batFlag = lua_toboolean(state, 1) != 0;
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"Skitterling_SetBatFlag", Skitterling_SetBatFlag},
};
}

void RegisterSkitterlingScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
