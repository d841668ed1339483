/*
 * Runs the player character. Each tick, Update refreshes a private copy of the controls, blanks it
 * while any named control lock is held, lets an installed emulator inject input, probes the
 * terrain on four sides and then takes the ground, air or dying path. The ground and air paths set
 * the velocity, the animation counters and a flight meter that pays for mid-air flaps.
 * UpdateCommon then moves the box through the terrain mover, fires letters, resolves stomps and
 * enemy touches, and starts damage. The StompLock and DamageLock names tie the recoil and hurt
 * timers to the controls, and the level helpers reset the state, drop the box onto the ground and
 * format times.
 */
#include "actors/PlayerTarrow.h"

#include "actors/CheckpointNPC.h"
#include "actors/MailBullet.h"
#include "actors/RootEnemy.h"
#include "audio/AudioManager.h"
#include "core/Geometry.h"
#include "core/NamedList.h"
#include "core/ProcessReset.h"
#include "core/Truncate.h"
#include "scripting/DataLibrary.h"
#include "world/Camera.h"
#include "world/EntityManager.h"
#include "world/IPlayerEmulator.h"
#include "world/LineartLevel.h"
#include "world/MapManager.h"
#include "world/TerrainMover.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

bool PlayerTarrow::traceLockAdds = false;
bool PlayerTarrow::traceLockRemovals = false;

namespace
{
const ProcessReset kReset("actors", "lock traces",
                          [] { PlayerTarrow::traceLockAdds = PlayerTarrow::traceLockRemovals = false; });
}

namespace
{
// The movement, in pixels and ticks.
const float kWalkSpeed = 1.5f;
// With kGravity added every tick, a jump rises for about 2.2 / 0.08 = 27.5 ticks and peaks about
// 2.2² / (2 × 0.08) ≈ 30 pixels up, unless a released jump cuts it short.
const float kJumpSpeed = -2.2f;
const float kGravity = 0.08f;
// With a full meter of 3 and a cost of 1, three flaps can be made back to back before the meter
// has to regrow.
const float kFlapCost = 1.0f;
const float kFlapFromFall = -2.0f;
const float kFlapStep = 1.0f;
const float kFlapTop = -3.0f;
const float kMeterMax = 3.0f;
const float kStompBounce = -2.0f;
const float kKnockBack = 1.5f;
const float kLetterSpeed = 3.0f;

// The stomp recoil, which no enemy class asks for: it damps the push for 25
// ticks behind its lock.
const int kRecoilTicks = 26;
const float kRecoilDamping = 0.99f;
const float kRecoilPush = 2.0f;
const float kRecoilRise = -1.5f;
const float kComboPitchStep = 0.15f;
// From the third stomp of an airtime on, each earns a letter.
const int kComboForLetter = 2;

// The hurt spell: the controls stay locked for the first 15 ticks, the
// player blinks and is immune until the 121st.
const int kDamageLockTicks = 15;
const int kHurtTicks = 120;

// The dying sequence.
const int kDeathMusicTick = 1;
const float kDeathRise = -3.0f;
const int kDeathFallTick = 38;
const float kDeathFallGravity = 0.15f;
const float kDeathFallMax = 3.0f;
const int kRestartTick = 180;

const int kCameraArrivalSteps = 1000;

const char* const kStompLock = "StompLock";
const char* const kDamageLock = "DamageLock";

// Above the level under open sky only entities can stop a fall; a start
// higher than this above the level's top drops from this height.
const float kHighestDropStart = -65536.0f;

// Moves the box down a pixel at a time while the row just below it is clear.
// The drop ends at the level's bottom edge at the latest (rows below it are
// solid for any box with a column), and where the float edge stops changing.
void DropToGround(Hitbox* box)
{
    MapManager* map = GetMapManager();
    if (!map || !map->IsLevelLoaded()) return;
    if (!std::isfinite(box->left) || !std::isfinite(box->right) || !std::isfinite(box->top) ||
        !std::isfinite(box->bottom))
        return;
    int levelWidth = 0, levelHeight = 0;
    map->GetLevel()->GetSizeInPixels(&levelWidth, &levelHeight);
    if (map->openSky && box->bottom < kHighestDropStart)
    {
        // Moved by its edges, not by the distance, which a float this far
        // out cannot add back exactly.
        float height = box->bottom - box->top, anchor = box->y - box->top;
        box->bottom = kHighestDropStart;
        box->top = kHighestDropStart - height;
        box->y = box->top + anchor;
    }
    while (!map->IsBottomRowBlocked(*box) && TruncateToInt(box->bottom) < levelHeight)
    {
        float next = box->bottom + 1.0f;
        if (next == box->bottom) break;
        box->top += 1.0f;
        box->y += 1.0f;
        box->bottom = next;
    }
}

// Without an audio manager the sound is silently skipped.
void PlaySound(const char* name)
{
    if (AudioManager* audio = GetAudioManager()) audio->PlaySound(name);
}

void PlayStomp(float scale)
{
    AudioManager* audio = GetAudioManager();
    if (!audio) return;
    // The scale is set before playing so this stomp takes its pitch; a later plain flap resets it
    // to 1.
    audio->SetSoundFrequencyScale("PelluStomp", scale);
    audio->PlaySound("PelluStomp");
}

float AddToMeter(float meter, float gain)
{
    meter += gain;
    // The meter never goes above kMeterMax. At groundRegen 5/36 per tick, an empty meter refills
    // in 22 ticks on the ground; at airRegen 1/60 it takes 180 ticks in the air.
    return meter > kMeterMax ? kMeterMax : meter;
}

// Every entity the EntityManager lists, in its order, in a list of its own
// that the caller deletes: what the entities do while it is walked cannot
// change it.
NamedList* SnapshotEntities()
{
    EntityManager* entities = GetEntityManager();
    return entities ? entities->GetEntitiesInTypeRange(INT_MIN, INT_MAX) : nullptr;
}
}

