#pragma once

struct lua_State;

// The DL_ and VM_ functions; ends with the asset group
// (RegisterDataLibraryAssetScriptFunctions).
void RegisterDataLibraryScriptFunctions(lua_State* state);
