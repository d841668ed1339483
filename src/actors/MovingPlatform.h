#pragma once

#include "actors/Platform.h"

class NamedList;

// One stop of a moving platform: where its top-left corner goes.
struct PlatformNode
{
    float x;
    float y;
};

// A platform that travels through a looping list of nodes at 0.2 pixels a
// tick, carrying the player who stands on it.
class MovingPlatform : public Platform
{
public:
    static constexpr float kSpeed = 0.2f;

    MovingPlatform();
    ~MovingPlatform() override;

    void Update() override;

    void AddNode(float x, float y);
    int GetNodeIndex() const { return nodeIndex; }
    int GetNodeCount() const;
    float GetRemainderX() const { return remainderX; }
    float GetRemainderY() const { return remainderY; }

private:
    int nodeIndex;
    NamedList* nodes;
    float remainderX;
    float remainderY;
};

// One axis of a step: the whole pixels to move now, the fraction kept in the
// remainder, which gives up a pixel only once it is beyond one either way.
int TakeWholePixels(float step, float* remainder);
