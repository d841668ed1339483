/*
 * Declares the hook that adds Create_WaterZone to a Lua state.
 */
#pragma once

struct lua_State;

// Create_WaterZone.
void RegisterWaterZoneScriptFunctions(lua_State* state);
