#pragma once

struct lua_State;

// The VC_ functions, which act on the console of the GUI object
// "MasterConsole". The game's start-up does not register them.
void RegisterVirtualConsoleScriptFunctions(lua_State* state);
