#pragma once

struct lua_State;

// The thirteen Player_ functions, which act on the one player whatever the
// active object is.
void RegisterPlayerScriptFunctions(lua_State* state);
