/*
 * Lua bindings that act on the DataLibrary's active object when it is a live RootEntity. Each RE_
 * function checks its argument count, resolves the entity through ActiveEntity, then does one
 * thing. The data functions reuse the DataList_ bindings by making the entity's own list active
 * for the duration of the call. With no entity active, the setters do nothing and the queries fail
 * through the nil-pushing helpers.
 */
#include "world/RootEntityScript.h"

#include "core/Geometry.h"
#include "scripting/DataLibrary.h"
#include "scripting/DataList.h"
#include "scripting/DataListScript.h"
#include "scripting/ScriptProperty.h"
#include "world/EntityManager.h"
#include "world/RootEntity.h"

#include <cstdio>
#include <lua.hpp>

namespace
{
// The active object when it is a live entity. Anything else (nothing
// active, a texture, an event, no library yet) counts as none.
RootEntity* ActiveEntity()
{
    DataLibrary* library = GetDataLibrary();
    return library ? AsLiveEntity(library->GetActiveObject()) : nullptr;
}

// Runs a DataList_ function on the entity's own list, made active for the
// call; the active object and its stack are as they were on every path.
int WithEntityList(const char* name, lua_State* state, ScriptFunction function)
{
    DataLibrary* library = GetDataLibrary();
    RootEntity* entity = ActiveEntity();
    if (!library || !entity) return ScriptFailActiveObject(name);
    // Pushing before the call and popping after it lets the DataList_ function see the list as
    // active and restores the entity afterwards.
    library->PushActiveEntityAndSet(entity->GetDataList());
    int results = function(state);
    library->PopActiveEntity();
    return results;
}

int RE_SetEnabledState(lua_State* state)
{
    // Reports a bad argument count with its own message instead of the shared failure helper.
    if (lua_gettop(state) != 1)
    {
        fprintf(stderr, "RE_SetEnabledState:  Failed, invalid argument list\n");
        return 0;
    }
    // Without an active entity the call is ignored.
    if (RootEntity* entity = ActiveEntity()) entity->SetEnabled(lua_toboolean(state, 1));
    return 0;
}

int RE_SetDestruct(lua_State* state)
{
    if (lua_gettop(state) != 1) return ScriptFailArgList("RE_SetDestruct");
    if (RootEntity* entity = ActiveEntity()) entity->SetDestruct(lua_toboolean(state, 1));
    return 0;
}

int RE_GetData(lua_State* state)
{
    return WithEntityList("RE_GetData", state, DataList_GetData);
}

int RE_SetData(lua_State* state)
{
    return WithEntityList("RE_SetData", state, DataList_SetData);
}

int RE_DefineData(lua_State* state)
{
    return WithEntityList("RE_DefineData", state, DataList_Define);
}

int RE_IsSideBlocked(lua_State* state)
{
    if (lua_gettop(state) != 1) return ScriptFailArgListNil("RE_IsSideBlocked", state);
    RootEntity* entity = ActiveEntity();
    if (!entity) return ScriptFailActiveObjectNil("RE_IsSideBlocked", state);
    // A non-string argument gives null from lua_tostring, which IsSideBlockedByName answers with
    // false.
    lua_pushboolean(state, entity->IsSideBlockedByName(lua_tostring(state, 1)));
    return 1;
}

int RE_IsCollidingWith(lua_State* state)
{
    if (lua_gettop(state) != 1) return ScriptFailArgListNil("RE_IsCollidingWith", state);
    RootEntity* entity = ActiveEntity();
    if (!entity) return ScriptFailActiveObjectNil("RE_IsCollidingWith", state);
    EntityManager* entities = GetEntityManager();
    // An unknown name or a missing manager leaves other null, so the result is false.
    RootEntity* other = entities ? entities->GetEntity(lua_tostring(state, 1)) : nullptr;
    bool colliding = false;
    // Both sides must be collidable; otherwise the hitboxes are never fetched.
    if (entity->IsCollidable() && other && other->IsCollidable())
    {
        // Zeroed first, because the base GetHitbox leaves its argument untouched.
        Hitbox mine = {}, theirs = {};
        entity->GetHitbox(&mine);
        other->GetHitbox(&theirs);
        colliding = HitboxesOverlap(mine, theirs);
    }
    lua_pushboolean(state, colliding);
    return 1;
}

int RE_ApplyPush(lua_State* state)
{
    if (lua_gettop(state) != 3) return ScriptFailArgListNil("RE_ApplyPush", state);
    if (RootEntity* entity = ActiveEntity())
    {
        // The three arguments are read in order as the push along x, y and z.
        entity->ApplyPush(FloatArgument(state, 1), FloatArgument(state, 2),
                          FloatArgument(state, 3));
    }
    return 0;
}

int RE_SetDepth(lua_State* state)
{
    if (lua_gettop(state) != 1) return ScriptFailArgListNil("RE_SetDepth", state);
    // The argument becomes the entity's depth directly.
    if (RootEntity* entity = ActiveEntity()) entity->SetDepth(FloatArgument(state, 1));
    return 0;
}

// Pairs each script-visible name with its binding; each row added here is registered as one more
// function.
const ScriptFunctionEntry kFunctions[] = {
    {"RE_SetEnabledState", RE_SetEnabledState},
    {"RE_SetDestruct", RE_SetDestruct},
    {"RE_GetData", RE_GetData},
    {"RE_SetData", RE_SetData},
    {"RE_DefineData", RE_DefineData},
    {"RE_IsSideBlocked", RE_IsSideBlocked},
    {"RE_IsCollidingWith", RE_IsCollidingWith},
    {"RE_ApplyPush", RE_ApplyPush},
    {"RE_SetDepth", RE_SetDepth},
};
}

void RegisterRootEntityScriptFunctions(lua_State* state)
{
    // Installs the nine bindings in kFunctions into the given Lua state.
    RegisterScriptFunctions(state, kFunctions);
}
