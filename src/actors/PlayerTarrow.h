#pragma once

#include "core/Hitbox.h"
#include "world/RootEntity.h"

class NamedList;

// CameraFollowMode, per axis: how the camera target follows the player.
enum CameraFollowMode
{
    kFollowCentre = 0,    // the box centre; also every value above 3
    kFollowDeadZone = 1,  // the camera stays while the centre is inside [c + A, c + B]
    kFollowStepped = 2,   // a lead that grows one pixel a call in the direction of motion
    kFollowSmoothed = 3,  // a lead that eases towards B
};

// One axis of the camera target: the box centre `target`, the speed `v`,
// the axis's lead (changed in place), its two parameters and the view centre.
float FollowAxis(unsigned char mode, float target, float v, float* lead, float a, float b, float centre);

// The one player entity, created by the EntityManager and kept as its
// persistent first entry "Player".
class PlayerTarrow : public RootEntity
{
public:
    static const int kTypeCode = 10;

    PlayerTarrow();
    ~PlayerTarrow() override;

    // The anchor.
    void GetPosition(float* x, float* y, float* z) override;
    bool IsCollidable() override;
    void GetHitbox(Hitbox* out) override;
    // The anchor moves there and the box with it, keeping its size: no centring.
    void SetPositionAutoCenter(float x, float y, float z) override;

    Hitbox* GetHitboxPtr() { return &hitbox; }
    // The point the camera centres on: the box centre, moved per axis by
    // that axis's follow mode.
    void ComputeCameraTarget(float* x, float* y);
    // A negative mode switches to its absolute value and keeps that axis's
    // lead; any other mode resets the lead.
    void SetCameraVars(int xMode, float xA, float xB, int yMode, float yA, float yB);

    // Drops the box onto the ground below it, then brings the active camera
    // all the way to the player, so the first frame of a level finds it there.
    void PlaceOnGround();

    // ---- Level reset (built ahead of the player's own update) ----
    // The spawn values a restart or the next level starts from: the box
    // back at its spawn place and size, standing still. The health, dying,
    // flight-meter and slope fields join this when the player's update
    // arrives; letters, locks and the camera settings carry over.
    void ResetForLevel();
    // ---- end of the level reset ----

    // The record the rest of the game reads and writes.
    Hitbox hitbox;
    float vx;
    float vy;
    unsigned char followModeX;
    unsigned char followModeY;
    float leadX;
    float leadY;
    float followAX;
    float followBX;
    float followAY;
    float followBY;

    // Control locks: while any named lock is held the player's controls read
    // as idle. Each name is held once, compared case-sensitively.
    bool IsControlLocked() const;
    // NULL and a name already held are ignored.
    void AddControlLock(const char* name);
    // Removes the first lock of that name; NULL is ignored.
    void RemoveControlLock(const char* name);

private:
    // Owning: each entry's data is a one-byte block.
    NamedList* controlLocks;
};
