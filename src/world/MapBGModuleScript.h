#pragma once

struct lua_State;

// MapBGM_CreatePack and MapBGM_SetPackProperty.
void RegisterMapBGScriptFunctions(lua_State* state);
