#pragma once

struct lua_State;

// The seven MapM_ functions, then the MapBGM_ family.
void RegisterMapManagerScriptFunctions(lua_State* state);
