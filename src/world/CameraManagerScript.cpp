/*
 * Lua bindings that forward camera-list edits to the global camera manager. Each binding asks
 * CheckedManager for the manager with its exact argument count, then passes the name, and for
 * CM_AddCamera four integers, straight through. None pushes a result, so each returns 0 to Lua.
 */
#include "world/CameraManagerScript.h"

#include "scripting/ScriptProperty.h"
#include "world/CameraManager.h"

#include <cstdio>
#include <lua.hpp>

namespace
{
// The manager when the argument count is right; otherwise the function's
// own message, never muted.
CameraManager* CheckedManager(lua_State* state, int count, const char* function)
{
    CameraManager* cameras = GetCameraManager();
    // Counts must match exactly, so extra trailing arguments are refused just as missing ones are.
    if (lua_gettop(state) != count || !cameras)
    {
        fprintf(stderr, "%s:  Failed, invalid argument list\n", function);
        return nullptr;
    }
    return cameras;
}

int CM_AddCamera(lua_State* state)
{
    if (CameraManager* cameras = CheckedManager(state, 5, "CM_AddCamera"))
    {
        // Argument 1 is the name; arguments 2 to 5 are x, y, w and h.
        cameras->AddCamera(lua_tostring(state, 1), IntArgument(state, 2),
                           IntArgument(state, 3), IntArgument(state, 4),
                           IntArgument(state, 5));
    }
    return 0;
}

int CM_RemoveCamera(lua_State* state)
{
    if (CameraManager* cameras = CheckedManager(state, 1, "CM_RemoveCamera")) cameras->RemoveCamera(lua_tostring(state, 1));
    return 0;
}

int CM_SetActiveCamera(lua_State* state)
{
    if (CameraManager* cameras = CheckedManager(state, 1, "CM_SetActiveCamera"))
        cameras->SetActiveCamera(lua_tostring(state, 1));
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"CM_AddCamera", CM_AddCamera},
    {"CM_RemoveCamera", CM_RemoveCamera},
    {"CM_SetActiveCamera", CM_SetActiveCamera},
};
}

void RegisterCameraManagerScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
