#pragma once

struct lua_State;

// DL_ExtractBitmap and DL_ExtractPalette: images and palettes taken from the
// lump file open now and stored in the DataLibrary. Registered by
// RegisterDataLibraryAssetScriptFunctions.
int DL_ExtractBitmap(lua_State* state);
int DL_ExtractPalette(lua_State* state);
