#include "platform/AllegroAudioDevice.h"

#include "platform/DataFile.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace
{
// Streams decode ahead by this many fragments of this many sample frames.
const size_t kStreamFragments = 4;
const unsigned kStreamFragmentFrames = 2048;

// The device that opened the output last; its sounds go before Allegro's
// own exit hook runs.
AllegroAudioDevice* gExitDevice = nullptr;
bool gExitHookSet = false;

void ShutdownAtExit()
{
    if (gExitDevice) gExitDevice->Shutdown();
}

// Set while the output closes; see al_wait_cond below.
std::atomic<bool> gOutputClosing{false};
}

AllegroAudioDevice::WaitHook AllegroAudioDevice::beforeVoiceWait = nullptr;

// Allegro's OpenAL voice is stopped by asking its feeder thread to end and
// waiting, under the voice's mutex, until the feeder has said so; but the
// feeder says so and wakes the waiter without taking that mutex. When it
// does so between the stopping thread's look and its wait (a thread held up
// there on a busy machine), the wake-up is lost and the stop waits for ever:
// the game hung in its shutdown, a test between two tests. So while the
// voice stops, the audio addon's waits are bounded: each caller waits in a
// loop on its own condition, and a wait that ends early only makes it look
// once more. The streams' feeders, stopped the same way, get the same while
// the output closes; any other time a wait is Allegro's own. Defined here,
// the program's definition is the one the audio addon calls.
extern "C" void al_wait_cond(ALLEGRO_COND* cond, ALLEGRO_MUTEX* mutex)
{
    typedef void (*Wait)(ALLEGRO_COND*, ALLEGRO_MUTEX*);
    static const Wait allegroWait = reinterpret_cast<Wait>(dlsym(RTLD_NEXT, "al_wait_cond"));
    if (!gOutputClosing.load())
    {
        allegroWait(cond, mutex);
        return;
    }
    if (AllegroAudioDevice::beforeVoiceWait) AllegroAudioDevice::beforeVoiceWait();
    ALLEGRO_TIMEOUT timeout;
    al_init_timeout(&timeout, 0.05);
    al_wait_cond_until(cond, mutex, &timeout);
}

AllegroAudioDevice::AllegroAudioDevice()
    : nextHandle(1), voice(nullptr), mixer(nullptr), captureChannel(0), captured(false),
      capturedPosition(0), clock(al_get_time)
{
}

AllegroAudioDevice::~AllegroAudioDevice()
{
    Shutdown();
    if (gExitDevice == this) gExitDevice = nullptr;
}

bool AllegroAudioDevice::Init(int, uint32_t frequency, uint32_t, void*)
{
    // Only the default output exists here, and no window is needed.
    if (voice) return true;
    if (!al_is_system_installed()) return false;
    if (!al_is_audio_installed() && !al_install_audio()) return false;
    al_init_acodec_addon();
    if (frequency == 0) frequency = 44100;
    voice = al_create_voice(frequency, ALLEGRO_AUDIO_DEPTH_INT16, ALLEGRO_CHANNEL_CONF_2);
    if (voice) mixer = al_create_mixer(frequency, ALLEGRO_AUDIO_DEPTH_FLOAT32, ALLEGRO_CHANNEL_CONF_2);
    if (!voice || !mixer || !al_attach_mixer_to_voice(mixer, voice))
    {
        if (mixer) al_destroy_mixer(mixer);
        if (voice) al_destroy_voice(voice);
        mixer = nullptr;
        voice = nullptr;
        al_uninstall_audio();
        return false;
    }
    gExitDevice = this;
    if (!gExitHookSet)
    {
        // Registered after Allegro's own hook, so it runs first.
        atexit(ShutdownAtExit);
        gExitHookSet = true;
    }
    return true;
}

