#include "graphics/TextureScript.h"

#include "graphics/TextureSettings.h"
#include "scripting/ScriptProperty.h"

#include <cstring>
#include <lua.hpp>

namespace
{
int ALB_SetTextureProperty(lua_State* state)
{
    if (lua_gettop(state) != 2) return ScriptFailArgList("ALB_SetTextureProperty");
    const char* name = lua_tostring(state, 1);
    int value = static_cast<int>(lua_tointeger(state, 2));
    if (!name) return 0;
    if (strcmp(name, "MagFilter") == 0) gTextureSettings.magFilter = value;
    else if (strcmp(name, "MinFilter") == 0) gTextureSettings.minFilter = value;
    else if (strcmp(name, "Wrap S") == 0) gTextureSettings.wrapS = value;
    else if (strcmp(name, "Wrap T") == 0) gTextureSettings.wrapT = value;
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"ALB_SetTextureProperty", ALB_SetTextureProperty},
};
}

void RegisterTextureScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
