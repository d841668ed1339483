#pragma once

struct lua_State;

// The six Debug_ functions.
void RegisterDebugScriptFunctions(lua_State* state);
