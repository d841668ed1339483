/*
 * Lets Lua change how textures created later are sampled. ALB_SetTextureProperty looks a property
 * name up in a table of four entries and writes an integer into the matching field of the
 * process-wide gTextureSettings; textures made before the call keep their settings.
 */
#include "graphics/TextureScript.h"

#include "graphics/TextureSettings.h"
#include "scripting/ScriptProperty.h"

#include <lua.hpp>

namespace
{
enum TextureProperty
{
    kMagFilter,
    kMinFilter,
    kWrapS,
    kWrapT
};

const ScriptProperty kTextureProperties[] = {
    {"MagFilter", 2, kMagFilter},
    {"MinFilter", 2, kMinFilter},
    {"Wrap S", 2, kWrapS},
    {"Wrap T", 2, kWrapT},
};

int ALB_SetTextureProperty(lua_State* state)
{
    // Exactly two arguments, the name and the value; any other count goes to the shared
    // argument-list failure.
    if (lua_gettop(state) != 2) return ScriptFailArgList("ALB_SetTextureProperty");
    // Any other name does nothing, without a message.
    const ScriptProperty* property = FindScriptProperty(kTextureProperties, lua_tostring(state, 1), 2);
    if (!property) return 0;
    int value = IntArgument(state, 2);
    // The matched entry's enum value picks which single field of gTextureSettings is overwritten.
    switch (property->form)
    {
    case kMagFilter: gTextureSettings.magFilter = value; break;
    case kMinFilter: gTextureSettings.minFilter = value; break;
    case kWrapS: gTextureSettings.wrapS = value; break;
    case kWrapT: gTextureSettings.wrapT = value; break;
    }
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
