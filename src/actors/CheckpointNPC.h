#pragma once

#include "core/Hitbox.h"
#include "world/RootEntity.h"

class VeskoAnimation;

// A friendly character a map script places. It stands still and turns to
// face the player; once the player comes within 32 pixels of it the
// checkpoint counts as reached and it shows its "after" look instead of its
// "before" look. The player talks to it by pressing "Jump" on the ground
// while overlapping it, which runs its dialogue script.
class CheckpointNPC : public RootEntity
{
public:
    static constexpr int kTypeCode = 1001;
    static constexpr int kWidth = 17;
    static constexpr int kHeight = 23;
    // The player's centre nearer than this to the NPC's reaches it.
    static constexpr float kReachDistance = 32.0f;

    CheckpointNPC();
    ~CheckpointNPC() override;

    void Update() override;
    void Render() override;

    // The virtual one keeps RootEntity's behaviour; the player's talk test
    // uses the copy below.
    using RootEntity::GetHitbox;
    Hitbox GetHitbox() const { return box; }
    // 17 by 23 from (x, y), anchored at its centre.
    void SetBox(float x, float y);
    // The two looks by library path; anything but an animation there counts
    // as missing.
    void SetAnimations(const char* beforePath, const char* afterPath);
    // Never below 0.
    void SetCheckpoint(float value);
    // A heap copy of the script path; NULL clears it.
    void SetDialogue(const char* path);
    // Runs the dialogue script with the NPC as the active object, then
    // restores the active object; nothing without a script.
    void StartDialogue();
    // Reached for good, as if the player had come close.
    void SetHappy();

    const char* GetDialogue() const { return dialogue; }
    bool IsFacingLeft() const { return facingLeft; }
    bool IsReached() const { return reached; }
    float GetCheckpoint() const { return checkpoint; }
    VeskoAnimation* GetBeforeAnimation() const { return beforeAnimation; }
    VeskoAnimation* GetAfterAnimation() const { return afterAnimation; }

private:
    // A look a script destroys is dropped, never drawn.
    static void ForgetAnimation(const void* object, void* context);

    Hitbox box;
    bool facingLeft;
    float drawOffsetX;
    float drawOffsetY;
    VeskoAnimation* beforeAnimation;
    VeskoAnimation* afterAnimation;
    bool reached;
    float checkpoint;
    char* dialogue;
};