void AllegroAudioDevice::Shutdown()
{
    // Only the device that opened the output closes it: an idle one leaves
    // alone what another has open.
    bool installed = voice && al_is_system_installed() && al_is_audio_installed();
    if (installed)
    {
        gOutputClosing = true;
        // Streams first: destroying one joins its feeder thread. A feeder
        // that finds no data at its loop start (a file shorter than its
        // header claims) rewinds there again and again and never looks up;
        // playing once lets it leave that loop.
        for (auto& pair : entries)
        {
            Entry& e = pair.second;
            if (e.kind != KIND_STREAM || !e.stream) continue;
            al_set_audio_stream_playmode(e.stream, ALLEGRO_PLAYMODE_ONCE);
            al_destroy_audio_stream(e.stream);
        }
        for (auto& pair : entries)
        {
            Entry& e = pair.second;
            if (e.kind != KIND_SAMPLE) continue;
            for (ALLEGRO_SAMPLE_INSTANCE* instance : e.instances)
                if (instance) al_destroy_sample_instance(instance);
            if (e.sample) al_destroy_sample(e.sample);
        }
        // Destroying the mixer detaches it from the voice, which stops.
        if (mixer) al_destroy_mixer(mixer);
        if (voice) al_destroy_voice(voice);
        al_uninstall_audio();
        gOutputClosing = false;
    }
    entries.clear();
    mixer = nullptr;
    voice = nullptr;
}

AudioHandle AllegroAudioDevice::NewHandle(const Entry& entry)
{
    AudioHandle handle = nextHandle++;
    if (nextHandle == 0) nextHandle = 1;
    entries[handle] = entry;
    return handle;
}

AllegroAudioDevice::Entry* AllegroAudioDevice::Find(AudioHandle handle, Kind kind)
{
    if (handle == 0) return nullptr;
    auto it = entries.find(handle);
    if (it == entries.end() || it->second.kind != kind) return nullptr;
    return &it->second;
}

bool AllegroAudioDevice::ResolveVoice(AudioHandle handle, Voice* out)
{
    *out = Voice{nullptr, nullptr, nullptr, nullptr};
    if (handle == 0) return false;
    auto it = entries.find(handle);
    if (it == entries.end()) return false;
    Entry& e = it->second;
    if (e.kind == KIND_STREAM)
    {
        *out = Voice{&e, e.stream, nullptr, nullptr};
        return e.stream != nullptr;
    }
    if (e.kind != KIND_SAMPLE_CHANNEL) return false;
    Entry* sample = Find(e.owner, KIND_SAMPLE);
    // A channel whose slot was taken over by a newer playback is gone.
    if (!sample || e.slot < 0 || e.slot >= static_cast<int>(sample->instances.size())) return false;
    if (sample->slotChannels[e.slot] != handle || !sample->instances[e.slot]) return false;
    *out = Voice{&e, nullptr, sample->instances[e.slot], sample->sample};
    return true;
}

bool AllegroAudioDevice::FrameFormat(const Voice& v, double* frequency, int* frameBytes)
{
    if (v.stream)
    {
        *frequency = al_get_audio_stream_frequency(v.stream);
        *frameBytes = static_cast<int>(al_get_channel_count(al_get_audio_stream_channels(v.stream)) *
                                       al_get_audio_depth_size(al_get_audio_stream_depth(v.stream)));
    }
    else if (v.sample)
    {
        *frequency = al_get_sample_frequency(v.sample);
        *frameBytes = static_cast<int>(al_get_channel_count(al_get_sample_channels(v.sample)) *
                                       al_get_audio_depth_size(al_get_sample_depth(v.sample)));
    }
    else
        return false;
    return *frequency > 0 && *frameBytes > 0;
}

float AllegroAudioDevice::ReadAttribute(const Voice& v, AudioAttribute attribute)
{
    if (attribute == AUDIO_ATTRIB_VOLUME)
        return v.stream ? al_get_audio_stream_gain(v.stream) : al_get_sample_instance_gain(v.instance);
    double frequency = 0;
    int frameBytes = 0;
    if (!FrameFormat(v, &frequency, &frameBytes)) return 0;
    float speed = v.stream ? al_get_audio_stream_speed(v.stream) : al_get_sample_instance_speed(v.instance);
    return static_cast<float>(frequency * speed);
}

