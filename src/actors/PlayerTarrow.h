#pragma once

#include "core/ControlManager.h"
#include "core/Hitbox.h"
#include "world/RootEntity.h"

#include <cstdint>

class IPlayerEmulator;
class NamedList;
class Texture;
class VeskoAnimation;

// CameraFollowMode, per axis: how the camera target follows the player.
enum CameraFollowMode
{
    kFollowCentre = 0,    // the box centre; also every value above 3
    kFollowDeadZone = 1,  // the camera stays while the centre is inside [c + A, c + B]
    kFollowStepped = 2,   // a lead that grows one pixel a call in the direction of motion
    kFollowSmoothed = 3,  // a lead that eases towards B
};

// PlayerAnimationSlot: the index of the player's animation slots.
enum PlayerAnimationSlot
{
    kSlotStand = 0,
    kSlotSpare = 1,
    kSlotWalk = 2,
    kSlotAir = 3,
    kSlotFlap = 4,
    kSlotDying = 5,
    kSlotCarrying = 6,
    kPlayerAnimationSlots = 7,
};

// UnlockMask: bit n opens the level of level word n.
typedef uint16_t UnlockMask;

// One axis of the camera target: the box centre `target`, the speed `v`,
// the axis's lead (changed in place), its two parameters and the view centre.
float FollowAxis(unsigned char mode, float target, float v, float* lead, float a, float b, float centre);

// The one player entity, created by the EntityManager and kept as its
// persistent first entry "Player". Once a tick it reads its controls from a
// snapshot of the ControlManager's, blanks them while any control lock is
// held, lets one installed emulator hold controls down, then walks, jumps,
// flaps on its flight meter, shoots letters, stomps enemies and takes damage.
class PlayerTarrow : public RootEntity
{
public:
    static constexpr int kTypeCode = 10;
    static constexpr int kMaxHealth = 5;
    static constexpr int kMaxAmmo = 5;
    static const char* const kUnlockFile;

    PlayerTarrow();
    ~PlayerTarrow() override;

    // The anchor.
    void GetPosition(float* x, float* y, float* z) override;
    bool IsCollidable() override;
    void GetHitbox(Hitbox* out) override;
    // The anchor moves there and the box with it, keeping its size: no centring.
    void SetPositionAutoCenter(float x, float y, float z) override;
    void Update() override;
    void Render() override;

    Hitbox* GetHitboxPtr() { return &hitbox; }
    float GetCenterX() const { return (hitbox.left + hitbox.right) / 2.0f; }
    float GetCenterY() const { return (hitbox.top + hitbox.bottom) / 2.0f; }
    bool IsFalling() const { return vy >= 0.0f; }
    bool IsFacingLeft() const { return (drawFlags & 1) != 0; }

    // --- Health, letters and the HUD ---
    float GetFlightPower() const { return flightPower; }
    int GetHealth() const { return health; }
    int GetAmmo() const { return ammo; }
    // The HUD face: 1 at full health, 0 at 3 or 4 (or above 5), 2 at 2,
    // 3 at 1 or less.
    int GetHealthMood() const;
    // Kept within 0 to 5.
    void AddAmmo(int n);
    // Damage from outside (a damage zone): nothing while the hurt spell runs.
    void Hurt();
    // Start the dying sequence, falling off the screen or in place; nothing
    // while it runs.
    void Die();
    void DieNoFall();

    // --- Controls ---
    bool IsControlLocked() const;
    // Each name is held once; NULL is ignored.
    void AddControlLock(const char* name);
    void RemoveControlLock(const char* name);
    void RemoveLocksWithPrefix(const char* prefix);
    // The snapshot's record of that name; for any other name a zeroed dummy,
    // zeroed again on every such call.
    ControlRecord* GetControl(const char* name);
    // A direction held without its opposite, or "Jump", "Shoot" or "Dash" down.
    bool IsDirectionHeld(const char* name);
    // Installs the one emulator, or removes it with NULL.
    void SetEmulator(IPlayerEmulator* newEmulator);
    IPlayerEmulator* GetEmulator() const { return emulator; }
    void SetPassThroughWalls(bool on) { passThroughWalls = on; }

