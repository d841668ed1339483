#pragma once

#include "platform/AudioDevice.h"

#include <cstdint>

// One sound: a sample, loaded whole and played on a fresh channel each time
// (up to five at once), or a stream decoded while it plays. Its playing
// volume is the local volume times the group volume (the music or sound
// volume it was registered or played with).
class AudioPackage
{
public:
    AudioPackage();
    ~AudioPackage();

    AudioPackage(const AudioPackage&) = delete;
    AudioPackage& operator=(const AudioPackage&) = delete;

    void LoadSample(const char* path);
    void LoadStream(const char* path);
    void Play();
    // Streams only: slide the channel volume over the ticks, to silence or
    // back to the local volume times the music volume.
    void FadeOut(int ticks);
    void FadeIn(int ticks);
    void Pause();
    // Streams only; the channels of a sample play out.
    void Stop();
    void SetRepeat(bool repeat);
    void SetLocalVolume(float volume);
    void SetGroupVolume(float volume);
    void SlideLocalVolume(float volume, int ticks);
    // Applies from the next Play.
    void SetFrequencyScale(float scale);
    // Streams only, once per package: playback that reaches the end jumps
    // back to the start.
    void ActivateLoop(float startSeconds, float endSeconds);
    // The sound output keeps no record of finished plays, so this is false.
    bool IsPlaying() const;
    float GetLocalVolume() const { return localVolume; }

    float GetGroupVolume() const { return groupVolume; }
    float GetFrequencyScale() const { return frequencyScale; }
    AudioHandle GetHandle() const { return handle; }
    bool IsSample() const { return isSample; }
    bool IsStream() const { return isStream; }

private:
    float localVolume;
    float groupVolume;
    float frequencyScale;
    AudioHandle handle;
    bool isSample;
    bool isStream;
    uint64_t* loopStart;
    // A stream's frequency as loaded, which every play scales from, so that
    // scaled plays never compound.
    float streamFrequency;
};

// NamedList deleter: stops and destroys the package (NULL does nothing).
void DeleteAudioPackage(void* package);

// Moves the stream back to the loop start the user pointer holds.
void AudioLoopSyncProc(AudioHandle sync, AudioHandle channel, uint32_t data, void* user);
