/*
 * Declares registration of the sequencer's single Lua function.
 */
#pragma once

struct lua_State;

// SEQ_PushEvent.
void RegisterSequencerScriptFunctions(lua_State* state);