    // --- The tally screen and checkpoints ---
    void SetTallyFlag(bool on) { tallyFlag = on; }
    float GetTimerA() const { return timerA; }
    float GetTimerB() const { return timerB; }
    float GetCrumbetTime() const { return crumbetTime; }
    void OnCheckpoint(float) {}
    // A new 32-byte text the caller frees: "mmmm:ss:ffff", or without
    // minutes "     ss:ffff".
    static char* FormatTime(float seconds);

    // --- Levels ---
    // The spawn values of the box, speeds, health, death, meter and slope
    // switches; letters, locks, the emulator, the hurt spell, the animation
    // state, the camera follow and the unlocks carry over.
    void ResetForLevel();
    // Drops the box onto the ground below it, then brings the active camera
    // all the way to the player, so the first frame of a level finds it there.
    void PlaceOnGround();

    // --- Drawing and the camera (PlayerTarrowDraw.cpp) ---
    // Slots 0 to 6; other indices are ignored.
    void SetAnimationSlot(int index, VeskoAnimation* animation);
    VeskoAnimation* GetAnimationSlot(int index) const;
    // -1 for none; every call also advances the forced frame counter.
    void SetForcedAnimation(int slot);
    // The frame for the current state, or NULL.
    Texture* SelectAnimationFrame();
    // The point the camera centres on: the box centre, moved per axis by
    // that axis's follow mode.
    void ComputeCameraTarget(float* x, float* y);
    // A negative mode switches to its absolute value and keeps that axis's
    // lead; any other mode resets the lead.
    void SetCameraVars(int xMode, float xA, float xB, int yMode, float yA, float yB);

    // --- The unlock save file (PlayerTarrowUnlocks.cpp) ---
    // Sets bit n (0 to 15; other values set none) and writes kUnlockFile.
    void UnlockLevel(int n);
    bool IsLevelUnlocked(int n) const;
    // The two bytes replace the mask, bit 0 then forced; a missing file
    // keeps the mask silently, a file of another length with a message.
    void ReadUnlocks(const char* path);
    // The two bytes, written to a temporary file beside the path and renamed
    // over it; a failure keeps the old file and says why.
    void WriteUnlocks(const char* path);

    // Process-wide: trace the lock list on the error stream. Nothing turns
    // them on.
    static bool traceLockAdds;
    static bool traceLockRemovals;

    // The record the rest of the game reads and writes.
    bool passThroughWalls;
    Hitbox hitbox;
    float vx;
    float vy;
    int health;
    bool hurt;
    int hurtTimer;
    bool stomped;
    bool bouncing;
    bool dead;
    bool deathNoFall;
    int deathTimer;
    int ammo;
    bool lastStompBouncy;
    int stompCombo;
    int recoilTimer;
    int standCounter;
    int spareCounter;
    int walkCounter;
    int airCounter;
    int flapCounter;
    int dyingCounter;
    bool tallyFlag;
    float timerA;
    float timerB;
    float crumbetTime;
    int animationCheck;
    int drawFlags;
    int forcedFrameCounter;
    VeskoAnimation* animationSlots[kPlayerAnimationSlots];
    float drawOffsetX;
    float drawOffsetY;
    NamedList* controlSnapshot;
    NamedList* controlLocks;
    ControlRecord dummyControl;
    IPlayerEmulator* emulator;
    float flightPower;
    float airRegen;
    float groundRegen;
    bool blockedLeft;
    bool blockedUp;
    bool blockedRight;
    bool blockedDown;
    bool climbSlopes;
    bool descendSlopes;
    unsigned char followModeX;
    unsigned char followModeY;
    float leadX;
    float leadY;
    float followAX;
    float followBX;
    float followAY;
    float followBY;
    UnlockMask unlockMask;
    int forcedSlot;
    bool carryingPimbrella;
    int comboPoints;

    // The steps of an update, in the order Update runs them.
    void RefreshControls();
    void ClearControlStates();
    void UpdateContacts();
    void UpdateGround();
    void UpdateAir();
    void UpdateCommon();
    void CheckEnemyContacts();
    void UpdateDying();
    void SyncHitboxToPosition();

private:
    // Step 9 of the common update, shared with Hurt.
    void TakeDamage();
    // Every animation counter to -1 but the ones given (NULL for none).
    void ResetCountersBut(const int* keepA, const int* keepB = nullptr);
    void DrawContactBox();
    static void ForgetAnimation(const void* object, void* context);
};

// The player the EntityManager holds; NULL while there is no EntityManager.
PlayerTarrow* GetPlayer();
