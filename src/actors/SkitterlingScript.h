/*
 * Registers with a Lua state the function that sets the Skitterling bat switch.
 */
#pragma once

struct lua_State;

// Skitterling_SetBatFlag.
void RegisterSkitterlingScriptFunctions(lua_State* state);
