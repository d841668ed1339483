#include "graphics/VeskoAnimationScript.h"

#include "graphics/Texture.h"
#include "graphics/VeskoAnimation.h"
#include "scripting/DataLibrary.h"
#include "scripting/DataLibraryAssetScript.h"
#include "scripting/ScriptProperty.h"

#include <cstdio>
#include <cstring>
#include <lua.hpp>

namespace
{
// The texture stored at a path, or NULL when nothing, or something that is
// not a texture, is stored there.
Texture* TextureAt(DataLibrary* library, const char* path)
{
    if (!path) return nullptr;
    void* entry = library->GetEntry(path);
    if (!entry || library->GetEntryDeleter(path) != DeleteTexture) return nullptr;
    return static_cast<Texture*>(entry);
}

int Anim_Create(lua_State* state)
{
    DataLibrary* library = GetDataLibrary();
    const char* path = lua_tostring(state, 1);
    if (lua_gettop(state) != 1 || !library || !path)
    {
        fprintf(stderr, "Anim_Create: Failed, invalid argument list\n");
        return 0;
    }
    VeskoAnimation* animation = new VeskoAnimation();
    if (!StoreInLibrary(library, path, animation, DeleteVeskoAnimation))
    {
        // Not stored, so not owned by anyone: the property calls that follow
        // find no animation instead of one that nothing will free.
        delete animation;
        animation = nullptr;
    }
    library->PushActiveEntityAndSet(animation);
    return 0;
}

int Anim_SetProperty(lua_State* state)
{
    int count = lua_gettop(state);
    DataLibrary* library = GetDataLibrary();
    if (count < 1 || !library)
    {
        fprintf(stderr, "Anim_SetProperty: Failed, invalid argument list\n");
        return 0;
    }
    if (!library->IsActiveObjectOfType(VeskoAnimation::kTypeCode))
    {
        fprintf(stderr, "Anim_SetProperty: Failed, invalid object\n");
        return 0;
    }
    VeskoAnimation* animation = static_cast<VeskoAnimation*>(library->GetActiveRootObject());
    const char* name = lua_tostring(state, 1);
    if (!name) name = "NULL";
    int index = static_cast<int>(lua_tointeger(state, 2));
    if (strcmp(name, "TotalFrames") == 0 && count == 2)
        animation->SetFrameCount(index);
    else if (strcmp(name, "ManualTiming") == 0 && count == 2)
        animation->SetManualTiming(lua_toboolean(state, 2));
    else if (strcmp(name, "Frame") == 0 && count == 3)
        animation->SetFrame(index, TextureAt(library, lua_tostring(state, 3)));
    else if (strcmp(name, "Frame") == 0 && count == 4)
        animation->SetFrameTimed(index, TextureAt(library, lua_tostring(state, 3)),
                                 static_cast<int>(lua_tointeger(state, 4)));
    else if (strcmp(name, "TicksPerFrame") == 0 && count == 2)
        animation->SetTicksPerFrame(static_cast<float>(lua_tonumber(state, 2)));
    else
        fprintf(stderr, "Anim_SetProperty:  Failed to resolve %s\n", name);
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"Anim_Create", Anim_Create},
    {"Anim_SetProperty", Anim_SetProperty},
};
}

void RegisterVeskoAnimationScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
