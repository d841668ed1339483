#pragma once

struct lua_State;

// Fonts offer no script functions; the group is registered all the same.
void RegisterFontScriptFunctions(lua_State* state);
