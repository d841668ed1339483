/*
 * Registers three Lua functions that start or tune the full-screen transition. They share the
 * DataLibrary's active-entity stack. TM_SetupTransition saves the active object and refuses every
 * request, and TM_ExecutorSetProperty only changes the manager's fade speeds. TM_ExecTransition
 * pops the active object and hands it to Begin, but only when that object is an executor.
 */
#include "world/TransitionManagerScript.h"

#include "core/DebugPrint.h"
#include "scripting/DataLibrary.h"
#include "scripting/ScriptProperty.h"
#include "world/RootExecutor.h"
#include "world/TransitionManager.h"

#include <lua.hpp>

namespace
{
const char* Printable(const char* text)
{
    return text ? text : "(null)";
}

// No kind of transition can be set up: the active object is saved (none is
// left active) and the request is refused.
int TM_SetupTransition(lua_State* state)
{
    DataLibrary* library = GetDataLibrary();
    // The push comes before the argument check, so even a failing call saves the active object.
    if (library) library->PushActiveEntity();
    int count = lua_gettop(state);
    if (count < 1) return ScriptFailArgList("TM_SetupTransition");
    DebugForcePrint("TM_SetupTransition: Error, cannot resolve %s with %i args\n", Printable(lua_tostring(state, 1)),
                    count);
    return 0;
}

enum ExecutorProperty
{
    FADE_SPEEDS,
};

const ScriptProperty kExecutorProperties[] = {
    {"FadeSpeeds", 3, FADE_SPEEDS},
};

int TM_ExecutorSetProperty(lua_State* state)
{
    TransitionManager* transitions = GetTransitionManager();
    int count = lua_gettop(state);
    if (count < 1 || !transitions) return ScriptFailArgList("TM_ExecutorSetProperty");
    const char* name = lua_tostring(state, 1);
    if (!FindScriptProperty(kExecutorProperties, name, count))
    {
        DebugForcePrint("TM_ExecutorSetProperty: Error, cannot resolve %s with %i args\n", Printable(name), count);
        return 0;
    }
    // SetFadeSpeeds stores 0.1 for any speed that is not positive, so FadeSpeeds, 0, 0.05 gives
    // 0.1 out and 0.05 in.
    transitions->SetFadeSpeeds(FloatArgument(state, 2), FloatArgument(state, 3));
    return 0;
}

// Starts a transition with the active object when it is an executor, which
// the manager then owns.
int TM_ExecTransition(lua_State*)
{
    DataLibrary* library = GetDataLibrary();
    TransitionManager* transitions = GetTransitionManager();
    if (!library || !transitions) return 0;
    // The type-code range screens the object first, and dynamic_cast then confirms that it is an
    // executor.
    if (!library->IsActiveObjectTypeInRange(RootExecutor::kTypeCode, TransExec_AnyToMap::kTypeCode)) return 0;
    RootExecutor* executor = dynamic_cast<RootExecutor*>(library->GetActiveRootObject());
    if (!executor) return 0;
    // Popped before Begin, which takes ownership and never refuses a non-null executor.
    library->PopActiveEntity();
    transitions->Begin(executor, true);
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"TM_SetupTransition", TM_SetupTransition},
    {"TM_ExecutorSetProperty", TM_ExecutorSetProperty},
    {"TM_ExecTransition", TM_ExecTransition},
};
}

void RegisterTransitionManagerScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
