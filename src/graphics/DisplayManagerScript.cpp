#include "graphics/DisplayManagerScript.h"

#include "graphics/GLEnumerations.h"
#include "scripting/ScriptProperty.h"

#include <lua.hpp>

namespace
{
int DM_GetEnumeration(lua_State* state)
{
    if (lua_gettop(state) != 1)
    {
        ScriptFailArgList("DM_GetEnumeration");
        lua_pushinteger(state, 0);
        return 1;
    }
    // Numbers are looked up by their text form; nil and tables have none.
    lua_pushinteger(state, LookupGLEnumeration(lua_tostring(state, 1)));
    return 1;
}

const ScriptFunctionEntry kFunctions[] = {
    {"DM_GetEnumeration", DM_GetEnumeration},
};
}

void RegisterDisplayManagerScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