PlayerTarrow::PlayerTarrow()
    : passThroughWalls(false), hitbox(), vx(0.0f), vy(0.0f), health(kMaxHealth), hurt(false), hurtTimer(0),
      stomped(false), bouncing(false), dead(false), deathNoFall(false), deathTimer(0), ammo(0),
      lastStompBouncy(true), stompCombo(0), recoilTimer(0), standCounter(-1), spareCounter(-1), walkCounter(-1),
      airCounter(-1), flapCounter(-1), dyingCounter(-1), tallyFlag(false), timerA(90.0f), timerB(90.0f),
      crumbetTime(0.0f), animationCheck(0), drawFlags(0), forcedFrameCounter(0), animationSlots(),
      drawOffsetX(0.0f), drawOffsetY(0.0f), controlSnapshot(nullptr), controlLocks(new NamedList(true)),
      dummyControl(), emulator(nullptr), flightPower(kMeterMax), airRegen(1.0f / 60.0f), groundRegen(5.0f / 36.0f),
      blockedLeft(false), blockedUp(false), blockedRight(false), blockedDown(false), climbSlopes(true),
      descendSlopes(true), followModeX(kFollowStepped), followModeY(kFollowCentre), leadX(0.0f), leadY(0.0f),
      followAX(20.0f), followBX(20.0f), followAY(0.0f), followBY(0.0f), unlockMask(1), forcedSlot(-1),
      carryingPimbrella(false), comboPoints(0)
{
    // The box set here is 15 pixels wide, with its top and y at -22, the same box ResetForLevel
    // sets.
    typeCode = kTypeCode;
    SetName("Player");
    hitbox.top = -22.0f;
    hitbox.right = 15.0f;
    hitbox.y = -22.0f;
    AddForgetListener(ForgetAnimation, this);
}

