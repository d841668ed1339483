#pragma once

#include "core/ListDeleters.h"

class DataLibrary;
struct lua_State;

// AddEntry, then whether the library now holds the object. Without a
// Heading or an entry name nothing is stored and the object stays the
// caller's to free.
bool StoreInLibrary(DataLibrary* library, const char* path, void* object, ListDeleter deleter);

// The DL_ functions that load and store resources: DL_LoadBitmap and
// DL_PrintSysVars.
void RegisterDataLibraryAssetScriptFunctions(lua_State* state);
