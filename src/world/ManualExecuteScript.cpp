/*
 * Gives scripts ME_AddLine. It appends its first argument as a line to the DataLibrary's active
 * object, but only when that object is a live ManualExecute event.
 */
#include "world/ManualExecuteScript.h"

#include "scripting/DataLibrary.h"
#include "scripting/ScriptProperty.h"
#include "world/ManualExecute.h"

#include <lua.hpp>

namespace
{
int ME_AddLine(lua_State* state)
{
    // A call with no arguments fails, and a non-string first argument turns into a null that
    // AddLine ignores.
    if (lua_gettop(state) < 1) return ScriptFailArgList("ME_AddLine");
    DataLibrary* library = GetDataLibrary();
    // An active object of any other type fails the dynamic_cast and the call fails.
    ManualExecute* event =
        library ? dynamic_cast<ManualExecute*>(AsLiveEvent(library->GetActiveObject())) : nullptr;
    if (!event) return ScriptFailActiveObject("ME_AddLine");
    event->AddLine(lua_tostring(state, 1));
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"ME_AddLine", ME_AddLine},
};
}

void RegisterManualExecuteScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
