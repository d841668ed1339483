/*
 * Registers with a Lua state the function that sets the spider diamond switch.
 */
#pragma once

struct lua_State;

// Spider_SetDiamondFlag.
void RegisterSpiderScriptFunctions(lua_State* state);
