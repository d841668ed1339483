#pragma once

#include "platform/AudioDevice.h"

#include <map>
#include <string>
#include <vector>

struct ALLEGRO_AUDIO_STREAM;
struct ALLEGRO_MIXER;
struct ALLEGRO_SAMPLE;
struct ALLEGRO_SAMPLE_INSTANCE;
struct ALLEGRO_VOICE;

// The sound output over Allegro's audio and codec addons: one voice with
// one mixer, samples played through a fixed set of sample instances each,
// and streams decoded by Allegro's feeder thread. Every call is made from
// the main thread.
class AllegroAudioDevice : public AudioDevice
{
public:
    typedef double (*Clock)();

    AllegroAudioDevice();
    ~AllegroAudioDevice() override;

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

    // Destroys every sound and closes the output. Allegro's feeder threads
    // must be stopped before Allegro itself shuts down, so this runs at
    // process exit ahead of Allegro's own exit hook.
    void Shutdown();

    // Where the slides' time comes from (Allegro's clock unless a test sets one).
    void SetClock(Clock clock);

    // Runs before each wait while the output closes: a test holds the
    // closing thread up there, as a busy machine may.
    typedef void (*WaitHook)();
    static WaitHook beforeVoiceWait;

private:
    enum Kind
    {
        KIND_SAMPLE,
        KIND_STREAM,
        KIND_SAMPLE_CHANNEL,
        KIND_SYNC
    };

    struct Slide
    {
        bool active;
        float from, to;
        double start, duration;
    };

    struct Entry
    {
        Kind kind;
        // KIND_SAMPLE: the sound and its playback slots, each with the
        // handle of the channel that holds it now (0 when none).
        ALLEGRO_SAMPLE* sample;
        std::vector<ALLEGRO_SAMPLE_INSTANCE*> instances;
        std::vector<AudioHandle> slotChannels;
        bool overrideFurthest;
        // KIND_STREAM, with its file for messages
        ALLEGRO_AUDIO_STREAM* stream;
        std::string path;
        // KIND_SAMPLE_CHANNEL: the sample and slot; KIND_SYNC: the stream.
        AudioHandle owner;
        int slot;
        // Streams and channels: volume and frequency slides.
        Slide slides[2];
    };

    // What a stream or channel plays through, resolved from its handle.
    struct Voice
    {
        Entry* entry;
        ALLEGRO_AUDIO_STREAM* stream;
        ALLEGRO_SAMPLE_INSTANCE* instance;
        ALLEGRO_SAMPLE* sample;
    };

    AudioHandle NewHandle(const Entry& entry);
    Entry* Find(AudioHandle handle, Kind kind);
    bool ResolveVoice(AudioHandle handle, Voice* voice);
    static float ReadAttribute(const Voice& voice, AudioAttribute attribute);
    static bool WriteAttribute(const Voice& voice, AudioAttribute attribute, float value);
    static bool FrameFormat(const Voice& voice, double* frequency, int* frameBytes);
    static Slide* SlideOf(Entry* entry, AudioAttribute attribute);

    std::map<AudioHandle, Entry> entries;
    AudioHandle nextHandle;
    ALLEGRO_VOICE* voice;
    ALLEGRO_MIXER* mixer;
    // While a sync callback runs inside ChannelSetSync, position changes
    // of that stream are noted here instead of made.
    AudioHandle captureChannel;
    bool captured;
    uint64_t capturedPosition;
    Clock clock;
};
