/*
 * Gives map scripts Create_SpawnPoint, which makes a spawn point from a name, a spot and an enemy
 * kind and hands it over under that name.
 */
#include "actors/SpawnPointScript.h"

#include "actors/ActorScriptSupport.h"
#include "actors/SpawnPoint.h"
#include "scripting/ScriptProperty.h"

#include <lua.hpp>

namespace
{
// name, x, y, kind; further arguments are ignored. The active object stays.
int Create_SpawnPoint(lua_State* state)
{
    if (lua_gettop(state) < 4) return ScriptFailArgList("Create_SpawnPoint");
    const char* name = lua_tostring(state, 1);
    SpawnPoint* point = new SpawnPoint();
    point->SetName(name);
    point->SetSpot(IntArgument(state, 2), IntArgument(state, 3));
    // An unknown kind still makes a point, but that point spawns nothing.
    point->SetKind(IntArgument(state, 4));
    HandOverEntity(name, point);
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"Create_SpawnPoint", Create_SpawnPoint},
};
}

void RegisterSpawnPointScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
