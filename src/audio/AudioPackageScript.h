#pragma once

struct lua_State;

// AudioPackage_ActivateLoop and AudioPackage_SetLocalVolume, acting on the package registered last.
void RegisterAudioPackageScriptFunctions(lua_State* state);
