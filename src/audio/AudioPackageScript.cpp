/*
 * Exposes two Lua functions that act on the audio package registered last, and registers them with
 * a Lua state. Each function checks that it got exactly the expected number of arguments and that
 * a target package exists, reporting failure through the script helpers otherwise, then forwards
 * its float arguments to the package.
 */
#include "audio/AudioPackageScript.h"

#include "audio/AudioManager.h"
#include "audio/AudioPackage.h"
#include "scripting/ScriptProperty.h"

#include <lua.hpp>

namespace
{
// The package these functions act on: the one registered last.
AudioPackage* Target()
{
    // With no audio manager there is no target, so every script call fails with the active-object
    // error.
    AudioManager* manager = GetAudioManager();
    return manager ? manager->GetLastRegistered() : nullptr;
}

int AudioPackage_ActivateLoop(lua_State* L)
{
    const char* name = "AudioPackage_ActivateLoop";
    // The first argument is Lua stack index 1, the loop start in seconds, and index 2 is the loop
    // end.
    if (lua_gettop(L) != 2) return ScriptFailArgList(name);
    AudioPackage* package = Target();
    if (!package) return ScriptFailActiveObject(name);
    package->ActivateLoop(FloatArgument(L, 1), FloatArgument(L, 2));
    return 0;
}

int AudioPackage_SetLocalVolume(lua_State* L)
{
    const char* name = "AudioPackage_SetLocalVolume";
    if (lua_gettop(L) != 1) return ScriptFailArgList(name);
    AudioPackage* package = Target();
    if (!package) return ScriptFailActiveObject(name);
    package->SetLocalVolume(FloatArgument(L, 1));
    return 0;
}

// Each entry pairs the name scripts call with its handler.
const ScriptFunctionEntry kFunctions[] = {
    {"AudioPackage_ActivateLoop", AudioPackage_ActivateLoop},
    {"AudioPackage_SetLocalVolume", AudioPackage_SetLocalVolume},
};
}

void RegisterAudioPackageScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
