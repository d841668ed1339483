#include "actors/ZoneTriggerScript.h"

#include "actors/ActorScriptSupport.h"
#include "actors/ZoneTrigger.h"
#include "scripting/DataLibrary.h"
#include "scripting/ScriptProperty.h"
#include "world/RootEntity.h"

#include <cstring>
#include <lua.hpp>

namespace
{
// name, x, y, width, height, script. The new zone is not made active: the
// active object is saved and none is left active, as a script that pops it
// afterwards expects.
int ZoneTrigger_Create(lua_State* state)
{
    DataLibrary* library = GetDataLibrary();
    if (library) library->PushActiveEntity();
    if (lua_gettop(state) != 6) return ScriptFailArgList("ZoneTrigger_Create");
    const char* name = lua_tostring(state, 1);
    float x = FloatArgument(state, 2);
    float y = FloatArgument(state, 3);
    ZoneTrigger* zone = new ZoneTrigger();
    zone->SetName(name);
    zone->SetHitbox(x, y, x + FloatArgument(state, 4), y + FloatArgument(state, 5));
    zone->SetScript(lua_tostring(state, 6));
    HandOverEntity(name, zone);
    return 0;
}

int ZoneTrigger_GetProperty(lua_State* state)
{
    // The object is looked at before the arguments.
    DataLibrary* library = GetDataLibrary();
    ZoneTrigger* zone = library ? dynamic_cast<ZoneTrigger*>(AsLiveEntity(library->GetActiveObject())) : nullptr;
    if (!zone) return ScriptFailActiveObject("ZoneTrigger_GetProperty");
    int count = lua_gettop(state);
    if (count < 1) return ScriptFailArgList("ZoneTrigger_GetProperty");
    const char* name = PropertyArgument(state, 1);
    if (count != 1 || !name || strcmp(name, "IsFirstTrigger") != 0) return 0;
    lua_pushboolean(state, !zone->WasInside());
    return 1;
}

const ScriptFunctionEntry kFunctions[] = {
    {"ZoneTrigger_Create", ZoneTrigger_Create},
    {"ZoneTrigger_GetProperty", ZoneTrigger_GetProperty},
};
}

void RegisterZoneTriggerScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
