/*
 * Registers with a Lua state the function that creates spawn points.
 */
#pragma once

struct lua_State;

// Create_SpawnPoint.
void RegisterSpawnPointScriptFunctions(lua_State* state);
