/*
 * Declares how DM_GetEnumeration is registered with a Lua state.
 */
#pragma once

struct lua_State;

// DM_GetEnumeration.
void RegisterDisplayManagerScriptFunctions(lua_State* state);
