#pragma once

#include "core/Hitbox.h"
#include "world/RootEntity.h"

class VeskoAnimation;

// The end of an ordinary level. Touched by the player, it takes the
// controls away ("GoalPostLock") and, as the player's input emulator, walks
// the player right through everything; once the player has passed the
// level's right edge it darkens the screen over ten ticks and hands the
// TransitionManager a load of the map "TallyScreen".
class GoalPost : public RootEntity
{
public:
    static constexpr int kWidth = 18;
    static constexpr int kHeight = 20;
    static const char* const kLock;
    static const char* const kNextMap;

    GoalPost();
    // One deleted while it holds the player (a map load, the level select)
    // lets go of it: its lock goes, and the emulator takes itself off.
    ~GoalPost() override;

    void Update() override;
    void EmulateInput() override;
    void Render() override;

    // 18 by 20 from (x, y), anchored at its centre.
    void SetBox(float x, float y);
    // Anything but an animation at the path counts as none.
    void SetAnimation(const char* path);

    Hitbox GetBox() const { return box; }
    int GetTick() const { return tick; }
    VeskoAnimation* GetAnimation() const { return animation; }
    bool IsTouched() const { return touched; }
    bool IsFading() const { return fading; }
    float GetOverlayAlpha() const { return overlayAlpha; }
    // Touched and not yet handing over.
    bool IsHoldingPlayer() const { return touched && !(fading && overlayAlpha >= 1.0f); }

private:
    static void ForgetAnimation(const void* object, void* context);
    void HandOver();

    Hitbox box;
    int tick;
    float drawOffsetX;
    float drawOffsetY;
    VeskoAnimation* animation;
    bool touched;
    float overlayAlpha;
    bool fading;
};
