/*
 * Lua bindings through which map scripts drive the map manager and the static background view, and
 * read world solidity. Each binding goes through CheckedManager, which demands the exact argument
 * count and an existing manager; on a miss it reports the shared failure and the binding returns
 * nothing. Registration adds this table, then the background module's functions.
 */
#include "world/MapManagerScript.h"

#include "core/Truncate.h"
#include "scripting/ScriptProperty.h"
#include "world/MapBGModule.h"
#include "world/MapBGModuleScript.h"
#include "world/MapManager.h"

#include <lua.hpp>

namespace
{
// The manager when the argument count is right; otherwise the shared
// failure, also when no manager exists yet (the early start-up scripts).
MapManager* CheckedManager(lua_State* state, int count, const char* function)
{
    MapManager* map = GetMapManager();
    if (lua_gettop(state) != count || !map)
    {
        ScriptFailArgList(function);
        return nullptr;
    }
    return map;
}

int MapM_SetPlayerStart(lua_State* state)
{
    if (MapManager* map = CheckedManager(state, 3, "MapM_SetPlayerStart"))
        map->SetPlayerStart(FloatArgument(state, 1), FloatArgument(state, 2), FloatArgument(state, 3));
    return 0;
}

int MapM_SetOverlayColor(lua_State* state)
{
    if (MapManager* map = CheckedManager(state, 4, "MapM_SetOverlayColor"))
        map->SetOverlayColor(FloatArgument(state, 1), FloatArgument(state, 2), FloatArgument(state, 3),
                             FloatArgument(state, 4));
    return 0;
}

int MapM_Shake(lua_State* state)
{
    if (MapManager* map = CheckedManager(state, 2, "MapM_Shake"))
    {
        // The second argument is in seconds, turned into ticks at 60 a second: 0.5 gives 30 ticks;
        // a negative duration gives no ticks and Shake ignores it.
        float seconds = FloatArgument(state, 2);
        map->Shake(FloatArgument(state, 1), TruncateToInt(seconds * 60.0f));
    }
    return 0;
}

int MapM_GetWorldClip(lua_State* state)
{
    MapManager* map = CheckedManager(state, 2, "MapM_GetWorldClip");
    // On a failed check nothing is pushed, so the script gets nil rather than false.
    if (!map) return 0;
    int x = IntArgument(state, 1);
    int y = IntArgument(state, 2);
    lua_pushboolean(state, map->IsSolidAt(x, y));
    return 1;
}

int MapM_SetNextLevel(lua_State* state)
{
    // lua_tostring turns a number into its text and gives NULL for other non-string values, which
    // clears the stored name.
    if (MapManager* map = CheckedManager(state, 1, "MapM_SetNextLevel")) map->SetNextLevel(lua_tostring(state, 1));
    return 0;
}

int MapM_SetMusic(lua_State* state)
{
    if (MapManager* map = CheckedManager(state, 1, "MapM_SetMusic")) map->SetMusic(lua_tostring(state, 1));
    return 0;
}

int MapM_SetStaticBGData(lua_State* state)
{
    // The manager is only checked; the view written is the global one the credits scroll.
    if (CheckedManager(state, 4, "MapM_SetStaticBGData"))
    {
        gBGStaticView = BGStaticView{FloatArgument(state, 1), FloatArgument(state, 2), FloatArgument(state, 3),
                                     FloatArgument(state, 4)};
    }
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"MapM_SetPlayerStart", MapM_SetPlayerStart},
    {"MapM_SetOverlayColor", MapM_SetOverlayColor},
    {"MapM_Shake", MapM_Shake},
    {"MapM_GetWorldClip", MapM_GetWorldClip},
    {"MapM_SetNextLevel", MapM_SetNextLevel},
    {"MapM_SetMusic", MapM_SetMusic},
    {"MapM_SetStaticBGData", MapM_SetStaticBGData},
};
}

void RegisterMapManagerScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
    RegisterMapBGScriptFunctions(state);
}
