#pragma once

struct lua_State;

// Platform_Create, Platform_SetProperty and Platform_GetProperty.
void RegisterPlatformScriptFunctions(lua_State* state);
