/*
 * A package wraps one device handle, for a streamed file or a sample. It also holds a local and a
 * group volume, and their product is the volume the device plays at. Streams are driven directly
 * through the handle, while a sample gets a fresh channel on each Play, so fades, pause and stop
 * act only on streams. ActivateLoop places a position sync at the loop end, and its callback seeks
 * back to the stored loop start.
 */
#include "audio/AudioPackage.h"

#include "audio/AudioManager.h"
#include "core/DebugPrint.h"

#include <cstdlib>

namespace
{
// Sample channels that may sound at once; when all play, the next play
// takes over the one furthest along.
const int kMaxSamplePlaybacks = 5;

float Clamp01(float value)
{
    if (value > 1.0f) return 1.0f;
    if (!(value > 0.0f)) return 0.0f; // also catches NaN
    return value;
}

// At 60 ticks a second, 120 ticks give 2000 ms; zero or negative ticks give 0.
uint32_t FadeMilliseconds(int ticks)
{
    float ms = ticks / 60.0f * 1000.0f;
    return ms > 0 ? static_cast<uint32_t>(ms) : 0;
}
}

// frequencyScale stays 0 until a load succeeds and sets it to 1.
AudioPackage::AudioPackage()
    : localVolume(1.0f), groupVolume(1.0f), frequencyScale(0.0f), handle(0), isSample(false), isStream(false),
      loopStart(nullptr), streamFrequency(0.0f)
{
}

AudioPackage::~AudioPackage()
{
    // The stream stops before the loop record its sync reads goes.
    Stop();
    free(loopStart);
}

void DeleteAudioPackage(void* package)
{
    delete static_cast<AudioPackage*>(package);
}

void AudioPackage::LoadSample(const char* path)
{
    if (!path || AudioManager::blockAudio) return;
    // The sample may sound on up to kMaxSamplePlaybacks channels at once.
    handle = GetAudioDevice()->SampleLoad(path, kMaxSamplePlaybacks, true);
    if (!handle)
    {
        DebugForcePrint("AudioManager:  Error loading sample %s.\n", path);
        return;
    }
    isSample = true;
    DebugPrint("AudioManager:  Loaded %s to %u.\n", path, static_cast<unsigned>(handle));
    frequencyScale = 1.0f;
}

void AudioPackage::LoadStream(const char* path)
{
    if (!path || AudioManager::blockAudio) return;
    handle = GetAudioDevice()->StreamCreateFile(path);
    if (!handle)
    {
        DebugForcePrint("AudioManager:  Error loading stream %s.\n", path);
        return;
    }
    isStream = true;
    DebugPrint("AudioManager:  Loaded %s to %u.\n", path, static_cast<unsigned>(handle));
    frequencyScale = 1.0f;
    // The stream's own frequency is kept as the base for scaling; if it cannot be read it stays 0,
    // and Play then leaves the frequency alone.
    if (!GetAudioDevice()->ChannelGetAttribute(handle, AUDIO_ATTRIB_FREQUENCY, &streamFrequency))
        streamFrequency = 0.0f;
}

void AudioPackage::Play()
{
    if (AudioManager::blockAudio || !handle) return;
    AudioDevice* device = GetAudioDevice();
    if (isStream)
    {
        device->ChannelPlay(handle, true);
        // The volume is the product of both factors; for example, 1.0 local and 0.5 music gives
        // 0.5.
        device->ChannelSetAttribute(handle, AUDIO_ATTRIB_VOLUME, localVolume * groupVolume);
        // The frequency is the base times the scale, so a 44100 Hz stream at scale 1.5 plays at
        // 66150 Hz.
        if (streamFrequency > 0)
            device->ChannelSetAttribute(handle, AUDIO_ATTRIB_FREQUENCY, frequencyScale * streamFrequency);
    }
    else if (isSample)
    {
        AudioHandle channel = device->SampleGetChannel(handle);
        // With no channel to play on, nothing plays.
        if (!channel) return;
        device->ChannelPlay(channel, true);
        device->ChannelSetAttribute(channel, AUDIO_ATTRIB_VOLUME, localVolume * groupVolume);
        // A sample's scale multiplies the frequency its new channel reports; at a scale of 1 this
        // step is skipped.
        if (frequencyScale != 1.0f)
        {
            float frequency = 0.0f;
            if (device->ChannelGetAttribute(channel, AUDIO_ATTRIB_FREQUENCY, &frequency))
                device->ChannelSetAttribute(channel, AUDIO_ATTRIB_FREQUENCY, frequencyScale * frequency);
        }
    }
}