PlayerTarrow::~PlayerTarrow()
{
    // Detaching here clears the emulator's installedOn, so it does not keep pointing at a
    // destroyed player.
    SetEmulator(nullptr);
    RemoveForgetListener(ForgetAnimation, this);
    delete controlSnapshot;
    delete controlLocks;
}

void PlayerTarrow::GetPosition(float* x, float* y, float* z)
{
    if (x) *x = hitbox.x;
    if (y) *y = hitbox.y;
    if (z) *z = hitbox.z;
}

bool PlayerTarrow::IsCollidable()
{
    return true;
}

void PlayerTarrow::GetHitbox(Hitbox* out)
{
    if (out) *out = hitbox;
}

// The given point becomes the top-left corner and the box keeps its width, height and depth.
void PlayerTarrow::SetPositionAutoCenter(float x, float y, float z)
{
    // A place that is no finite number is ignored: the box's size is taken
    // from its edges, and an infinite edge would leave it of no size (NaN)
    // for good, and its contacts scanning billions of pixels.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
    float width = hitbox.right - hitbox.left;
    float height = hitbox.bottom - hitbox.top;
    float depthSpan = hitbox.zFar - hitbox.zNear;
    hitbox.x = x;
    hitbox.y = y;
    hitbox.z = z;
    hitbox.left = x;
    hitbox.right = x + width;
    hitbox.top = y;
    hitbox.bottom = y + height;
    hitbox.zNear = z;
    hitbox.zFar = z + depthSpan;
}

int PlayerTarrow::GetHealthMood() const
{
    // Health 5 gives 1, 3 or 4 gives 0, 2 gives 2, and anything lower gives 3.
    if (health == 5) return 1;
    if (health >= 3) return 0;
    if (health == 2) return 2;
    return 3;
}

void PlayerTarrow::AddAmmo(int n)
{
    // Summed in long long so a large n cannot overflow int. Any sum of kMaxAmmo or more clamps to
    // kMaxAmmo and any sum at or below zero gives 0; for example, ammo 3 with n = -5 leaves 0.
    long long sum = static_cast<long long>(ammo) + n;
    if (sum > kMaxAmmo - 1) ammo = kMaxAmmo;
    else if (sum <= 0) ammo = 0;
    else ammo = static_cast<int>(sum);
}

// --- Controls ---

bool PlayerTarrow::IsControlLocked() const
{
    return controlLocks->GetCount() > 0;
}

void PlayerTarrow::AddControlLock(const char* name)
{
    // A null name is ignored, and the same name is never listed twice, so one RemoveControlLock
    // always clears it.
    if (!name || controlLocks->IndexOfName(name) >= 0) return;
    // The list refuses entries without data.
    char* block = static_cast<char*>(malloc(1));
    *block = 1;
    controlLocks->PushBack(name, block, nullptr);
    if (traceLockAdds)
    {
        int count = controlLocks->GetCount();
        // The message is indented by as many spaces as there are locks, so nesting shows in the
        // trace.
        fprintf(stderr, "%*sLock %s added, %i locks on list\n", count, "", name, count);
    }
}

void PlayerTarrow::RemoveControlLock(const char* name)
{
    if (!name || controlLocks->IndexOfName(name) < 0) return;
    controlLocks->RemoveByName(name);
    if (traceLockRemovals)
    {
        int count = controlLocks->GetCount();
        fprintf(stderr, "%*sLock %s removed, %i locks on list\n", count, "", name, count);
    }
}

void PlayerTarrow::RemoveLocksWithPrefix(const char* prefix)
{
    if (!prefix) return;
    size_t length = strlen(prefix);
    // Names are collected first and copied into strings: removing entries while walking by index
    // would shift the ones still to be checked, and a removed entry's name may no longer be valid.
    // An empty prefix matches every lock.
    std::vector<std::string> doomed;
    for (int i = 0; i < controlLocks->GetCount(); i++)
    {
        const char* name = controlLocks->GetNameAt(i);
        if (strncmp(name, prefix, length) == 0) doomed.push_back(name);
    }
    for (const std::string& name : doomed) RemoveControlLock(name.c_str());
}

