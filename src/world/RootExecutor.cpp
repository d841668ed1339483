#include "world/RootExecutor.h"

#include "audio/AudioManager.h"
#include "core/EngineServices.h"
#include "core/TextHelpers.h"
#include "world/MapManager.h"
#include "world/TransitionManager.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// glibc prints a NULL text as "(null)"; say so rather than rely on it.
const char* Printable(const char* text)
{
    return text ? text : "(null)";
}
}

RootExecutor::RootExecutor()
{
    typeCode = kTypeCode;
}

RootExecutor::~RootExecutor() = default;

void RootExecutor::Trigger(RootObject*)
{
    Exec();
}

TransExec_AnyToMap::TransExec_AnyToMap() : mapName(nullptr)
{
    typeCode = kTypeCode;
}

TransExec_AnyToMap::~TransExec_AnyToMap()
{
    free(mapName);
}

void TransExec_AnyToMap::SetMap(const char* name)
{
    ResetString(&mapName, name);
}

void TransExec_AnyToMap::Exec()
{
    fprintf(stderr, "Executed any to level %s\n", Printable(mapName));
    MapManager* maps = GetMapManager();
    if (maps && maps->LoadMapFile(mapName))
    {
        GameGear_Install();
        return;
    }
    // The game gear without a level is a screen with no way out but closing
    // the window. In a level (the goal post's tally screen) the old map
    // stays and plays on; from the level select the player chooses again.
    if (IsLevelSelectGearRunning()) ReturnToLevelSelectAfterFailedLoad();
}

AudioExec_PlaySound::AudioExec_PlaySound() : soundKey(nullptr)
{
}

AudioExec_PlaySound::~AudioExec_PlaySound()
{
    free(soundKey);
}

void AudioExec_PlaySound::SetSound(const char* key)
{
    ResetString(&soundKey, key);
}

void AudioExec_PlaySound::Exec()
{
    if (AudioManager* audio = GetAudioManager()) audio->PlaySound(soundKey);
}

AudioExec_StopMusic::AudioExec_StopMusic() : fadeTicks(0)
{
}

void AudioExec_StopMusic::Exec()
{
    AudioManager* audio = GetAudioManager();
    if (!audio) return;
    if (fadeTicks != 0) audio->FadeOutMusic(fadeTicks);
    else audio->StopMusic();
}

TransExec_CauseTransition::TransExec_CauseTransition() : next(nullptr), fadeOutSpeed(0.0f), fadeInSpeed(0.0f)
{
}

void TransExec_CauseTransition::SetSpeeds(float fadeOut, float fadeIn)
{
    fadeOutSpeed = fadeOut;
    fadeInSpeed = fadeIn;
}

void TransExec_CauseTransition::Exec()
{
    TransitionManager* transitions = GetTransitionManager();
    if (!transitions) return;
    transitions->SetFadeSpeeds(fadeOutSpeed, fadeInSpeed);
    transitions->Begin(next, false);
}

void DeleteExecutorNode(void* executor)
{
    if (executor) delete static_cast<RootExecutor*>(executor);
}
