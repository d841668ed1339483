#pragma once

struct lua_State;

// NPC_Spawn and NPC_SetProperty: a map script places a checkpoint character,
// gives it its dialogue script and pops the active object it saved.
void RegisterCheckpointNPCScriptFunctions(lua_State* state);