bool AllegroAudioDevice::WriteAttribute(const Voice& v, AudioAttribute attribute, float value)
{
    if (attribute == AUDIO_ATTRIB_VOLUME)
    {
        if (!(value > 0)) value = 0; // also catches NaN
        return v.stream ? al_set_audio_stream_gain(v.stream, value) : al_set_sample_instance_gain(v.instance, value);
    }
    if (attribute != AUDIO_ATTRIB_FREQUENCY) return false;
    double frequency = 0;
    int frameBytes = 0;
    if (!FrameFormat(v, &frequency, &frameBytes)) return false;
    float speed = value > 0 ? static_cast<float>(value / frequency) : 1.0f;
    if (!std::isfinite(speed)) return false;
    return v.stream ? al_set_audio_stream_speed(v.stream, speed) : al_set_sample_instance_speed(v.instance, speed);
}

AllegroAudioDevice::Slide* AllegroAudioDevice::SlideOf(Entry* entry, AudioAttribute attribute)
{
    if (attribute == AUDIO_ATTRIB_FREQUENCY) return &entry->slides[0];
    if (attribute == AUDIO_ATTRIB_VOLUME) return &entry->slides[1];
    return nullptr;
}

AudioHandle AllegroAudioDevice::SampleLoad(const char* path, int maxPlaybacks, bool overrideFurthest)
{
    // Allegro's loaders would wait on a named pipe for good.
    if (!mixer || !path || maxPlaybacks < 1 || !CheckDataFile(path)) return 0;
    ALLEGRO_SAMPLE* sample = al_load_sample(path);
    if (!sample) return 0;
    Entry e{};
    e.kind = KIND_SAMPLE;
    e.sample = sample;
    e.instances.assign(maxPlaybacks, nullptr);
    e.slotChannels.assign(maxPlaybacks, 0);
    e.overrideFurthest = overrideFurthest;
    return NewHandle(e);
}

AudioHandle AllegroAudioDevice::StreamCreateFile(const char* path)
{
    if (!mixer || !path || !CheckDataFile(path)) return 0;
    ALLEGRO_AUDIO_STREAM* stream = al_load_audio_stream(path, kStreamFragments, kStreamFragmentFrames);
    if (!stream) return 0;
    // Allegro makes file streams playing; this output makes them stopped.
    al_set_audio_stream_playing(stream, false);
    if (!al_attach_audio_stream_to_mixer(stream, mixer))
    {
        al_destroy_audio_stream(stream);
        return 0;
    }
    Entry e{};
    e.kind = KIND_STREAM;
    e.stream = stream;
    e.path = path;
    return NewHandle(e);
}

AudioHandle AllegroAudioDevice::SampleGetChannel(AudioHandle handle)
{
    Entry* sample = Find(handle, KIND_SAMPLE);
    if (!sample || !mixer) return 0;
    int slots = static_cast<int>(sample->instances.size());
    int chosen = -1;
    for (int i = 0; i < slots && chosen < 0; i++)
    {
        ALLEGRO_SAMPLE_INSTANCE* instance = sample->instances[i];
        if (!instance || !al_get_sample_instance_playing(instance)) chosen = i;
    }
    if (chosen < 0)
    {
        if (!sample->overrideFurthest) return 0;
        unsigned furthest = 0;
        for (int i = 0; i < slots; i++)
        {
            unsigned position = al_get_sample_instance_position(sample->instances[i]);
            if (chosen < 0 || position > furthest)
            {
                chosen = i;
                furthest = position;
            }
        }
        al_stop_sample_instance(sample->instances[chosen]);
    }
    ALLEGRO_SAMPLE_INSTANCE*& instance = sample->instances[chosen];
    if (!instance)
    {
        instance = al_create_sample_instance(sample->sample);
        if (!instance) return 0;
        if (!al_attach_sample_instance_to_mixer(instance, mixer))
        {
            al_destroy_sample_instance(instance);
            instance = nullptr;
            return 0;
        }
    }
    al_set_sample_instance_playmode(instance, ALLEGRO_PLAYMODE_ONCE);
    al_set_sample_instance_gain(instance, 1.0f);
    al_set_sample_instance_speed(instance, 1.0f);
    al_set_sample_instance_position(instance, 0);

    // The playback that held the slot before loses its handle.
    AudioHandle previous = sample->slotChannels[chosen];
    if (previous) entries.erase(previous);
    Entry e{};
    e.kind = KIND_SAMPLE_CHANNEL;
    e.owner = handle;
    e.slot = chosen;
    AudioHandle channel = NewHandle(e);
    sample->slotChannels[chosen] = channel;
    return channel;
}

