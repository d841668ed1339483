/*
 * Script entry points for the audio manager. Each one checks its argument count, fetches the
 * manager through Manager, which reports when none exists, and forwards the string arguments.
 * AudioManager_Register builds the package itself, loads it as a stream or a sample, and files it
 * as music or sound. A nil argument becomes NULL, which each manager call treats as its own case;
 * for PlayMusic that case is a fade-out.
 */
#include "audio/AudioManagerScript.h"

#include "audio/AudioManager.h"
#include "audio/AudioPackage.h"
#include "scripting/ScriptProperty.h"

#include <cstring>
#include <lua.hpp>

namespace
{
// The manager, or NULL after the shared message when none exists yet
// (the earliest start-up scripts run before it is made).
AudioManager* Manager(const char* name)
{
    AudioManager* manager = GetAudioManager();
    if (!manager) ScriptFailActiveObject(name);
    return manager;
}

int AudioManager_Register(lua_State* L)
{
    const char* fn = "AudioManager_Register";
    // The arguments are name, kind, mode and path.
    if (lua_gettop(L) != 4) return ScriptFailArgList(fn);
    AudioManager* manager = Manager(fn);
    if (!manager) return 0;
    const char* name = lua_tostring(L, 1);
    const char* kind = lua_tostring(L, 2);
    const char* mode = lua_tostring(L, 3);
    const char* path = lua_tostring(L, 4);
    // Without a name the package could never be played nor freed.
    if (!name) return ScriptFailArgList(fn);

    AudioPackage* package = new AudioPackage();
    // Only the exact word AsStream makes a stream; anything else, nil included, loads a sample. A
    // NULL path leaves the package silent but still registered.
    if (mode && strcmp(mode, "AsStream") == 0) package->LoadStream(path);
    else package->LoadSample(path);
    // Likewise, only AsMusic files it as music, and the group volume matches the list it goes
    // into.
    if (kind && strcmp(kind, "AsMusic") == 0)
    {
        package->SetGroupVolume(AudioManager::musicVolume);
        manager->AddMusic(name, package);
    }
    else
    {
        package->SetGroupVolume(AudioManager::soundVolume);
        manager->AddSound(name, package);
    }
    return 0;
}

int AudioManager_PlayMusic(lua_State* L)
{
    const char* fn = "AudioManager_PlayMusic";
    if (lua_gettop(L) != 1) return ScriptFailArgList(fn);
    if (AudioManager* manager = Manager(fn)) manager->PlayMusic(lua_tostring(L, 1));
    return 0;
}

int AudioManager_PlaySound(lua_State* L)
{
    const char* fn = "AudioManager_PlaySound";
    if (lua_gettop(L) != 1) return ScriptFailArgList(fn);
    if (AudioManager* manager = Manager(fn)) manager->PlaySound(lua_tostring(L, 1));
    return 0;
}

int AudioManager_PlaySpeech(lua_State* L)
{
    const char* fn = "AudioManager_PlaySpeech";
    if (lua_gettop(L) != 1) return ScriptFailArgList(fn);
    if (AudioManager* manager = Manager(fn)) manager->PlaySpeech(lua_tostring(L, 1));
    return 0;
}

// This takes no arguments and checks none.
int AudioManager_StopMusic(lua_State*)
{
    if (AudioManager* manager = Manager("AudioManager_StopMusic")) manager->StopMusic();
    return 0;
}

int AudioManager_StopSound(lua_State* L)
{
    const char* fn = "AudioManager_StopSound";
    if (lua_gettop(L) != 1) return ScriptFailArgList(fn);
    if (AudioManager* manager = Manager(fn)) manager->StopSound(lua_tostring(L, 1));
    return 0;
}

const ScriptFunctionEntry kFunctions[] = {
    {"AudioManager_Register", AudioManager_Register},
    {"AudioManager_PlayMusic", AudioManager_PlayMusic},
    {"AudioManager_PlaySound", AudioManager_PlaySound},
    {"AudioManager_PlaySpeech", AudioManager_PlaySpeech},
    {"AudioManager_StopMusic", AudioManager_StopMusic},
    {"AudioManager_StopSound", AudioManager_StopSound},
};
}

void RegisterAudioManagerScriptFunctions(lua_State* state)
{
    RegisterScriptFunctions(state, kFunctions);
}