ControlRecord* PlayerTarrow::GetControl(const char* name)
{
    ControlRecord* record =
        controlSnapshot && name ? static_cast<ControlRecord*>(controlSnapshot->Find(name)) : nullptr;
    if (record) return record;
    // The fallback is reset on every miss, so a caller that wrote into it earlier cannot make a
    // missing control look held. The pointer stays valid only until the next miss.
    dummyControl = ControlRecord();
    return &dummyControl;
}

bool PlayerTarrow::IsDirectionHeld(const char* name)
{
    if (!name) return false;
    static const char* const kOpposites[][2] = {{"Up", "Down"}, {"Down", "Up"}, {"Left", "Right"}, {"Right", "Left"}};
    for (const auto& pair : kOpposites)
    {
        if (strcmp(name, pair[0]) != 0) continue;
        bool held = GetControl(pair[0])->down;
        // A direction counts only when its opposite is not held too, so Left with Right gives
        // false for both.
        return held && !GetControl(pair[1])->down;
    }
    // Jump, Shoot and Dash report their own state, and any other name is never held.
    if (strcmp(name, "Jump") == 0 || strcmp(name, "Shoot") == 0 || strcmp(name, "Dash") == 0)
        return GetControl(name)->down;
    return false;
}

void PlayerTarrow::SetEmulator(IPlayerEmulator* newEmulator)
{
    if (emulator == newEmulator) return;
    if (emulator) emulator->installedOn = nullptr;
    // One emulator holds one player at a time.
    if (newEmulator && newEmulator->installedOn) newEmulator->installedOn->SetEmulator(nullptr);
    emulator = newEmulator;
    if (emulator) emulator->installedOn = this;
}

void PlayerTarrow::RefreshControls()
{
    ControlManager* manager = GetControlManager();
    if (!manager) return;
    NamedList* controls = manager->GetControls();
    // When there is no copy yet, or the number of controls has changed, the whole list is cloned
    // again and that clone is this tick's state.
    if (!controlSnapshot || controlSnapshot->GetCount() != controls->GetCount())
    {
        delete controlSnapshot;
        controlSnapshot = manager->CloneControls();
        return;
    }
    // Record by record at the same position; both lists end together.
    void* to = controlSnapshot->Begin();
    for (void* from = controls->Begin(); from && to; from = controls->Next(), to = controlSnapshot->Next())
        *static_cast<ControlRecord*>(to) = *static_cast<ControlRecord*>(from);
}

void PlayerTarrow::ClearControlStates()
{
    if (!controlSnapshot) return;
    for (void* data = controlSnapshot->Begin(); data; data = controlSnapshot->Next())
    {
        ControlRecord* record = static_cast<ControlRecord*>(data);
        record->pressed = record->released = record->down = false;
    }
}

// --- The update ---

void PlayerTarrow::ResetCountersBut(const int* keepA, const int* keepB)
{
    // A value of -1 marks a counter as idle; a counter that is kept goes on counting, and a
    // restarted one reaches 0 on its first increment.
    int* counters[] = {&standCounter, &spareCounter, &walkCounter, &airCounter, &flapCounter, &dyingCounter};
    for (int* counter : counters)
        if (counter != keepA && counter != keepB) *counter = -1;
}

void PlayerTarrow::Update()
{
    if (recoilTimer > 0)
    {
        // The recoil started by a non-bouncy stomp sets the timer to 1. Each later tick it counts
        // up and damps vx while below kRecoilTicks, and at kRecoilTicks it stops and frees the
        // stomp lock.
        recoilTimer++;
        if (recoilTimer < kRecoilTicks)
        {
            vx *= kRecoilDamping;
        }
        else
        {
            recoilTimer = 0;
            RemoveControlLock(kStompLock);
        }
    }
    RefreshControls();
    // While locked, every control reads as released and not pressed, so the ground and air code
    // sees no input.
    if (IsControlLocked()) ClearControlStates();
    // After the blanking, so what it holds down works under any lock.
    if (emulator) emulator->EmulateInput();
    UpdateContacts();
    // Bit 2 is cleared every tick and set again only by the falling part of the dying sequence.
    drawFlags &= ~2;
    if (dead)
    {
        // While dead, the ground, air and common steps are all skipped, so no movement, shooting
        // or enemy check happens.
        UpdateDying();
        return;
    }
    if (blockedDown) UpdateGround();
    else UpdateAir();
    UpdateCommon();
}

