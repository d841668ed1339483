/*
 * Lets Lua scripts create and configure platforms through three functions that
 * RegisterPlatformScriptFunctions installs. Platform_Create builds a platform, hands it over under
 * the name given and makes it the data library's active object. The two property functions then
 * act on whichever live platform is active, so a script creates first and sets or reads properties
 * afterwards. Setters are picked from a table by property name together with the argument count.
 */
#include "actors/PlatformScript.h"

#include "actors/ActorScriptSupport.h"
#include "actors/Platform.h"
#include "core/DebugPrint.h"
#include "scripting/DataLibrary.h"
#include "scripting/ScriptProperty.h"
#include "world/RootEntity.h"

#include <cstring>
#include <lua.hpp>

namespace
{
// The active object when it is a live platform of any kind.
Platform* ActivePlatform()
{
    DataLibrary* library = GetDataLibrary();
    // The dynamic_cast gives null when the active object is some other kind of entity, so the
    // property functions then fail with the active-object message instead of touching it.
    return library ? dynamic_cast<Platform*>(AsLiveEntity(library->GetActiveObject())) : nullptr;
}

int Platform_Create(lua_State* state)
{
    DataLibrary* library = GetDataLibrary();
    if (!library) return ScriptFailArgList("Platform_Create");
    // The active object is saved whatever follows; a wrong count leaves
    // nothing active.
    library->PushActiveEntity();
    if (lua_gettop(state) != 1) return ScriptFailArgList("Platform_Create");
    Platform* platform = new Platform();
    const char* name = lua_tostring(state, 1);
    // The new platform becomes active only when HandOverEntity accepts it under the name;
    // otherwise nothing is made active here.
    if (HandOverEntity(name, platform)) library->SetActiveObjectPointer(platform);
    return 0;
}

enum PlatformProperty
{
    kClipped,
    kDimensions,
    kAnimation,
    kAnimationTick,
    kAnimationInfo,
    kLogicScript,
    kRenderScript
};

// The count includes the property name as argument 1, so "Dimensions" takes four numbers.
// "AnimationInfo" picks the tick-only or the tick-and-offset setter by its total:
// ("AnimationInfo", 5) has 2 and sets only the tick, while ("AnimationInfo", 5, 2, 3) has 4 and
// also sets the offsets.
const ScriptProperty kSetProperties[] = {
    {"Clipped", 2, kClipped},
    {"Dimensions", 5, kDimensions},
    {"Animation", 2, kAnimation},
    {"AnimationInfo", 2, kAnimationTick},
    {"AnimationInfo", 4, kAnimationInfo},
    {"LogicScript", 2, kLogicScript},
    {"RenderScript", 2, kRenderScript},
};

int Platform_SetProperty(lua_State* state)
{
    // The object is looked at before the arguments.
    Platform* platform = ActivePlatform();
    if (!platform) return ScriptFailActiveObject("Platform_SetProperty");
    int count = lua_gettop(state);
    if (count < 1) return ScriptFailArgList("Platform_SetProperty");
    // A match needs both the name and the total argument count, so a known name with the wrong
    // number of values falls into the message below.
    const ScriptProperty* property = FindScriptProperty(kSetProperties, PropertyArgument(state, 1), count);
    if (!property)
    {
        // The family's own text, never muted; a number given as the
        // property is shown as one.
        const char* shown = lua_tostring(state, 1);
        DebugForcePrint("Platform_SetProperty:  Failed, could not resolve %s with %i arguments\n",
                        shown ? shown : "NULL", count);
        return 0;
    }
    switch (property->form)
    {
    // Under lua_toboolean, nil and false turn clipping off, and any other value, 0 included, turns
    // it on.
    case kClipped: platform->SetClipped(lua_toboolean(state, 2) != 0); break;
    case kDimensions:
        platform->SetDimensions(FloatArgument(state, 2), FloatArgument(state, 3), FloatArgument(state, 4),
                                FloatArgument(state, 5));
        break;
    case kAnimation: platform->SetAnimation(lua_tostring(state, 2)); break;
    case kAnimationTick: platform->SetAnimationInfo(IntArgument(state, 2)); break;
    case kAnimationInfo:
        platform->SetAnimationInfo(IntArgument(state, 2), FloatArgument(state, 3), FloatArgument(state, 4));
        break;
    // A nil or non-string argument reaches the setter as NULL, which clears the script.
    case kLogicScript: platform->SetLogicScript(lua_tostring(state, 2)); break;
    case kRenderScript: platform->SetRenderScript(lua_tostring(state, 2)); break;
    }
    return 0;
}

int Platform_GetProperty(lua_State* state)
{
    // The object is looked at before the arguments, as in Platform_SetProperty.
    Platform* platform = ActivePlatform();
    if (!platform) return ScriptFailActiveObject("Platform_GetProperty");
    int count = lua_gettop(state);
    if (count < 1) return ScriptFailArgList("Platform_GetProperty");
    const char* name = PropertyArgument(state, 1);
    // Any other name, or any extra argument, returns no values and prints nothing.
    if (count != 1 || !name || strcmp(name, "IsPlayerAtop") != 0) return 0;
    lua_pushboolean(state, platform->IsPlayerAtop());
    return 1;
}

const ScriptFunctionEntry kFunctions[] = {
    {"Platform_Create", Platform_Create},
    {"Platform_SetProperty", Platform_SetProperty},
    {"Platform_GetProperty", Platform_GetProperty},
};
}

void RegisterPlatformScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
