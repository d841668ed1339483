/*
 * Declares the hook that adds Create_WarpZone to a Lua state.
 */
#pragma once

struct lua_State;

// Create_WarpZone.
void RegisterWarpZoneScriptFunctions(lua_State* state);
