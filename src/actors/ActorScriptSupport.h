#pragma once

struct lua_State;
class RootEntity;

// Shared by the actor families' script functions.

// Hands a new entity to the EntityManager under the name. One it refuses
// (no name, or no EntityManager) is deleted at once rather than leaked, and
// false comes back.
bool HandOverEntity(const char* name, RootEntity* entity);

// The argument as text only when it is a Lua string: a property name given
// as a number or anything else matches no property.
const char* PropertyArgument(lua_State* state, int index);