void PlayerTarrow::UpdateContacts()
{
    MapManager* map = GetMapManager();
    if (!map)
    {
        // Without a world everything is solid.
        blockedLeft = blockedUp = blockedRight = blockedDown = true;
        return;
    }
    int left = TruncateToInt(hitbox.left), top = TruncateToInt(hitbox.top);
    int right = TruncateToInt(hitbox.right), bottom = TruncateToInt(hitbox.bottom);
    // Left and up test the column or row one pixel outside the box, while right and down test the
    // truncated right and bottom edges themselves.
    blockedLeft = !map->IsColumnClear(TruncateToInt(hitbox.left - 1.0f), top, bottom);
    blockedRight = !map->IsColumnClear(right, top, bottom);
    blockedUp = !map->IsRowClear(TruncateToInt(hitbox.top - 1.0f), left, right);
    blockedDown = !map->IsRowClear(bottom, left, right);
}

void PlayerTarrow::UpdateGround()
{
    // Rising, as in the tick after a jump or a bounce.
    if (vy < 0.0f)
    {
        UpdateAir();
        return;
    }
    bouncing = false;
    stompCombo = 0;
    bool leftDown = GetControl("Left")->down;
    bool rightDown = GetControl("Right")->down;
    bool jumpPressed = GetControl("Jump")->pressed;
    vy = 0.0f;
    // Zeroing vy and the vertical fraction keeps the player pinned to the ground instead of
    // drifting by leftover sub-pixel amounts.
    hitbox.fracY = 0.0f;

    // "Jump" next to a friendly character talks instead of jumping.
    if (jumpPressed && GetEntityManager())
    {
        NamedList* npcs = GetEntityManager()->GetEntitiesOfType(CheckpointNPC::kTypeCode);
        CheckpointNPC* partner = nullptr;
        for (void* data = npcs->Begin(); data; data = npcs->Next())
        {
            CheckpointNPC* npc = dynamic_cast<CheckpointNPC*>(static_cast<RootEntity*>(data));
            if (npc && HitboxesOverlap(hitbox, npc->GetHitbox()))
            {
                // The iteration is ended before the break because the loop is left before the list
                // runs out.
                npcs->EndIteration();
                partner = npc;
                break;
            }
        }
        delete npcs;
        if (partner)
        {
            partner->StartDialogue();
            return;
        }
    }

    if (leftDown && !rightDown)
    {
        walkCounter++;
        ResetCountersBut(&walkCounter);
        // Bit 1 is set while moving left and cleared while moving right; standing still keeps the
        // last facing.
        drawFlags |= 1;
        vx = -kWalkSpeed;
    }
    else if (rightDown && !leftDown)
    {
        walkCounter++;
        ResetCountersBut(&walkCounter);
        drawFlags &= ~1;
        vx = kWalkSpeed;
    }
    else
    {
        standCounter++;
        ResetCountersBut(&standCounter);
        vx = 0.0f;
        hitbox.fracX = 0.0f;
    }

    if (jumpPressed)
    {
        // The jump takes effect through the next tick: vy < 0 then sends UpdateGround to UpdateAir
        // even though the ground is still under the box.
        vy = kJumpSpeed;
        ResetCountersBut(nullptr);
        airCounter = 0;
        PlaySound("PelluJump");
    }
    flightPower = AddToMeter(flightPower, groundRegen);
    // On the ground the mover may climb slopes but not descend them, and in the air it is the
    // other way round.
    climbSlopes = true;
    descendSlopes = false;
}

