#pragma once

struct lua_State;

// ZoneTrigger_Create and ZoneTrigger_GetProperty.
void RegisterZoneTriggerScriptFunctions(lua_State* state);
