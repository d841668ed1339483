#pragma once

struct lua_State;

// FS_Open, FS_Reset, FS_Iterate and FS_Close.
void RegisterFileSystemScriptFunctions(lua_State* state);
