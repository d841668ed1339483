#pragma once

struct lua_State;

// The DL_ and VM_ functions but the asset group, which makes graphics
// resources and so sits on the graphics floor; start-up registers it right
// after these (RegisterDataLibraryAssetScriptFunctions).
void RegisterDataLibraryScriptFunctions(lua_State* state);
