#pragma once

struct lua_State;

// TM_SetupTransition, TM_ExecutorSetProperty and TM_ExecTransition.
void RegisterTransitionManagerScriptFunctions(lua_State* state);
