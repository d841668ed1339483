/*
 * Registers two Lua functions for building moving platforms. MovingPlatform_Create saves the
 * active object, creates a platform, hands it to HandOverEntity and makes it active on success.
 * MovingPlatform_AddNode then appends a node to that active object if it is still a live
 * MovingPlatform. A script therefore calls Create once and AddNode for each node, in order.
 */
#include "actors/MovingPlatformScript.h"

#include "actors/ActorScriptSupport.h"
#include "actors/MovingPlatform.h"
#include "scripting/DataLibrary.h"
#include "scripting/ScriptProperty.h"
#include "world/RootEntity.h"

#include <lua.hpp>

namespace
{
int MovingPlatform_Create(lua_State* state)
{
    DataLibrary* library = GetDataLibrary();
    if (!library) return ScriptFailArgList("MovingPlatform_Create");
    // The active object is saved whatever follows; a wrong count leaves
    // nothing active.
    library->PushActiveEntity();
    if (lua_gettop(state) != 1) return ScriptFailArgList("MovingPlatform_Create");
    MovingPlatform* platform = new MovingPlatform();
    // The new platform becomes the active object only when HandOverEntity reports success.
    if (HandOverEntity(lua_tostring(state, 1), platform)) library->SetActiveObjectPointer(platform);
    return 0;
}

int MovingPlatform_AddNode(lua_State* state)
{
    // The two arguments are the node's x and y for the platform's top-left corner.
    if (lua_gettop(state) != 2) return ScriptFailArgList("MovingPlatform_AddNode");
    DataLibrary* library = GetDataLibrary();
    MovingPlatform* platform =
        library ? dynamic_cast<MovingPlatform*>(AsLiveEntity(library->GetActiveObject())) : nullptr;
    if (!platform) return ScriptFailActiveObject("MovingPlatform_AddNode");
    platform->AddNode(FloatArgument(state, 1), FloatArgument(state, 2));
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"MovingPlatform_Create", MovingPlatform_Create},
    {"MovingPlatform_AddNode", MovingPlatform_AddNode},
};
}

void RegisterMovingPlatformScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
