#pragma once

#include "core/RootObject.h"

class Texture;

// A looping sequence of frame textures (borrowed; the DataLibrary owns
// them), timed either by a fixed number of ticks per frame or, with manual
// timing, by a duration per frame. A frame whose texture the library lets
// go of becomes empty, so whoever draws the animation draws nothing there
// instead of freed memory.
class VeskoAnimation : public RootObject
{
public:
    static const int kTypeCode = 101;

    VeskoAnimation();
    ~VeskoAnimation() override;

    VeskoAnimation(const VeskoAnimation&) = delete;
    VeskoAnimation& operator=(const VeskoAnimation&) = delete;

    int GetFrameCount() const { return frameCount; }
    Texture* GetFrame(int index) const;
    // The frame shown at a tick counter; NULL for a negative tick or an
    // empty loop.
    Texture* GetFrameAtTick(int tick) const;
    int GetFrameIndexAtTick(int tick) const;
    int GetLoopTicks() const { return loopTicks; }
    float GetTicksPerFrame() const { return ticksPerFrame; }
    bool IsManualTiming() const { return manualTiming; }
    // Duration of frame index under manual timing; 0 otherwise.
    int GetDuration(int index) const;

    // n NULL frames; the loop becomes n times the ticks per frame.
    void SetFrameCount(int n);
    void SetManualTiming(bool on);
    void SetFrame(int index, Texture* frame);
    void SetFrameTimed(int index, Texture* frame, int ticks);
    void SetTicksPerFrame(float ticks);

private:
    static void ForgetFrame(const void* object, void* context);

    int frameCount;
    Texture** frames;
    int loopTicks;
    float ticksPerFrame;
    bool manualTiming;
    int* durations;
    int durationCount;  // entries in durations, at least frameCount
};

// DataLibrary entry deleter.
void DeleteVeskoAnimation(void* animation);
