/*
 * Lets Lua scripts make warp zones: Create_WarpZone builds one from six arguments, names it, sets
 * its box and target, and passes it to HandOverEntity.
 */
#include "actors/WarpZoneScript.h"

#include "actors/ActorScriptSupport.h"
#include "actors/WarpZone.h"
#include "scripting/ScriptProperty.h"

#include <lua.hpp>

namespace
{
// name, x, y, width, height, target; further arguments are ignored. The
// active object stays.
int Create_WarpZone(lua_State* state)
{
    if (lua_gettop(state) < 6) return ScriptFailArgList("Create_WarpZone");
    const char* name = lua_tostring(state, 1);
    WarpZone* warp = new WarpZone();
    warp->SetName(name);
    warp->SetRect(FloatArgument(state, 2), FloatArgument(state, 3), FloatArgument(state, 4), FloatArgument(state, 5));
    // The lock is decided here, from the player as things stand when the script runs.
    warp->SetTarget(lua_tostring(state, 6));
    HandOverEntity(name, warp);
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"Create_WarpZone", Create_WarpZone},
};
}

void RegisterWarpZoneScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