bool AllegroAudioDevice::ChannelPlay(AudioHandle handle, bool restart)
{
    Voice v;
    if (!ResolveVoice(handle, &v)) return false;
    if (v.stream)
    {
        // Seeking, unlike rewinding, goes to the very start even when the
        // stream has loop points.
        if (restart) al_seek_audio_stream_secs(v.stream, 0.0);
        return al_set_audio_stream_playing(v.stream, true);
    }
    if (restart) al_set_sample_instance_position(v.instance, 0);
    return al_play_sample_instance(v.instance);
}

bool AllegroAudioDevice::ChannelPause(AudioHandle handle)
{
    Voice v;
    if (!ResolveVoice(handle, &v)) return false;
    if (v.stream) return al_set_audio_stream_playing(v.stream, false);
    return al_set_sample_instance_playing(v.instance, false);
}

bool AllegroAudioDevice::ChannelStop(AudioHandle handle)
{
    Voice v;
    if (!ResolveVoice(handle, &v)) return false;
    v.entry->slides[0].active = v.entry->slides[1].active = false;
    if (v.stream) return al_set_audio_stream_playing(v.stream, false);
    return al_stop_sample_instance(v.instance);
}

bool AllegroAudioDevice::ChannelSetAttribute(AudioHandle handle, AudioAttribute attribute, float value)
{
    Voice v;
    if (!ResolveVoice(handle, &v)) return false;
    Slide* slide = SlideOf(v.entry, attribute);
    if (!slide) return false;
    slide->active = false;
    return WriteAttribute(v, attribute, value);
}

bool AllegroAudioDevice::ChannelGetAttribute(AudioHandle handle, AudioAttribute attribute, float* value)
{
    Voice v;
    if (!value || !ResolveVoice(handle, &v) || !SlideOf(v.entry, attribute)) return false;
    *value = ReadAttribute(v, attribute);
    return true;
}

bool AllegroAudioDevice::ChannelSlideAttribute(AudioHandle handle, AudioAttribute attribute, float value,
                                               uint32_t milliseconds)
{
    Voice v;
    if (!ResolveVoice(handle, &v)) return false;
    Slide* slide = SlideOf(v.entry, attribute);
    if (!slide) return false;
    if (attribute == AUDIO_ATTRIB_VOLUME && !(value > 0)) value = 0;
    if (milliseconds == 0)
    {
        slide->active = false;
        return WriteAttribute(v, attribute, value);
    }
    *slide = Slide{true, ReadAttribute(v, attribute), value, clock(), milliseconds / 1000.0};
    return true;
}

void AllegroAudioDevice::SetClock(Clock source)
{
    clock = source ? source : al_get_time;
}

void AllegroAudioDevice::Update()
{
    double now = clock();
    for (auto& pair : entries)
    {
        Entry& e = pair.second;
        if (e.kind != KIND_STREAM && e.kind != KIND_SAMPLE_CHANNEL) continue;
        if (!e.slides[0].active && !e.slides[1].active) continue;
        Voice v;
        if (!ResolveVoice(pair.first, &v)) continue;
        const AudioAttribute attributes[2] = {AUDIO_ATTRIB_FREQUENCY, AUDIO_ATTRIB_VOLUME};
        for (int i = 0; i < 2; i++)
        {
            Slide& s = e.slides[i];
            if (!s.active) continue;
            double t = (now - s.start) / s.duration;
            if (t >= 1.0)
            {
                s.active = false;
                t = 1.0;
            }
            WriteAttribute(v, attributes[i], static_cast<float>(s.from + (s.to - s.from) * t));
        }
    }
}

