/*
 * Lua bindings that take a bitmap or a palette out of the VeskoLumpManager's open lump file and
 * store it in the DataLibrary under a path. Both follow the same steps: check the count and the
 * managers, extract, report a missing lump, then hand the object to StoreInLibrary and delete it
 * if the library did not take it.
 */
#include "graphics/DataLibraryLumpScript.h"

#include "core/DebugPrint.h"
#include "core/NamedList.h"
#include "graphics/DataLibraryAssetScript.h"
#include "graphics/PaletteSwap.h"
#include "graphics/Texture.h"
#include "graphics/VeskoLumpManager.h"
#include "scripting/DataLibrary.h"
#include "scripting/ScriptHelpers.h"

#include <lua.hpp>

int DL_ExtractBitmap(lua_State* state)
{
    DataLibrary* library = GetDataLibrary();
    VeskoLumpManager* lumps = GetVeskoLumpManager();
    // ScriptFailArgList's return value becomes the number of results Lua receives.
    if (lua_gettop(state) != 2 || !library || !lumps) return ScriptFailArgList("DL_ExtractBitmap");
    const char* lump = lua_tostring(state, 1);
    const char* path = lua_tostring(state, 2);
    Texture* texture = lumps->ExtractBitmap(lump);
    if (!texture)
    {
        // lump is NULL when the first argument is neither a string nor a number, and it is printed
        // as NULL.
        DebugForcePrint("DL_ExtractBitmap:  Failed, no Bitmap named %s found.\n", lump ? lump : "NULL");
        return 0;
    }
    // With a NULL path (a second argument that is not a string), the texture is still extracted,
    // then freed, so nothing is kept.
    if (!path || !StoreInLibrary(library, path, texture, DeleteTexture)) delete texture;
    return 0;
}

int DL_ExtractPalette(lua_State* state)
{
    DataLibrary* library = GetDataLibrary();
    VeskoLumpManager* lumps = GetVeskoLumpManager();
    if (lua_gettop(state) != 2 || !library || !lumps) return ScriptFailArgList("DL_ExtractPalette");
    const char* lump = lua_tostring(state, 1);
    const char* path = lua_tostring(state, 2);
    PaletteSwap* palette = lumps->ExtractPalette(lump);
    if (!palette)
    {
        DebugForcePrint("DL_ExtractPalette:  Failed, no Palette named %s found.\n", lump ? lump : "NULL");
        return 0;
    }
    // Same ownership rule as for bitmaps: the palette is freed unless the library now holds it.
    if (!path || !StoreInLibrary(library, path, palette, DeletePaletteSwap)) delete palette;
    return 0;
}
