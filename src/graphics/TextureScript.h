#pragma once

struct lua_State;

// ALB_SetTextureProperty: sets the filters and wraps of textures made later.
void RegisterTextureScriptFunctions(lua_State* state);
