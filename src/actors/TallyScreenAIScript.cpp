/*
 * Gives Lua TallyScreenAI_Spawn, which adds a new tally to the entity manager to be deleted with
 * DeleteRootObject; without a manager nothing is made.
 */
#include "actors/TallyScreenAIScript.h"

#include "actors/TallyScreenAI.h"
#include "core/ListDeleters.h"
#include "scripting/ScriptProperty.h"
#include "world/EntityManager.h"

namespace
{
// Its arguments are not looked at.
int TallyScreenAI_Spawn(lua_State*)
{
    EntityManager* entities = GetEntityManager();
    if (entities) entities->AddEntity("X", new TallyScreenAI(), DeleteRootObject);
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"TallyScreenAI_Spawn", TallyScreenAI_Spawn},
};
}

void RegisterTallyScreenAIScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
