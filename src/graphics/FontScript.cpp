/*
 * Registers the font script group, which adds nothing to the Lua state.
 */
#include "graphics/FontScript.h"

void RegisterFontScriptFunctions(lua_State*)
{
}
