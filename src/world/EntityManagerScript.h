#pragma once

struct lua_State;

// The six EM_ functions.
void RegisterEntityManagerScriptFunctions(lua_State* state);
