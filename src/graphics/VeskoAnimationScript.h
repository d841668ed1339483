#pragma once

struct lua_State;

// Anim_Create and Anim_SetProperty.
void RegisterVeskoAnimationScriptFunctions(lua_State* state);
