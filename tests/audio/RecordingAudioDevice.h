#pragma once

#include "platform/AudioDevice.h"

#include <string>
#include <vector>

// A sound output that plays nothing and writes down every call, one line
// each ("Play 3 restart", "Volume 3 0.5", "Slide 3 volume 0 2000"...).
// Files whose path contains "missing" fail to load; handles count up from 1.
class RecordingAudioDevice : public AudioDevice
{
public:
    bool Init(int device, uint32_t frequency, uint32_t flags, void* window) override;
    AudioHandle SampleLoad(const char* path, int maxPlaybacks, bool overrideFurthest) override;
    AudioHandle StreamCreateFile(const char* path) override;
    AudioHandle SampleGetChannel(AudioHandle sample) override;
    bool ChannelPlay(AudioHandle channel, bool restart) override;
    bool ChannelPause(AudioHandle channel) override;
    bool ChannelStop(AudioHandle channel) override;
    bool ChannelSetAttribute(AudioHandle channel, AudioAttribute attribute, float value) override;
    bool ChannelGetAttribute(AudioHandle channel, AudioAttribute attribute, float* value) override;
    bool ChannelSlideAttribute(AudioHandle channel, AudioAttribute attribute, float value,
                               uint32_t milliseconds) override;
    int64_t ChannelSeconds2Bytes(AudioHandle channel, double seconds) override;
    AudioHandle ChannelSetSync(AudioHandle channel, AudioSyncType type, uint64_t param, AudioSyncProc proc,
                               void* user) override;
    bool ChannelSetPosition(AudioHandle channel, uint64_t position, AudioPositionMode mode) override;
    void Update() override;
    bool ChannelIsPlaying(AudioHandle channel) override;
    int64_t ChannelGetPosition(AudioHandle channel) override;

    // Hands the lines over and starts a fresh record.
    std::vector<std::string> Take();

    std::vector<std::string> calls;
    bool initResult = true;
    // Every sound plays at this rate; positions are 4 bytes a frame.
    float frequency = 22050.0f;
    // The sync callback given last, with its pointer.
    AudioSyncProc syncProc = nullptr;
    void* syncUser = nullptr;

private:
    void Record(const char* format, ...);
    AudioHandle next = 1;
};