void AudioPackage::FadeOut(int ticks)
{
    if (!handle || !isStream) return;
    GetAudioDevice()->ChannelSlideAttribute(handle, AUDIO_ATTRIB_VOLUME, 0.0f, FadeMilliseconds(ticks));
}

void AudioPackage::FadeIn(int ticks)
{
    if (!handle || !isStream) return;
    // This fades back to the local volume times the current music factor, not the stored group
    // volume.
    GetAudioDevice()->ChannelSlideAttribute(handle, AUDIO_ATTRIB_VOLUME, localVolume * AudioManager::musicVolume,
                                            FadeMilliseconds(ticks));
}

void AudioPackage::Pause()
{
    if (!handle || !isStream) return;
    GetAudioDevice()->ChannelPause(handle);
}

void AudioPackage::Stop()
{
    if (!handle || !isStream) return;
    GetAudioDevice()->ChannelStop(handle);
}

void AudioPackage::SetRepeat(bool)
{
}

void AudioPackage::SetLocalVolume(float volume)
{
    localVolume = Clamp01(volume);
    if (handle) GetAudioDevice()->ChannelSetAttribute(handle, AUDIO_ATTRIB_VOLUME, localVolume * groupVolume);
}

void AudioPackage::SetGroupVolume(float volume)
{
    groupVolume = Clamp01(volume);
    if (handle) GetAudioDevice()->ChannelSetAttribute(handle, AUDIO_ATTRIB_VOLUME, localVolume * groupVolume);
}

void AudioPackage::SlideLocalVolume(float volume, int ticks)
{
    // The local volume is stored at once, so a later volume change uses the target value.
    localVolume = Clamp01(volume);
    if (!handle) return;
    // Slides to the playing volume, as the other volume changes set it.
    float ms = ticks * 0.0166667f * 1000.0f;
    GetAudioDevice()->ChannelSlideAttribute(handle, AUDIO_ATTRIB_VOLUME, localVolume * groupVolume,
                                            ms > 0 ? static_cast<uint32_t>(ms) : 0);
}

void AudioPackage::SetFrequencyScale(float scale)
{
    frequencyScale = scale;
}

void AudioPackage::ActivateLoop(float startSeconds, float endSeconds)
{
    // Only the first call on a stream with a handle sets a loop; later calls return here because
    // loopStart is already set.
    if (loopStart || !handle || !isStream) return;
    AudioDevice* device = GetAudioDevice();
    // The start position lives on the heap so the sync callback can read it after this call
    // returns.
    loopStart = static_cast<uint64_t*>(malloc(sizeof(uint64_t)));
    int64_t start = device->ChannelSeconds2Bytes(handle, startSeconds);
    int64_t end = device->ChannelSeconds2Bytes(handle, endSeconds);
    *loopStart = start < 0 ? 0 : static_cast<uint64_t>(start);
    // A time the stream cannot place (a negative one) sets no loop; the
    // package still counts its loop as set.
    if (start < 0 || end < 0) return;
    device->ChannelSetSync(handle, AUDIO_SYNC_POSITION_MIXTIME, static_cast<uint64_t>(end), AudioLoopSyncProc,
                           loopStart);
}

bool AudioPackage::IsPlaying() const
{
    return false;
}

void AudioLoopSyncProc(AudioHandle, AudioHandle channel, uint32_t, void* user)
{
    if (!user) return;
    // The device calls this when the stream reaches the end byte; it seeks the channel back to the
    // stored start byte.
    GetAudioDevice()->ChannelSetPosition(channel, *static_cast<uint64_t*>(user), AUDIO_POS_BYTE);
}
