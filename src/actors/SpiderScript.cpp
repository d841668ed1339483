#include "actors/SpiderScript.h"

#include "actors/Spider.h"
#include "scripting/ScriptProperty.h"

#include <lua.hpp>

namespace
{
// Lua truth: every value but false and nil turns the switch on, 0 too.
int Spider_SetDiamondFlag(lua_State* state)
{
    if (lua_gettop(state) < 1) return ScriptFailArgList("Spider_SetDiamondFlag");
    Spider::diamondFlag = lua_toboolean(state, 1) != 0;
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"Spider_SetDiamondFlag", Spider_SetDiamondFlag},
};
}

void RegisterSpiderScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
