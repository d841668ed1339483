#pragma once

struct lua_State;

// Registers DataList_Define, DataList_SetData and DataList_GetData as
// globals; the game itself never does (the RE_ functions reach them).
void RegisterDataListScriptFunctions(lua_State* state);

// The script functions themselves, for the RE_ functions that call them with
// an entity's list made active.
int DataList_Define(lua_State* state);
int DataList_SetData(lua_State* state);
int DataList_GetData(lua_State* state);
