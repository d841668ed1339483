#pragma once

struct lua_State;

// The GUI's own group of script functions: it registers nothing.
void RegisterGUIScriptFunctions(lua_State* state);
