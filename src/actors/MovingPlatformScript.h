#pragma once

struct lua_State;

// MovingPlatform_Create and MovingPlatform_AddNode.
void RegisterMovingPlatformScriptFunctions(lua_State* state);
