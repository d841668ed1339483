#pragma once

struct lua_State;

// VLF_Open, VLF_Close, VLF_IsFileOpen and VLF_GetOpenPath.
void RegisterLumpFileScriptFunctions(lua_State* state);
