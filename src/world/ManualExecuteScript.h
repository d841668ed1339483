/*
 * Declares how the ManualExecute script function is registered.
 */
#pragma once

struct lua_State;

// ME_AddLine.
void RegisterManualExecuteScriptFunctions(lua_State* state);