int64_t AllegroAudioDevice::ChannelSeconds2Bytes(AudioHandle handle, double seconds)
{
    Voice v;
    double frequency = 0;
    int frameBytes = 0;
    if (!ResolveVoice(handle, &v) || !FrameFormat(v, &frequency, &frameBytes)) return -1;
    if (!(seconds >= 0) || seconds * frequency > 1e15) return -1;
    return static_cast<int64_t>(seconds * frequency) * frameBytes;
}

AudioHandle AllegroAudioDevice::ChannelSetSync(AudioHandle handle, AudioSyncType type, uint64_t param,
                                               AudioSyncProc proc, void* user)
{
    Voice v;
    double frequency = 0;
    int frameBytes = 0;
    if (!proc || type != AUDIO_SYNC_POSITION_MIXTIME) return 0;
    if (!ResolveVoice(handle, &v) || !v.stream || !FrameFormat(v, &frequency, &frameBytes)) return 0;

    // Allegro's stream feeder can only jump, without a gap, between two
    // fixed loop points. So the callback is run once now, with the
    // position it asks for noted rather than made: that position becomes
    // the loop start and the sync position the loop end. A callback that
    // moves nothing cannot be honoured this way and is refused.
    Entry sync{};
    sync.kind = KIND_SYNC;
    sync.owner = handle;
    AudioHandle syncHandle = NewHandle(sync);
    captureChannel = handle;
    captured = false;
    proc(syncHandle, handle, 0, user);
    captureChannel = 0;

    double start = static_cast<double>(capturedPosition / frameBytes) / frequency;
    double end = static_cast<double>(param / frameBytes) / frequency;
    if (!captured || !(start < end))
    {
        entries.erase(syncHandle);
        return 0;
    }
    // Playback never passes a position past the end, so such a loop never
    // runs; and the feeder, rewinding to a start past the end, would spin
    // there for ever. A stream that cannot tell its length gets no loop.
    double length = al_get_audio_stream_length_secs(v.stream);
    if (!(end <= length))
    {
        fprintf(stderr, "Audio: loop %g s to %g s lies past the end of %s (%g s); the stream plays without it.\n",
                start, end, v.entry->path.c_str(), length);
        entries.erase(syncHandle);
        return 0;
    }
    // Allegro reports failure here even when the mode takes; the loop
    // points below are what decide.
    al_set_audio_stream_playmode(v.stream, ALLEGRO_PLAYMODE_LOOP);
    if (!al_set_audio_stream_loop_secs(v.stream, start, end))
    {
        entries.erase(syncHandle);
        return 0;
    }
    return syncHandle;
}

bool AllegroAudioDevice::ChannelSetPosition(AudioHandle handle, uint64_t position, AudioPositionMode mode)
{
    if (mode != AUDIO_POS_BYTE) return false;
    Voice v;
    double frequency = 0;
    int frameBytes = 0;
    if (!ResolveVoice(handle, &v) || !FrameFormat(v, &frequency, &frameBytes)) return false;
    uint64_t frame = position / frameBytes;
    if (captureChannel != 0 && handle == captureChannel)
    {
        captured = true;
        capturedPosition = position;
        return true;
    }
    if (v.stream) return al_seek_audio_stream_secs(v.stream, static_cast<double>(frame) / frequency);
    if (frame > al_get_sample_length(v.sample)) return false;
    return al_set_sample_instance_position(v.instance, static_cast<unsigned>(frame));
}

bool AllegroAudioDevice::ChannelIsPlaying(AudioHandle handle)
{
    Voice v;
    if (!ResolveVoice(handle, &v)) return false;
    return v.stream ? al_get_audio_stream_playing(v.stream) : al_get_sample_instance_playing(v.instance);
}

int64_t AllegroAudioDevice::ChannelGetPosition(AudioHandle handle)
{
    Voice v;
    double frequency = 0;
    int frameBytes = 0;
    if (!ResolveVoice(handle, &v) || !FrameFormat(v, &frequency, &frameBytes)) return -1;
    if (v.stream)
        return static_cast<int64_t>(al_get_audio_stream_position_secs(v.stream) * frequency) * frameBytes;
    return static_cast<int64_t>(al_get_sample_instance_position(v.instance)) * frameBytes;
}