void PlayerTarrow::UpdateAir()
{
    bool leftDown = GetControl("Left")->down;
    bool rightDown = GetControl("Right")->down;
    ControlRecord* jump = GetControl("Jump");
    if (leftDown && !rightDown)
    {
        drawFlags |= 1;
        vx = -kWalkSpeed;
    }
    else if (rightDown && !leftDown)
    {
        drawFlags &= ~1;
        vx = kWalkSpeed;
    }
    else if (!IsControlLocked())
    {
        // Under a lock the horizontal speed, a knock-back say, carries on.
        vx = 0.0f;
        hitbox.fracX = 0.0f;
    }

    if (blockedUp && vy < 0.0f) vy = 0.0f;
    // A released jump is cut short, a bounce is not.
    if (vy < 0.0f && jump->released && !bouncing) vy = 0.0f;
    if (bouncing && vy >= 0.0f) bouncing = false;

    if (jump->pressed && flightPower >= kFlapCost)
    {
        flightPower -= kFlapCost;
        // A falling player gets a fixed upward vy of -2. A rising one gains 1 more upward speed,
        // capped at -3: -2.2 becomes -3.2 and then -3, and 0 becomes -1. At -3 or faster the meter
        // is spent with no change in speed.
        if (vy > 0.0f)
        {
            vy = kFlapFromFall;
        }
        else if (vy > kFlapTop)
        {
            vy -= kFlapStep;
            if (vy < kFlapTop) vy = kFlapTop;
        }
        ResetCountersBut(nullptr);
        flapCounter = 0;
        PlayStomp(1.0f);
    }

    if (flapCounter != -1)
    {
        flapCounter++;
        // After a flap the flap counter runs on, and once falling the air counter also runs beside
        // it.
        if (vy > 0.0f)
        {
            ResetCountersBut(&flapCounter, &airCounter);
            airCounter++;
        }
    }
    else
    {
        ResetCountersBut(&airCounter);
        airCounter++;
    }

    flightPower = AddToMeter(flightPower, airRegen);
    climbSlopes = false;
    descendSlopes = true;
    // Gravity comes last, so the vy set above is the one the next move uses, less 0.08.
    vy += kGravity;
}

void PlayerTarrow::SyncHitboxToPosition()
{
    float width = hitbox.right - hitbox.left;
    float height = hitbox.bottom - hitbox.top;
    float depthSpan = hitbox.zFar - hitbox.zNear;
    hitbox.left = hitbox.x;
    hitbox.right = hitbox.x + width;
    hitbox.top = hitbox.y;
    hitbox.bottom = hitbox.y + height;
    hitbox.zNear = hitbox.z;
    hitbox.zFar = hitbox.z + depthSpan;
}

