#pragma once

struct lua_State;

// The nine RE_ functions, acting on the script active object as an entity.
void RegisterRootEntityScriptFunctions(lua_State* state);
