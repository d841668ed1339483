/*
 * Lets Lua scripts make water strips: Create_WaterZone takes a name and a box given as a corner
 * plus a size, builds the zone and passes it to HandOverEntity.
 */
#include "actors/WaterZoneScript.h"

#include "actors/ActorScriptSupport.h"
#include "actors/WaterZone.h"
#include "scripting/ScriptProperty.h"

#include <lua.hpp>

namespace
{
// name, x, y, width, height; further arguments are ignored. The active
// object stays.
int Create_WaterZone(lua_State* state)
{
    // Fewer than five arguments fail and no zone is made.
    if (lua_gettop(state) < 5) return ScriptFailArgList("Create_WaterZone");
    const char* name = lua_tostring(state, 1);
    WaterZone* water = new WaterZone();
    water->SetName(name);
    water->SetRect(FloatArgument(state, 2), FloatArgument(state, 3), FloatArgument(state, 4),
                   FloatArgument(state, 5));
    HandOverEntity(name, water);
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"Create_WaterZone", Create_WaterZone},
};
}

void RegisterWaterZoneScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