void PlayerTarrow::UpdateCommon()
{
    if (hurt)
    {
        hurtTimer++;
        // The controls come back at tick 15, while hurt stays set, and so blocks new damage, until
        // the timer passes 120.
        if (hurtTimer == kDamageLockTicks) RemoveControlLock(kDamageLock);
        if (hurtTimer > kHurtTicks) hurt = false;
    }

    // The mover reads these shared flags, so they are set just before MoveHitbox. passThroughWalls
    // is reset after the shot so no other mover inherits it.
    gMovementFlags.climbSlopes = climbSlopes;
    gMovementFlags.descendSlopes = descendSlopes;
    gMovementFlags.allowLedgeWalkOff = true;
    gMovementFlags.passThroughWalls = passThroughWalls;
    MoveHitbox(static_cast<double>(vx), static_cast<double>(vy), 0.0, &hitbox);
    // The box edges are rebuilt from the moved x, y and z, keeping their size.
    SyncHitboxToPosition();

    if (GetControl("Shoot")->pressed && ammo > 0)
    {
        ammo--;
        PlaySound("PelluShoot");
        if (EntityManager* entities = GetEntityManager())
        {
            MailBullet* letter = new MailBullet();
            if (IsFacingLeft())
            {
                // A letter facing left starts 12 pixels before the left edge; facing right, it
                // starts at left + 15, which is the right edge of the 15-pixel box. Both start 10
                // pixels below the top.
                letter->SetPosition(hitbox.left - 12.0f, hitbox.top + 10.0f);
                letter->SetVelocity(-kLetterSpeed, 0.0f);
            }
            else
            {
                letter->SetPosition(hitbox.left + 15.0f, hitbox.top + 10.0f);
                letter->SetVelocity(kLetterSpeed, 0.0f);
            }
            entities->AddEntity("X", letter, DeleteRootObject);
        }
    }
    gMovementFlags.passThroughWalls = false;

    stomped = false;
    comboPoints = 0;
    // TakeDamage runs only when this tick's contact check turns hurt on, so touching an enemy
    // while already hurt costs no health.
    bool wasHurt = hurt;
    CheckEnemyContacts();

    if (stomped)
    {
        vy = kStompBounce;
        bouncing = true;
        float scale = 1.0f;
        if (lastStompBouncy)
        {
            // Each stomp in a chain is played higher: with stompCombo 2 the scale is 1 + 0.15 × 2
            // = 1.3.
            scale = 1.0f + kComboPitchStep * static_cast<float>(stompCombo);
            stompCombo += comboPoints;
        }
        else
        {
            recoilTimer = 1;
            AddControlLock(kStompLock);
            // The push goes away from the facing, so a player facing left is pushed right by 2.
            vx = IsFacingLeft() ? kRecoilPush : -kRecoilPush;
            vy = kRecoilRise;
        }
        // Combo above 2 is turned into letters: a combo of 4 drops to 2 and gives 2 ammo, with
        // none added at kMaxAmmo.
        while (stompCombo > kComboForLetter)
        {
            stompCombo--;
            if (ammo < kMaxAmmo) ammo++;
        }
        PlayStomp(scale);
    }

    if (hurt && !wasHurt) TakeDamage();
}

void PlayerTarrow::CheckEnemyContacts()
{
    // While rising from a bounce the player neither stomps nor gets hurt.
    if (bouncing) return;
    NamedList* all = SnapshotEntities();
    if (!all) return;
    for (void* data = all->Begin(); data; data = all->Next())
    {
        RootEntity* entity = static_cast<RootEntity*>(data);
        RootEnemy* enemy = entity->IsEnemy() ? dynamic_cast<RootEnemy*>(entity) : nullptr;
        if (!enemy) continue;
        if (enemy->IsStompedBy(hitbox, vx, vy))
        {
            stomped = true;
            // The box is lifted so its bottom rests on the enemy's top. Several enemies can be
            // stomped in one tick, and the last one decides lastStompBouncy.
            OffsetHitboxY(&hitbox, enemy->GetTop() - hitbox.bottom);
            enemy->OnStomped();
            lastStompBouncy = enemy->IsBouncy();
        }
        else if (enemy->TouchesPlayer(hitbox))
        {
            hurt = true;
            all->EndIteration();
            break;
        }
    }
    delete all;
}

void PlayerTarrow::TakeDamage()
{
    hurtTimer = 0;
    health--;
    if (health <= 0)
    {
        // Running out of health skips the hurt spell and knock-back and goes straight to the dying
        // sequence.
        hurt = false;
        Die();
        return;
    }
    PlaySound("PelluHurt");
    // The knock-back throws the player away from the facing and up by 1.5, and the damage lock
    // keeps the controls from overriding it.
    vx = IsFacingLeft() ? kKnockBack : -kKnockBack;
    vy = -kKnockBack;
    AddControlLock(kDamageLock);
}

void PlayerTarrow::Hurt()
{
    // While the hurt spell runs, calling this again does nothing.
    if (hurt) return;
    hurt = true;
    TakeDamage();
}

