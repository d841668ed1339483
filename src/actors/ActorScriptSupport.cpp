#include "actors/ActorScriptSupport.h"

#include "core/RootObject.h"
#include "core/Truncate.h"
#include "world/EntityManager.h"
#include "world/RootEntity.h"

#include <lua.hpp>

bool HandOverEntity(const char* name, RootEntity* entity)
{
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

float FloatArgument(lua_State* state, int index)
{
    return static_cast<float>(lua_tonumber(state, index));
}

int IntArgument(lua_State* state, int index)
{
    return TruncateToInt(lua_tonumber(state, index));
}
