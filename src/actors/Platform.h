#pragma once

#include "actors/LibraryBorrows.h"
#include "core/Hitbox.h"
#include "world/RootEntity.h"

class VeskoAnimation;

// A solid rectangle a map script places: everything that moves stands on
// it and bumps into it as into the terrain. It may run a logic script every
// tick and a render script every frame, and draw one frame of an animation.
// Switched solid while the player is inside it, it waits until the player
// has left.
class Platform : public RootEntity
{
public:
    Platform();
    ~Platform() override;

    // Inside the rectangle, all four edges included.
    bool IsSolidAt(int x, int y) override;
    void Update() override;
    void Render() override;

    // The player is not rising, its bottom edge lies less than 2 pixels from
    // the top edge, and its left or right edge is over the platform.
    bool IsPlayerAtop();
    void SetClipped(bool on);
    void SetDimensions(float x, float y, float width, float height);
    // Only an animation is taken; the frame tick and offset restart at 0.
    void SetAnimation(const char* path);
    void SetAnimationInfo(int tick, float offsetX = 0.0f, float offsetY = 0.0f);
    // Heap copies; NULL clears.
    void SetLogicScript(const char* path);
    void SetRenderScript(const char* path);

    bool IsClipped() const { return clipped; }
    bool IsDeferred() const { return deferred; }
    float GetX1() const { return x1; }
    float GetY1() const { return y1; }
    float GetX2() const { return x2; }
    float GetY2() const { return y2; }
    VeskoAnimation* GetAnimation() const { return animation; }
    int GetAnimationTick() const { return animationTick; }
    const char* GetLogicScript() const { return logicScript; }
    const char* GetRenderScript() const { return renderScript; }

protected:
    // The rectangle as a box, for the overlap tests.
    Hitbox Rectangle() const;
    // The rectangle moves by whole pixels.
    void MoveBy(int dx, int dy);

private:
    // Runs a script with the platform active and the one number argument.
    void RunScript(const char* path, double argument);

    bool deferred;
    bool clipped;
    float x1;
    float y1;
    float x2;
    float y2;
    float positionX;
    float positionY;
    char* logicScript;
    char* renderScript;
    int animationTick;
    float frameOffsetX;
    float frameOffsetY;
    VeskoAnimation* animation;
    LibraryBorrows borrows;
};
