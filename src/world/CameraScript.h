#pragma once

struct lua_State;

// Camera_SetProperty, Camera_CallFunc and Camera_ForceLockTo, acting on the
// active camera.
void RegisterCameraScriptFunctions(lua_State* state);
