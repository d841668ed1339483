/*
 * Declares the hook that registers DA_SetType with a Lua state.
 */
#pragma once

struct lua_State;

// DA_SetType.
void RegisterDialogueActionScriptFunctions(lua_State* state);
