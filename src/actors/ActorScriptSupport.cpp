/*
 * Helpers for actor script functions: entity hand-over to the EntityManager, and property names
 * read only from Lua strings.
 */
#include "actors/ActorScriptSupport.h"

#include "core/RootObject.h"
#include "world/EntityManager.h"
#include "world/RootEntity.h"

#include <lua.hpp>

bool HandOverEntity(const char* name, RootEntity* entity)
{
    // A null entity gives false with nothing to free.
    if (!entity) return false;
    EntityManager* entities = GetEntityManager();
    if (!name || !entities)
    {
        delete entity;
        return false;
    }
    entities->AddEntity(name, entity, DeleteRootObject);
    return true;
}

const char* PropertyArgument(lua_State* state, int index)
{
    return lua_type(state, index) == LUA_TSTRING ? lua_tostring(state, index) : nullptr;
}
