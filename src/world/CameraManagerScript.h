#pragma once

struct lua_State;

// CM_AddCamera, CM_RemoveCamera and CM_SetActiveCamera.
void RegisterCameraManagerScriptFunctions(lua_State* state);
