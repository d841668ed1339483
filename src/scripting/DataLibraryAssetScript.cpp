// The DL_ functions that store images and palettes in the library. They sit
// apart from the other DL_ functions because they need the texture and lump
// readers; each joins this group as its reader is built.
#include "scripting/DataLibraryScript.h"

void RegisterDataLibraryAssetScriptFunctions(lua_State*)
{
}
