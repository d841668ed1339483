/*
 * Lua wrappers over the lump manager from GetVeskoLumpManager. When that manager is missing,
 * VLF_Open reports a bad argument list, VLF_Close does nothing and the queries push false or
 * "NULL".
 */
#include "graphics/VeskoLumpManagerScript.h"

#include "graphics/VeskoLumpManager.h"
#include "scripting/ScriptProperty.h"

#include <lua.hpp>

namespace
{
// Older family: a wrong count is reported under the manager's name rather
// than the function's.
int VLF_Open(lua_State* state)
{
    VeskoLumpManager* lumps = GetVeskoLumpManager();
    if (lua_gettop(state) != 1 || !lumps) return ScriptFailArgList("VeskoLumpManager");
    // A non-string argument gives NULL, which Open ignores, leaving any file already open as it
    // was.
    lumps->Open(lua_tostring(state, 1));
    return 0;
}

int VLF_Close(lua_State*)
{
    VeskoLumpManager* lumps = GetVeskoLumpManager();
    if (lumps) lumps->Close();
    return 0;
}

int VLF_IsFileOpen(lua_State* state)
{
    VeskoLumpManager* lumps = GetVeskoLumpManager();
    // This is false both without a manager and when the last Open failed.
    lua_pushboolean(state, lumps && lumps->IsFileOpen());
    return 1;
}

int VLF_GetOpenPath(lua_State* state)
{
    VeskoLumpManager* lumps = GetVeskoLumpManager();
    const char* path = lumps ? lumps->GetOpenPath() : nullptr;
    // Close sets the path to NULL, so "NULL" is pushed whenever nothing is open.
    lua_pushstring(state, path ? path : "NULL");
    return 1;
}

const ScriptFunctionEntry kFunctions[] = {
    {"VLF_Open", VLF_Open},
    {"VLF_Close", VLF_Close},
    {"VLF_IsFileOpen", VLF_IsFileOpen},
    {"VLF_GetOpenPath", VLF_GetOpenPath},
};
}

void RegisterLumpFileScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
