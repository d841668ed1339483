#include "actors/CheckpointNPCScript.h"

#include "actors/CheckpointNPC.h"
#include "core/ListDeleters.h"
#include "scripting/DataLibrary.h"
#include "scripting/ScriptProperty.h"
#include "world/EntityManager.h"

#include <lua.hpp>

namespace
{
enum NPCProperty
{
    kDialogue
};

const ScriptProperty kProperties[] = {
    {"Dialogue", 2, kDialogue},
};

// name, x, y, checkpoint, before look, after look. The active object is
// saved first, even for a wrong call, so the script's pop always matches.
int NPC_Spawn(lua_State* state)
{
    const char* function = "NPC_Spawn";
    DataLibrary* library = GetDataLibrary();
    if (!library) return ScriptFailArgList(function);
    library->PushActiveEntity();
    EntityManager* entities = GetEntityManager();
    if (lua_gettop(state) != 6 || !entities) return ScriptFailArgList(function);

    const char* name = lua_tostring(state, 1);
    CheckpointNPC* npc = new CheckpointNPC();
    npc->SetName(name);
    npc->SetBox(FloatArgument(state, 2), FloatArgument(state, 3));
    npc->SetCheckpoint(FloatArgument(state, 4));
    npc->SetAnimations(lua_tostring(state, 5), lua_tostring(state, 6));
    // The entity list takes only named entries; an NPC it would not take
    // is not kept, and nothing is left active for the script's property
    // calls.
    if (!name)
    {
        delete npc;
        return 0;
    }
    entities->AddEntity(name, npc, DeleteRootObject);
    library->SetActiveObjectPointer(npc);
    return 0;
}

int NPC_SetProperty(lua_State* state)
{
    const char* function = "NPC_SetProperty";
    int count = lua_gettop(state);
    if (count < 1) return ScriptFailArgList(function);
    DataLibrary* library = GetDataLibrary();
    RootEntity* active = library ? AsLiveEntity(library->GetActiveObject()) : nullptr;
    CheckpointNPC* npc = active && active->GetTypeId() == CheckpointNPC::kTypeCode
                             ? dynamic_cast<CheckpointNPC*>(active)
                             : nullptr;
    if (!npc) return ScriptFailActiveObject(function);
    const ScriptProperty* property =
        ResolveScriptProperty(function, kProperties, lua_tostring(state, 1), count, PropertyCase::Insensitive);
    if (!property) return 0;
    npc->SetDialogue(lua_tostring(state, 2));
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"NPC_Spawn", NPC_Spawn},
    {"NPC_SetProperty", NPC_SetProperty},
};
}

void RegisterCheckpointNPCScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
