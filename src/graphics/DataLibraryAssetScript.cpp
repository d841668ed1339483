/*
 * Lua bindings that load a bitmap into the DataLibrary or print its system variables, with
 * StoreInLibrary as the shared step that decides who owns a newly made object. Both bindings
 * defined here check the argument count and the library first, print a failure to stderr, and
 * return no values to Lua.
 */
#include "graphics/DataLibraryAssetScript.h"

#include "core/NamedList.h"
#include "graphics/DataLibraryLumpScript.h"
#include "graphics/Texture.h"
#include "scripting/DataLibrary.h"
#include "scripting/ScriptProperty.h"

#include <cstdio>
#include <lua.hpp>

bool StoreInLibrary(DataLibrary* library, const char* path, void* object, ListDeleter deleter)
{
    if (!library || !path || !object) return false;
    library->AddEntry(path, object, deleter);
    // The caller's error setting is saved so that it can be put back after the muted lookup.
    bool suppressed = library->GetSuppressErrors();
    // AddEntry has already reported a missing Heading.
    library->SetSuppressErrors(true);
    NamedList* heading = library->GetHeading(path);
    library->SetSuppressErrors(suppressed);
    // True only when the heading now holds this very object. On false the caller still owns the
    // object and must free it, as DL_LoadBitmap does.
    return heading && heading->ContainsData(object);
}

namespace
{
int DL_LoadBitmap(lua_State* state)
{
    DataLibrary* library = GetDataLibrary();
    const char* file = lua_tostring(state, 1);
    const char* path = lua_tostring(state, 2);
    // A non-string, non-number argument reads as NULL here and is rejected along with a wrong
    // count.
    if (lua_gettop(state) != 2 || !library || !file || !path)
    {
        fprintf(stderr, "DL_LoadBitmap:  Failed, invalid argument list\n");
        return 0;
    }
    Texture* texture = new Texture();
    texture->LoadFromFile(file);
    if (!StoreInLibrary(library, path, texture, DeleteTexture)) delete texture;
    return 0;
}

int DL_PrintSysVars(lua_State* state)
{
    DataLibrary* library = GetDataLibrary();
    if (lua_gettop(state) != 1 || !library)
    {
        fprintf(stderr, "DL_PrintSysVars:  Failed, invalid argument list\n");
        return 0;
    }
    library->PrintSysVars(lua_tostring(state, 1));
    return 0;
}

// The extract bindings from DataLibraryLumpScript are registered through this same table.
const ScriptFunctionEntry kFunctions[] = {
    {"DL_LoadBitmap", DL_LoadBitmap},
    {"DL_ExtractBitmap", DL_ExtractBitmap},
    {"DL_ExtractPalette", DL_ExtractPalette},
    {"DL_PrintSysVars", DL_PrintSysVars},
};
}

void RegisterDataLibraryAssetScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
