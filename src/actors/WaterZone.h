#pragma once

#include "actors/LibraryBorrows.h"
#include "world/RootEntity.h"

class Texture;

// An animated water surface: a row of 12-pixel tiles along the top edge of
// its rectangle, drawn behind the level. It touches nothing.
class WaterZone : public RootEntity
{
public:
    static const int kTileWidth = 12;
    static const int kFrames = 4;
    static const int kTicksPerFrame = 15;

    WaterZone();

    void Update() override;
    void Render() override;

    void SetRect(float x, float y, float width, float height);
    int GetTick() const { return tick; }
    void SetTick(int ticks) { tick = ticks; }
    float GetX1() const { return x1; }
    float GetY1() const { return y1; }
    float GetX2() const { return x2; }
    float GetY2() const { return y2; }

private:
    int tick;
    float x1;
    float y1;
    float x2;
    float y2;
    [[maybe_unused]] float unusedA;
    [[maybe_unused]] float unusedB;
    Texture* frames[kFrames];
    LibraryBorrows borrows;
};
