// The profile functions and CM_Rebind. Before the ControlManager exists
// (the early start-up scripts) each fails as with a wrong argument list.
#include "scripting/ControlManagerScript.h"

#include "core/ControlManager.h"
#include "scripting/ScriptProperty.h"

#include <lua.hpp>

namespace
{
int Profile_Begin(lua_State* state)
{
    ControlManager* cm = GetControlManager();
    if (lua_gettop(state) != 1 || !cm) return ScriptFailArgList("Profile_Begin");
    cm->BeginProfile(lua_tostring(state, 1));
    return 0;
}

int Profile_End(lua_State*)
{
    ControlManager* cm = GetControlManager();
    if (!cm) return ScriptFailArgList("Profile_End");
    cm->EndProfile();
    return 0;
}

int Profile_SetActive(lua_State* state)
{
    ControlManager* cm = GetControlManager();
    if (lua_gettop(state) != 1 || !cm) return ScriptFailArgList("Profile_SetActive");
    cm->SetActiveProfile(lua_tostring(state, 1));
    return 0;
}

int CM_Rebind(lua_State* state)
{
    ControlManager* cm = GetControlManager();
    if (lua_gettop(state) != 3 || !cm) return ScriptFailArgList("CM_Rebind");
    cm->Rebind(lua_tostring(state, 1), lua_tostring(state, 2), lua_tostring(state, 3));
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"Profile_Begin", Profile_Begin},
    {"Profile_End", Profile_End},
    {"Profile_SetActive", Profile_SetActive},
    {"CM_Rebind", CM_Rebind},
};
}

void RegisterControlManagerScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
