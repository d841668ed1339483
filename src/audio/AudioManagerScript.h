#pragma once

struct lua_State;

// The six AudioManager_ functions.
void RegisterAudioManagerScriptFunctions(lua_State* state);
