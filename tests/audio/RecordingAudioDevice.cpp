/*
 * Implements the recording fake: each call that matters is formatted by Record into one text line
 * and appended to calls, and Take hands the list over and empties it. Loads, channel requests and
 * syncs all draw handles from one counter, so handle numbers depend on the order of calls; a path
 * containing "missing" returns handle 0 without using up a number. Queries such as attribute
 * reads, byte conversions, playing state and position answer fixed values and leave no line.
 */
#include "RecordingAudioDevice.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
const char* AttributeName(AudioAttribute attribute)
{
    // Unknown attributes print as "?" so the line still records the call.
    return attribute == AUDIO_ATTRIB_VOLUME ? "volume" : attribute == AUDIO_ATTRIB_FREQUENCY ? "frequency" : "?";
}
}

void RecordingAudioDevice::Record(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    // vsnprintf stops at 511 characters plus the terminator, so an overlong path shortens the line
    // instead of running past the buffer.
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    calls.push_back(line);
}

std::vector<std::string> RecordingAudioDevice::Take()
{
    std::vector<std::string> taken;
    // Swapping empties calls in one step, so the next Take returns only the lines recorded after
    // this one.
    taken.swap(calls);
    return taken;
}

bool RecordingAudioDevice::Init(int device, uint32_t rate, uint32_t flags, void* window)
{
    Record("Init %d %u %u %s", device, rate, flags, window ? "window" : "NULL");
    return initResult;
}

AudioHandle RecordingAudioDevice::SampleLoad(const char* path, int maxPlaybacks, bool overrideFurthest)
{
    Record("SampleLoad %s %d %s", path, maxPlaybacks, overrideFurthest ? "override" : "no-override");
    return strstr(path, "missing") ? 0 : next++;
}

AudioHandle RecordingAudioDevice::StreamCreateFile(const char* path)
{
    Record("StreamCreateFile %s", path);
    return strstr(path, "missing") ? 0 : next++;
}

AudioHandle RecordingAudioDevice::SampleGetChannel(AudioHandle sample)
{
    AudioHandle channel = next++;
    Record("GetChannel %u -> %u", sample, channel);
    return channel;
}

bool RecordingAudioDevice::ChannelPlay(AudioHandle channel, bool restart)
{
    Record("Play %u%s", channel, restart ? " restart" : "");
    return true;
}

bool RecordingAudioDevice::ChannelPause(AudioHandle channel)
{
    Record("Pause %u", channel);
    return true;
}

bool RecordingAudioDevice::ChannelStop(AudioHandle channel)
{
    Record("Stop %u", channel);
    return true;
}

bool RecordingAudioDevice::ChannelSetAttribute(AudioHandle channel, AudioAttribute attribute, float value)
{
    Record("Set %u %s %g", channel, AttributeName(attribute), value);
    return true;
}

bool RecordingAudioDevice::ChannelGetAttribute(AudioHandle, AudioAttribute attribute, float* value)
{
    *value = attribute == AUDIO_ATTRIB_FREQUENCY ? frequency : 1.0f;
    return true;
}

bool RecordingAudioDevice::ChannelSlideAttribute(AudioHandle channel, AudioAttribute attribute, float value,
                                                 uint32_t milliseconds)
{
    Record("Slide %u %s %g %u", channel, AttributeName(attribute), value, milliseconds);
    return true;
}

int64_t RecordingAudioDevice::ChannelSeconds2Bytes(AudioHandle, double seconds)
{
    if (seconds < 0) return -1;
    // Example: 2 seconds at the default 22050 gives 44100 frames, times 4 bytes is 176400; the
    // frame count is truncated before the multiply.
    return static_cast<int64_t>(seconds * frequency) * 4;
}

AudioHandle RecordingAudioDevice::ChannelSetSync(AudioHandle channel, AudioSyncType type, uint64_t param,
                                                 AudioSyncProc proc, void* user)
{
    Record("Sync %u %s %llu", channel, type == AUDIO_SYNC_POSITION_MIXTIME ? "mixtime" : "?",
           static_cast<unsigned long long>(param));
    // Only the latest callback and pointer are kept, so a test can fire the last sync by hand; an
    // earlier one is overwritten.
    syncProc = proc;
    syncUser = user;
    return next++;
}

bool RecordingAudioDevice::ChannelSetPosition(AudioHandle channel, uint64_t position, AudioPositionMode mode)
{
    Record("Position %u %llu %s", channel, static_cast<unsigned long long>(position),
           mode == AUDIO_POS_BYTE ? "byte" : "?");
    return true;
}

void RecordingAudioDevice::Update()
{
    Record("Update");
}

bool RecordingAudioDevice::ChannelIsPlaying(AudioHandle)
{
    return false;
}

int64_t RecordingAudioDevice::ChannelGetPosition(AudioHandle)
{
    return 0;
}