void PlayerTarrow::Die()
{
    if (dead) return;
    dead = true;
    deathNoFall = false;
    deathTimer = 0;
}

void PlayerTarrow::DieNoFall()
{
    if (dead) return;
    dead = true;
    deathNoFall = true;
    deathTimer = 0;
}

void PlayerTarrow::UpdateDying()
{
    dyingCounter++;
    ResetCountersBut(&dyingCounter);
    // The timer starts at 0, so the music and the -3 rise come on the second dying tick. The rise
    // is applied only from tick 38, after which vy grows by 0.15 each tick, up for 20 ticks and
    // then down, capped at 3 pixels a tick.
    if (deathTimer == kDeathMusicTick)
    {
        if (AudioManager* audio = GetAudioManager())
        {
            audio->StopMusic();
            audio->PlayMusic("DyingMusic");
        }
        vy = kDeathRise;
    }
    deathTimer++;
    // DieNoFall's version never moves the box and never sets draw bit 2.
    if (!deathNoFall && deathTimer >= kDeathFallTick)
    {
        vy += kDeathFallGravity;
        if (vy > kDeathFallMax) vy = kDeathFallMax;
        OffsetHitboxY(&hitbox, vy);
        drawFlags |= 2;
    }
    if (deathTimer >= kRestartTick)
    {
        // From tick 180 on the restart request is set again every tick until the map acts on it.
        if (MapManager* map = GetMapManager()) map->restartRequested = true;
    }
}

// --- Levels ---

void PlayerTarrow::ResetForLevel()
{
    passThroughWalls = false;
    drawFlags = 0;
    // The box goes back to 15 by 22 with its bottom at 0; ammo, the hurt state and the control
    // locks are left as they are.
    hitbox.left = 0.0f;
    hitbox.top = -22.0f;
    hitbox.right = 15.0f;
    hitbox.bottom = 0.0f;
    hitbox.x = 0.0f;
    hitbox.y = -22.0f;
    vx = 0.0f;
    vy = 0.0f;
    health = kMaxHealth;
    dead = false;
    deathNoFall = false;
    deathTimer = 0;
    flightPower = kMeterMax;
    airRegen = 1.0f / 60.0f;
    groundRegen = 5.0f / 36.0f;
    climbSlopes = true;
    descendSlopes = true;
}

void PlayerTarrow::PlaceOnGround()
{
    DropToGround(&hitbox);
    // The contacts are taken again after the drop so the first tick sees the ground under the box.
    UpdateContacts();
    ResetCountersBut(&standCounter);
    if (Camera* camera = GetActiveCamera())
    {
        // The camera is centred kCameraArrivalSteps times in a row rather than once, so all of its
        // steps toward the player happen before play goes on.
        for (int i = 0; i < kCameraArrivalSteps; i++) camera->CenterOnPlayer();
    }
}

char* PlayerTarrow::FormatTime(float seconds)
{
    // The caller owns the returned buffer and frees it.
    char* text = static_cast<char*>(calloc(32, 1));
    int minutes = TruncateToInt(seconds / 60.0f);
    int whole = TruncateToInt(seconds - static_cast<float>(minutes) * 60.0f);
    int fraction =
        TruncateToInt((seconds - static_cast<float>(whole) - static_cast<float>(minutes) * 60.0f) * 10000.0f);
    // For example, 75.5 seconds gives minutes 1, whole 15 and fraction (75.5 − 15 − 60) × 10000 =
    // 5000, printed as "   1:15:5000". Under a minute, five spaces take the minutes' place, so
    // both forms are the same width.
    if (minutes > 0) snprintf(text, 32, "%4i:%02i:%04i", minutes, whole, fraction);
    else snprintf(text, 32, "     %02i:%04i", whole, fraction);
    return text;
}

PlayerTarrow* GetPlayer()
{
    EntityManager* entities = GetEntityManager();
    return entities ? entities->GetPlayer() : nullptr;
}
