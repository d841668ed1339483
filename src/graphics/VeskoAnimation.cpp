#include "graphics/VeskoAnimation.h"

#include "core/DebugPrint.h"
#include "core/Truncate.h"
#include "scripting/DataLibrary.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
// A loop length from frames times ticks, truncated. Past the int range it
// holds at the nearest end, and a product that is no number (a NaN ticks
// per frame, or no frames at infinite ticks) is an empty loop.
int LoopLength(float ticks)
{
    return TruncateToInt(ticks);
}

int ClampToInt(int64_t ticks)
{
    if (ticks > INT_MAX) return INT_MAX;
    if (ticks < INT_MIN) return INT_MIN;
    return static_cast<int>(ticks);
}
}

VeskoAnimation::VeskoAnimation()
    : frameCount(0), frames(nullptr), loopTicks(1), ticksPerFrame(1.0f), manualTiming(false), durations(nullptr),
      durationCount(0)
{
    typeCode = kTypeCode;
    AddForgetListener(ForgetFrame, this);
}

VeskoAnimation::~VeskoAnimation()
{
    RemoveForgetListener(ForgetFrame, this);
    free(frames);
    free(durations);
}

void DeleteVeskoAnimation(void* animation)
{
    if (animation) delete static_cast<VeskoAnimation*>(animation);
}

void VeskoAnimation::ForgetFrame(const void* object, void* context)
{
    VeskoAnimation* animation = static_cast<VeskoAnimation*>(context);
    for (int i = 0; i < animation->frameCount; i++)
        if (animation->frames[i] == object) animation->frames[i] = nullptr;
}

Texture* VeskoAnimation::GetFrame(int index) const
{
    if (index < 0 || index >= frameCount) return nullptr;
    return frames[index];
}

int VeskoAnimation::GetDuration(int index) const
{
    if (!durations || index < 0 || index >= frameCount) return 0;
    return durations[index];
}

int VeskoAnimation::GetFrameIndexAtTick(int tick) const
{
    // An empty loop has no frame to show (and nothing to divide by).
    if (tick < 0 || loopTicks <= 0) return 0;
    int r = tick % loopTicks;
    if (manualTiming && durations)
    {
        // Negative durations can carry the walk past the int range.
        int64_t left = r;
        int index = 0;
        while (index < frameCount && left >= durations[index])
        {
            left -= durations[index];
            index++;
        }
        return index;
    }
    return static_cast<int>(r / ticksPerFrame);
}

Texture* VeskoAnimation::GetFrameAtTick(int tick) const
{
    if (tick < 0 || loopTicks <= 0) return nullptr;
    return GetFrame(GetFrameIndexAtTick(tick));
}

void VeskoAnimation::SetFrameCount(int n)
{
    free(frames);
    frames = nullptr;
    frameCount = 0;
    if (n <= 0) return;
    frameCount = n;
    frames = static_cast<Texture**>(calloc(n, sizeof(Texture*)));
    loopTicks = LoopLength(n * ticksPerFrame);
    // Timed frames are written by index, so under manual timing the
    // durations must cover the new count: keep those set so far and give
    // new frames 1 tick.
    if (manualTiming || durations)
    {
        int* resized = static_cast<int*>(realloc(durations, n * sizeof(int)));
        if (!resized)
        {
            free(durations);
            durations = nullptr;
            durationCount = 0;
            return;
        }
        durations = resized;
        for (int i = durationCount; i < n; i++) durations[i] = 1;
        durationCount = n;
    }
}

void VeskoAnimation::SetManualTiming(bool on)
{
    free(durations);
    durations = nullptr;
    durationCount = 0;
    manualTiming = on;
    if (!on || frameCount <= 0) return;
    durations = static_cast<int*>(malloc(frameCount * sizeof(int)));
    for (int i = 0; i < frameCount; i++) durations[i] = 1;
    durationCount = frameCount;
}

void VeskoAnimation::SetFrame(int index, Texture* frame)
{
    if (index < 0 || index >= frameCount) return;
    frames[index] = frame;
    DebugPrint("  Was %p\n", static_cast<void*>(frame));
}

void VeskoAnimation::SetFrameTimed(int index, Texture* frame, int ticks)
{
    if (index < 0 || index >= frameCount || !durations || index >= durationCount) return;
    frames[index] = frame;
    durations[index] = ticks;
    int64_t sum = 0;
    for (int i = 0; i < frameCount; i++) sum += durations[i];
    loopTicks = ClampToInt(sum);
}

void VeskoAnimation::SetTicksPerFrame(float ticks)
{
    if (ticks == 0.0f) ticks = 1.0f;
    ticksPerFrame = ticks;
    loopTicks = LoopLength(frameCount * ticks);
}
