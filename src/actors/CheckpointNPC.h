#pragma once

#include "core/Hitbox.h"
#include "world/RootEntity.h"

class VeskoAnimation;

// A friendly character a map script places; the player talks to it by
// pressing "Jump" on the ground while overlapping it, which runs its
// dialogue script.
class CheckpointNPC : public RootEntity
{
public:
    static constexpr int kTypeCode = 1001;
    static constexpr int kWidth = 17;
    static constexpr int kHeight = 23;

    CheckpointNPC();
    ~CheckpointNPC() override;

    // The virtual one keeps RootEntity's behaviour; the player's talk test
    // uses the copy below.
    using RootEntity::GetHitbox;
    Hitbox GetHitbox() const { return box; }
    // 17 by 23 from (x, y), anchored at its centre.
    void SetBox(float x, float y);
    // A heap copy of the script path; NULL clears it.
    void SetDialogue(const char* path);
    const char* GetDialogue() const { return dialogue; }
    // Runs the dialogue script with the NPC as the active object, then
    // restores the active object; nothing without a script.
    void StartDialogue();

    // --- Made happy by a script event (from the events' branch; the
    // character's own branch may already hold these) ---
    // The "after" look from now on, as if the checkpoint had been reached.
    void SetHappy();
    bool IsReached() const { return reached; }
    // --- end of the events' block ---

private:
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
