#pragma once

struct lua_State;

// Profile_Begin, Profile_End, Profile_SetActive and CM_Rebind.
void RegisterControlManagerScriptFunctions(lua_State* state);
