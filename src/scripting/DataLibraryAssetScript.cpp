// The DL_ functions that store images and palettes in the library. They sit
// apart from the other DL_ functions because they need the texture and lump
// readers; each joins this group as its reader is built.
#include "scripting/DataLibraryLumpScript.h"
#include "scripting/DataLibraryScript.h"
#include "scripting/ScriptHelpers.h"

void RegisterDataLibraryAssetScriptFunctions(lua_State* state)
{
    RegisterScriptFunction(state, "DL_ExtractBitmap", DL_ExtractBitmap);
    RegisterScriptFunction(state, "DL_ExtractPalette", DL_ExtractPalette);
}
