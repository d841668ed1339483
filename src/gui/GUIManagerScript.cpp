/*
 * Takes a Lua state and adds nothing to it, since the body is empty.
 */
#include "gui/GUIManagerScript.h"

void RegisterGUIScriptFunctions(lua_State*)
{
}
