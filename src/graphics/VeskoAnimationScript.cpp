/*
 * Exposes two Lua functions for building animations from scripts. Anim_Create makes a new
 * VeskoAnimation, tries to file it in the DataLibrary under a path and makes it the library's
 * active object. Anim_SetProperty then applies one named property to that active object, and only
 * when the object carries the animation type code. Scripts must therefore call Anim_Create before
 * the property calls. Neither function returns a value to Lua.
 */
#include "graphics/VeskoAnimationScript.h"

#include "graphics/DataLibraryAssetScript.h"
#include "graphics/Texture.h"
#include "graphics/VeskoAnimation.h"
#include "scripting/DataLibrary.h"
#include "scripting/ScriptProperty.h"

#include <cstdio>
#include <lua.hpp>

namespace
{
int Anim_Create(lua_State* state)
{
    DataLibrary* library = GetDataLibrary();
    const char* path = lua_tostring(state, 1);
    // lua_tostring yields NULL for a missing first argument or one that is neither a string nor a
    // number, so that case fails here along with a wrong count.
    if (lua_gettop(state) != 1 || !library || !path)
    {
        fprintf(stderr, "Anim_Create: Failed, invalid argument list\n");
        return 0;
    }
    VeskoAnimation* animation = new VeskoAnimation();
    // Under a missing Heading it is still made active, for the property
    // calls that follow; the library keeps it alive until the next one.
    if (!StoreInLibrary(library, path, animation, DeleteVeskoAnimation))
        library->KeepUnstored(animation, DeleteVeskoAnimation);
    // This makes the animation the active object that Anim_SetProperty checks by type code.
    library->PushActiveEntityAndSet(animation);
    return 0;
}

enum AnimProperty
{
    kTotalFrames,
    kManualTiming,
    kFrame,
    kTimedFrame,
    kTicksPerFrame
};

// A property is found by its name and the argument count, which includes the name itself. So
// Anim_SetProperty("Frame", 2, "tex") reaches kFrame, and Anim_SetProperty("Frame", 2, "tex", 5)
// reaches kTimedFrame.
const ScriptProperty kAnimProperties[] = {
    {"TotalFrames", 2, kTotalFrames},
    {"ManualTiming", 2, kManualTiming},
    {"Frame", 3, kFrame},
    {"Frame", 4, kTimedFrame},
    {"TicksPerFrame", 2, kTicksPerFrame},
};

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
    const ScriptProperty* property = FindScriptProperty(kAnimProperties, name, count);
    if (!property)
    {
        // The family's own text, never muted.
        fprintf(stderr, "Anim_SetProperty:  Failed to resolve %s\n", name ? name : "NULL");
        return 0;
    }
    // The second argument is read as an integer for every form; it is the frame count or the frame
    // index. The boolean and float forms read it again in their own type.
    int index = IntArgument(state, 2);
    switch (property->form)
    {
    case kTotalFrames: animation->SetFrameCount(index); break;
    case kManualTiming: animation->SetManualTiming(lua_toboolean(state, 2)); break;
    // The third argument is a texture's library name, resolved through FindLibraryTexture before
    // the frame is set.
    case kFrame: animation->SetFrame(index, FindLibraryTexture(library, lua_tostring(state, 3))); break;
    case kTimedFrame:
        animation->SetFrameTimed(index, FindLibraryTexture(library, lua_tostring(state, 3)),
                                 IntArgument(state, 4));
        break;
    case kTicksPerFrame: animation->SetTicksPerFrame(FloatArgument(state, 2)); break;
    }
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
