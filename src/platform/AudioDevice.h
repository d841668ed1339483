#pragma once

#include <cstdint>

// A sample, a stream, a playback channel of a sample or a sync. 0 is never
// a valid handle: calls given 0 or a handle they do not know fail and
// change nothing.
typedef uint32_t AudioHandle;

// Channel attributes that can be set, read and slid.
enum AudioAttribute
{
    AUDIO_ATTRIB_FREQUENCY = 1, // playback rate in Hz; 0 sets the channel's own rate back
    AUDIO_ATTRIB_VOLUME = 2     // gain, 0 (silent) to 1 (as recorded)
};

enum AudioPositionMode
{
    AUDIO_POS_BYTE = 0 // a byte offset into the decoded sound
};

enum AudioSyncType
{
    // Runs when playback passes a byte position, at the moment the sound is
    // mixed, so that the callback can move the channel without a gap.
    AUDIO_SYNC_POSITION_MIXTIME = 0x40000000
};

// A sync callback: the sync, the channel it sits on, a data word and the
// pointer given when the sync was set.
typedef void (*AudioSyncProc)(AudioHandle sync, AudioHandle channel, uint32_t data, void* user);

// The sound output the audio package and manager play through. The game
// runs over the Allegro implementation; tests can put a recording one in
// its place with SetAudioDevice.
class AudioDevice
{
public:
    virtual ~AudioDevice() {}

    // Opens the output (device -1: the default one) at the mixing rate.
    // The window may be NULL. Starting twice keeps the first output.
    virtual bool Init(int device, uint32_t frequency, uint32_t flags, void* window) = 0;

    // A sound loaded whole; maxPlaybacks channels of it can play at once.
    // With overrideFurthest, asking for a channel while all play takes
    // over the one furthest along; otherwise no channel is given.
    virtual AudioHandle SampleLoad(const char* path, int maxPlaybacks, bool overrideFurthest) = 0;
    // A sound decoded from its file while it plays. Made stopped.
    virtual AudioHandle StreamCreateFile(const char* path) = 0;
    // A fresh playback channel of a sample, not started yet; 0 when none
    // is free.
    virtual AudioHandle SampleGetChannel(AudioHandle sample) = 0;

    // Starts a stream or channel; restart plays it from the beginning.
    virtual bool ChannelPlay(AudioHandle channel, bool restart) = 0;
    virtual bool ChannelPause(AudioHandle channel) = 0;
    virtual bool ChannelStop(AudioHandle channel) = 0;
    // Setting an attribute ends any slide of it.
    virtual bool ChannelSetAttribute(AudioHandle channel, AudioAttribute attribute, float value) = 0;
    virtual bool ChannelGetAttribute(AudioHandle channel, AudioAttribute attribute, float* value) = 0;
    // Moves the attribute to the value over the milliseconds; the move is
    // made by Update, on the caller's thread.
    virtual bool ChannelSlideAttribute(AudioHandle channel, AudioAttribute attribute, float value,
                                       uint32_t milliseconds) = 0;
    // Byte position of a time in the channel's decoded sound; -1 on failure.
    virtual int64_t ChannelSeconds2Bytes(AudioHandle channel, double seconds) = 0;
    virtual AudioHandle ChannelSetSync(AudioHandle channel, AudioSyncType type, uint64_t param, AudioSyncProc proc,
                                       void* user) = 0;
    virtual bool ChannelSetPosition(AudioHandle channel, uint64_t position, AudioPositionMode mode) = 0;

    // Advances running slides; called once per tick.
    virtual void Update() = 0;
    virtual bool ChannelIsPlaying(AudioHandle channel) = 0;
    // Byte position reached by the channel's decoding; -1 on failure.
    virtual int64_t ChannelGetPosition(AudioHandle channel) = 0;
};

// The process-wide device: the Allegro one unless a test installed another.
AudioDevice* GetAudioDevice();
// Installs a device (not owned; NULL puts the Allegro one back).
void SetAudioDevice(AudioDevice* device);
// The Allegro device lets go of every sound and closes its output, to open
// it afresh at its next Init; the process reset calls it, so that a game
// booted again in the same process starts with no sounds, as a new process
// would, and leaves none behind.
void ReleaseDefaultAudioDevice();
