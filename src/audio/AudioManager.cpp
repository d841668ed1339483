/*
 * The audio manager keeps music and sound packages in two case-sensitive named lists, tracks one
 * current music and one speech stream, and applies process-wide switches and volumes. PlayMusic
 * fades the old stream out and starts the new one; asking for the current one again fades it back
 * in. The sound volume is applied at each PlaySound, while music volume changes reach the current
 * music at once. A registered process reset puts the static switches and volumes back to their
 * start values.
 */
#include "audio/AudioManager.h"

#include "audio/AudioPackage.h"
#include "core/DebugPrint.h"
#include "core/NamedList.h"
#include "core/ProcessReset.h"
#include "platform/AudioDevice.h"
#include "platform/NativeWindow.h"

#include <cstring>

bool AudioManager::blockAudio = false;
bool AudioManager::blockMusic = false;
bool AudioManager::blockSound = false;
float AudioManager::musicVolume = 0.5f;
float AudioManager::soundVolume = 0.65f;

// These must match the initialisers above, so a reset leaves the same state as a fresh process.
void AudioManager::ResetProcessValues()
{
    blockAudio = blockMusic = blockSound = false;
    musicVolume = 0.5f;
    soundVolume = 0.65f;
}

namespace
{
const ProcessReset kReset("audio", "switches and volumes", AudioManager::ResetProcessValues);
// The platform layer's sound output, which the audio manager alone drives:
// the one a test installed goes, and the real one closes.
const ProcessReset kDeviceReset("audio", "sound output", [] {
    SetAudioDevice(nullptr);
    ReleaseDefaultAudioDevice();
});
}

namespace
{
// Music that gives way fades out over two seconds; music asked for again
// while it fades comes back over half a second.
const int kMusicFadeOutTicks = 120;
const int kMusicFadeInTicks = 30;

NamedList* NewPackageList()
{
    NamedList* list = new NamedList(true);
    list->SetCaseSensitive(true);
    return list;
}

// AudioPackage::Stop acts only on streams, so sample sounds that are already playing go on.
void StopEvery(NamedList* list)
{
    for (int i = 0; i < list->GetCount(); i++) static_cast<AudioPackage*>(list->GetAt(i))->Stop();
}
}

AudioManager::AudioManager()
    : music(NewPackageList()), sounds(NewPackageList()), currentMusic(nullptr), speech(nullptr),
      lastRegistered(nullptr)
{
    // With audio blocked, the device is never opened and Update leaves it alone.
    if (blockAudio) return;
    if (!GetAudioDevice()->Init(-1, 44100, 0, FindNativeWindow(kProductCodeName)))
    {
        DebugForcePrint("AudioManager:  Error booting sound system!\n");
        blockAudio = true;
    }
}

AudioManager::~AudioManager()
{
    StopMusic();
    StopAllSounds();
    delete music;
    delete sounds;
    delete speech;
}

// For example, 1.3 becomes 1 and -0.2 becomes 0.
float AudioManager::ClampVolume(float volume)
{
    if (volume > 1.0f) return 1.0f;
    if (!(volume > 0.0f)) return 0.0f; // also catches NaN
    return volume;
}

void AudioManager::AddMusic(const char* name, AudioPackage* package)
{
    if (!name || !package) return;
    music->PushBack(name, package, DeleteAudioPackage);
    lastRegistered = package;
}

void AudioManager::AddSound(const char* name, AudioPackage* package)
{
    if (!name || !package) return;
    sounds->PushBack(name, package, DeleteAudioPackage);
    lastRegistered = package;
}

void AudioManager::PlayMusic(const char* name)
{
    if (blockMusic) return;
    if (!name || strcmp(name, "NULL") == 0)
    {
        // currentMusic is kept while it fades, so asking for the same name later brings it back.
        if (currentMusic) currentMusic->FadeOut(kMusicFadeOutTicks);
        return;
    }
    AudioPackage* found = FindMusic(name);
    // An unknown name while nothing plays also lands here, with both pointers NULL, and does
    // nothing. An unknown name while music plays fades that music and leaves no current music.
    if (found == currentMusic)
    {
        // Asked for while it fades out: it comes back without restarting.
        if (currentMusic) currentMusic->FadeIn(kMusicFadeInTicks);
        return;
    }
    if (currentMusic) currentMusic->FadeOut(kMusicFadeOutTicks);
    currentMusic = found;
    if (!found) return;
    // The new music starts at full local volume with the music factor as its group volume.
    found->Play();
    found->SetLocalVolume(1.0f);
    found->SetGroupVolume(musicVolume);
}

void AudioManager::FadeOutMusic(int ticks)
{
    if (blockMusic || !currentMusic) return;
    currentMusic->FadeOut(ticks);
}

void AudioManager::StopMusic()
{
    if (blockMusic) return;
    // This stops every registered music package, not only the current one.
    StopEvery(music);
    currentMusic = nullptr;
}

void AudioManager::PlaySound(const char* name)
{
    if (blockSound) return;
    AudioPackage* sound = FindSound(name);
    if (!sound) return;
    // The volume is set on each play, since AdjustSoundVolume does not reach registered packages.
    sound->SetGroupVolume(soundVolume);
    sound->Play();
}

void AudioManager::StopSound(const char* name)
{
    if (blockSound) return;
    AudioPackage* sound = FindSound(name);
    if (sound) sound->Stop();
}

void AudioManager::StopAllSounds()
{
    if (blockSound) return;
    StopEvery(sounds);
}

void AudioManager::PauseSound(const char* name)
{
    // Unlike the other sound calls, this ignores blockSound.
    AudioPackage* sound = FindSound(name);
    if (sound) sound->Pause();
}

void AudioManager::PlaySpeech(const char* path)
{
    // Deleting the old package stops its stream first.
    delete speech;
    speech = nullptr;
    if (!path) return;
    // Speech ignores the music and sound volumes and switches.
    speech = new AudioPackage();
    speech->LoadStream(path);
    speech->SetLocalVolume(1.0f);
    speech->SetGroupVolume(1.0f);
    speech->Play();
}

bool AudioManager::DropSpeech()
{
    delete speech;
    speech = nullptr;
    return false;
}

void AudioManager::SetSoundFrequencyScale(const char* name, float scale)
{
    // The scale is only stored; it takes effect at the sound's next play.
    if (scale == 0.0f || !name) return;
    AudioPackage* sound = FindSound(name);
    if (sound) sound->SetFrequencyScale(scale);
}

void AudioManager::AdjustMusicVolume(float delta)
{
    musicVolume = ClampVolume(musicVolume + delta);
    if (currentMusic) currentMusic->SetGroupVolume(musicVolume);
}

void AudioManager::AdjustSoundVolume(float delta)
{
    // The new volume reaches sounds only at their next PlaySound.
    soundVolume = ClampVolume(soundVolume + delta);
}

AudioPackage* AudioManager::FindMusic(const char* name) const
{
    return name ? static_cast<AudioPackage*>(music->Find(name)) : nullptr;
}

AudioPackage* AudioManager::FindSound(const char* name) const
{
    return name ? static_cast<AudioPackage*>(sounds->Find(name)) : nullptr;
}

void AudioManager::Update()
{
    if (!blockAudio) GetAudioDevice()->Update();
}
