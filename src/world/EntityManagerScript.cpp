/*
 * Binds entity-manager queries to Lua: whether a name exists, making an entity the active object,
 * the last ID, distance and angle between two entities, and hitbox overlap tests. Entities are
 * found by the name string at a Lua stack slot. Each function checks its argument count first. On
 * a bad list it either calls a ScriptFail helper or prints to stderr and pushes a fixed fallback
 * number. kFunctions is the table handed to RegisterScriptFunctions.
 */
#include "world/EntityManagerScript.h"

#include "core/Geometry.h"
#include "core/NamedList.h"
#include "scripting/DataLibrary.h"
#include "scripting/ScriptProperty.h"
#include "world/EntityManager.h"
#include "world/RootEntity.h"

#include <cstdio>
#include <cstring>
#include <lua.hpp>
#include <strings.h>

namespace
{
// Resolves the name at the given stack slot. A slot holding neither a string nor a number makes
// lua_tostring return NULL, and that NULL is passed on to GetEntity.
RootEntity* Lookup(EntityManager* entities, lua_State* state, int index)
{
    return entities->GetEntity(lua_tostring(state, index));
}

// Reads four numbers from consecutive slots in the order left, top, right, bottom; for example,
// first = 5 reads slots 5 to 8.
Hitbox BoxFromScript(lua_State* state, int first)
{
    Hitbox box = {};
    box.left = FloatArgument(state, first);
    box.top = FloatArgument(state, first + 1);
    box.right = FloatArgument(state, first + 2);
    box.bottom = FloatArgument(state, first + 3);
    return box;
}

int EM_Exists(lua_State* state)
{
    EntityManager* entities = GetEntityManager();
    if (lua_gettop(state) != 1 || !entities) return ScriptFailArgListNil("EM_Exists", state);
    const char* name = lua_tostring(state, 1);
    bool exists;
    // "This" is matched case-insensitively, and it tests the active object rather than the entity
    // list.
    if (name && strcasecmp(name, "This") == 0)
    {
        // Any active object counts here, entity or not.
        DataLibrary* library = GetDataLibrary();
        exists = library && library->GetActiveObject() != nullptr;
    }
    else
    {
        exists = entities->GetEntity(name) != nullptr;
    }
    lua_pushboolean(state, exists);
    return 1;
}

int EM_PushEntity(lua_State* state)
{
    EntityManager* entities = GetEntityManager();
    DataLibrary* library = GetDataLibrary();
    if (!entities || !library) return ScriptFailArgList("EM_PushEntity");
    // Saved first, also when the call then fails; "This" so finds nothing.
    library->PushActiveEntity();
    int count = lua_gettop(state);
    if (count == 0) return ScriptFailArgList("EM_PushEntity");
    // With one argument the slot is an entity name, and a name that is not found makes the active
    // object NULL.
    if (count == 1)
    {
        library->SetActiveObjectPointer(Lookup(entities, state, 1));
        return 0;
    }
    // Form names are compared case-sensitively. Only ("By ID", id) and ("SpecialList", list, name)
    // set a new active object; any other form or count returns with nothing set.
    const char* form = lua_tostring(state, 1);
    if (!form) return 0;
    if (count == 2 && strcmp(form, "By ID") == 0)
    {
        library->SetActiveObjectPointer(entities->GetEntityByID(IntArgument(state, 2)));
    }
    else if (count == 3 && strcmp(form, "SpecialList") == 0)
    {
        NamedList* sub = entities->GetSpecialList(lua_tostring(state, 2));
        const char* name = lua_tostring(state, 3);
        // A missing special list or a non-string name sets nothing.
        if (sub && name) library->SetActiveObjectPointer(sub->Find(name));
    }
    return 0;
}

int EM_GetLastID(lua_State* state)
{
    EntityManager* entities = GetEntityManager();
    // Pushes 0 when there is no entity manager.
    lua_pushinteger(state, entities ? entities->GetLastID() : 0);
    return 1;
}

int EM_GetDistanceBetweenEntities(lua_State* state)
{
    EntityManager* entities = GetEntityManager();
    if (lua_gettop(state) != 2 || !entities)
    {
        fprintf(stderr, "EM_GetDistanceBetweenEntities:  Failed, invalid argument list\n");
        fprintf(stderr, " - Pushing dummy value of 10000.0f\n");
        lua_pushnumber(state, 10000.0);
        return 1;
    }
    // Either name may be missing; Lookup then yields NULL, and that NULL goes to the manager's
    // method.
    lua_pushnumber(state, entities->GetDistanceBetweenEntities(Lookup(entities, state, 1), Lookup(entities, state, 2)));
    return 1;
}

int EM_GetAngleBetweenEntities(lua_State* state)
{
    EntityManager* entities = GetEntityManager();
    if (lua_gettop(state) != 2 || !entities)
    {
        fprintf(stderr, "EM_GetAngleBetweenEntities:  Failed, invalid argument list\n");
        fprintf(stderr, " - Pushing dummy value of 0.0f\n");
        lua_pushnumber(state, 0.0);
        return 1;
    }
    lua_pushnumber(state, entities->GetAngleBetweenEntities(Lookup(entities, state, 1), Lookup(entities, state, 2)));
    return 1;
}

int EM_AreEntitiesColliding(lua_State* state)
{
    EntityManager* entities = GetEntityManager();
    int count = lua_gettop(state);
    // There are three forms: two entity names; four box numbers followed by an entity name; or
    // eight numbers for two boxes.
    if ((count != 2 && count != 5 && count != 8) || !entities)
        return ScriptFailArgListNil("EM_AreEntitiesColliding", state);
    bool colliding = false;
    if (count == 2)
    {
        RootEntity* a = Lookup(entities, state, 1);
        RootEntity* b = Lookup(entities, state, 2);
        // A missing or non-collidable entity makes the result false.
        if (a && b && a->IsCollidable() && b->IsCollidable())
        {
            Hitbox first = {}, second = {};
            a->GetHitbox(&first);
            b->GetHitbox(&second);
            colliding = HitboxesOverlap(first, second);
        }
    }
    else if (count == 5)
    {
        RootEntity* entity = Lookup(entities, state, 5);
        if (!entity || !entity->IsCollidable())
        {
            // Prints the entity pointer, which may be NULL, and leaves the result false.
            fprintf(stderr, "Failed %p\n", static_cast<void*>(entity));
        }
        else
        {
            Hitbox box = {};
            entity->GetHitbox(&box);
            colliding = HitboxesOverlap(box, BoxFromScript(state, 1));
        }
    }
    else
    {
        // Slots 1 to 4 form the first box and slots 5 to 8 the second.
        colliding = HitboxesOverlap(BoxFromScript(state, 1), BoxFromScript(state, 5));
    }
    lua_pushboolean(state, colliding);
    return 1;
}

const ScriptFunctionEntry kFunctions[] = {
    {"EM_Exists", EM_Exists},
    {"EM_PushEntity", EM_PushEntity},
    {"EM_GetLastID", EM_GetLastID},
    {"EM_GetDistanceBetweenEntities", EM_GetDistanceBetweenEntities},
    {"EM_GetAngleBetweenEntities", EM_GetAngleBetweenEntities},
    {"EM_AreEntitiesColliding", EM_AreEntitiesColliding},
};
}

// Makes every entry of kFunctions callable from the given Lua state.
void RegisterEntityManagerScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
