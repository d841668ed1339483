#pragma once

struct lua_State;

// OM_DefineOption, OM_GetOption and OM_SetOption.
void RegisterOptionsManagerScriptFunctions(lua_State* state);
