#pragma once

struct lua_State;

// The ten LM_ functions; the LuaManager's constructor registers them.
void RegisterLuaManagerScriptFunctions(lua_State* state);
