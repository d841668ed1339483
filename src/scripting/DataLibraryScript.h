#pragma once

struct lua_State;

// The DL_ and VM_ functions; ends with the asset group below.
void RegisterDataLibraryScriptFunctions(lua_State* state);
// DL_LoadBitmap, DL_ExtractBitmap, DL_ExtractPalette and DL_PrintSysVars.
void RegisterDataLibraryAssetScriptFunctions(lua_State* state);
