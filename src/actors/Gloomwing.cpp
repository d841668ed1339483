/*
 * The castle boss's tick runs through stun first. Next comes the defeat sequence: falling, lying
 * downed for 120 ticks, then changing back for 145. Otherwise it blinks after a shot and either
 * patrols or swoops. Patrol glides it down and flaps it back up each time its top sinks to 45,
 * turning at the arena edges; after enough flaps inside the swoop edges it hands over to Swoop,
 * which dives to a bottom of 145, climbs back and returns to patrol. From the fall on, shots,
 * stomp effects and contact harm are all ignored.
 */
#include "actors/Gloomwing.h"

#include "actors/PlayerTarrow.h"
#include "audio/AudioManager.h"
#include "core/Geometry.h"
#include "graphics/Texture.h"
#include "world/MapManager.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{
const int kStunTicks = 52;
const int kImmunityLast = 179;
const int kHitLast = 45;
const int kDownedTicks = 120;
const int kFadeTick = 15;
const int kFadeTicks = 45;
const int kChangeBackTicks = 145;
const int kGift = 5;
const float kStompWindow = 10.0f;
const float kHarmlessBand = 10.0f;
const float kBeatenJump = -3.0f;
const float kFallGain = 0.3f;
const float kMaxSpeed = 5.0f;
// Flying: it flaps once it has sunk to this top, swoops only inside these
// edges, and its swoop turns and ends at these bottoms.
const float kFlapHeight = 45.0f;
const float kFlap = -2.0f;
const float kGlide = 0.05f;
const float kSwoopLeftFrom = 190.0f;
const float kSwoopRightTo = 290.0f;
const float kDiveBrake = 0.07f;
const float kClimbPull = 0.05f;
const float kClimbEase = 0.1f;
const float kLow = 125.0f;
const float kLower = 115.0f;
const float kDiveBottom = 145.0f;
const float kHigh = 65.0f;
const float kHigher = 85.0f;
const float kSwoopEnd = 45.0f;
const int kFlapFrames = 4;
const int kDownedFrames = 3;
const int kRevertFrames = 11;
}

Gloomwing::Gloomwing()
    : flapCounter(0), frames{}, vy(0.0f), stun(), movingLeft(true), hitTimer(0), patrolling(true),
      flapCount(rand() % 4), swooping(false), climbing(false), lettersLeft(kLetters), falling(false), downed(false),
      downedTimer(0), changingBack(false), changeBackTimer(0)
{
    box.right = 20.0f;
    box.bottom = 22.0f;
    drawOffsetX = -7.0f;
    drawOffsetY = -5.0f;
    int slot = 0;
    const struct
    {
        const char* name;
        int count;
    } kinds[] = {{"Flap", kFlapFrames}, {"Downed", kDownedFrames}, {"Revert", kRevertFrames}};
    // Slots fill in order: Flap 0 to 3, Downed 4 to 6, Revert 7 to 17. That is the numbering
    // GetFrameIndex relies on, and 4 + 3 + 11 fill all 18 slots.
    for (const auto& kind : kinds)
    {
        for (int i = 0; i < kind.count; i++)
        {
            std::string path = std::string("Root/Images/Characters/Gloomwing|") + kind.name + "/" + std::to_string(i);
            pictures.BorrowTexture(&frames[slot++], path.c_str());
        }
    }
    // Each Gloomwing made adds five ammo when a player exists.
    if (PlayerTarrow* player = GetPlayer()) player->AddAmmo(kGift);
}

bool Gloomwing::IsOutsideView()
{
    return false;
}

bool Gloomwing::IsStompedBy(Hitbox player, float, float py)
{
    // Lying or changing back it still bears the player, to no effect.
    return !falling && InStompWindow(player, py, kStompWindow);
}

bool Gloomwing::TouchesPlayer(Hitbox player)
{
    if (falling || downed || changingBack || hitTimer != 0 || stun.IsStunned()) return false;
    Hitbox lowered = box;
    // The top ten pixels are left out, so a player on its back is not harmed.
    lowered.top += kHarmlessBand;
    return HitboxesOverlap(player, lowered);
}

void Gloomwing::OnStomped()
{
    if (!stun.TakesStomps() || hitTimer != 0 || falling || downed || changingBack) return;
    stun.Stomp(kStunTicks);
}

void Gloomwing::OnShot()
{
    if (falling || downed || changingBack || hitTimer != 0) return;
    lettersLeft--;
    if (lettersLeft <= 0)
    {
        falling = true;
        vy = kBeatenJump;
        return;
    }
    hitTimer = 1;
}

void Gloomwing::Update()
{
    if (stun.StepStun()) return;
    stun.StepImmunity(kImmunityLast, true);

    if (falling)
    {
        vy += kFallGain;
        if (vy > kMaxSpeed) vy = kMaxSpeed;
        box.top += vy;
        box.bottom += vy;
        // The floor line is the arena's, whatever lies below.
        if (box.bottom >= static_cast<float>(kFloorBottom))
        {
            falling = false;
            downed = true;
            downedTimer = 0;
            box.top = static_cast<float>(kFloorTop);
            box.bottom = static_cast<float>(kFloorBottom);
        }
        return;
    }
    if (downed)
    {
        downedTimer++;
        if (downedTimer > kDownedTicks)
        {
            downed = false;
            changingBack = true;
            changeBackTimer = 0;
        }
        return;
    }
    if (changingBack)
    {
        changeBackTimer++;
        // The music fade starts on tick 15, and BeginLevelEnd is called on each tick from 146 on.
        if (changeBackTimer == kFadeTick)
            if (AudioManager* audio = GetAudioManager()) audio->FadeOutMusic(kFadeTicks);
        if (changeBackTimer > kChangeBackTicks)
            if (MapManager* map = GetMapManager()) map->BeginLevelEnd();
        return;
    }

    if (hitTimer != 0 && ++hitTimer > kHitLast) hitTimer = 0;
    flapCounter++;
    if (patrolling)
        Patrol();
    else if (swooping)
        Swoop();
}

void Gloomwing::MoveAcross()
{
    OffsetHitboxX(&box, movingLeft ? -1.0f : 1.0f);
}

void Gloomwing::Patrol()
{
    if (box.top >= kFlapHeight)
    {
        // Moving left, its left edge must be at 190 or more; moving right, its right edge must be
        // at 290 or less.
        bool placed = movingLeft ? box.left >= kSwoopLeftFrom : box.right <= kSwoopRightTo;
        if (flapCount > 2 && placed)
        {
            patrolling = false;
            swooping = true;
            climbing = false;
        }
        else
        {
            flapCount++;
            flapCounter = 0;
            // Each flap kicks vy to -2 and restarts flapCounter, replaying the flap pictures.
            vy = kFlap;
        }
    }
    // A swoop that just began still ends its first tick as a patrol tick.
    vy += kGlide;
    if (vy > kMaxSpeed) vy = kMaxSpeed;
    OffsetHitboxY(&box, vy);
    MoveAcross();
    if (movingLeft && box.left < static_cast<float>(kArenaLeft))
        movingLeft = false;
    else if (!movingLeft && box.right > static_cast<float>(kArenaRight))
        movingLeft = true;
}

void Gloomwing::Swoop()
{
    // Straight on sideways: the arena's edges wait for the swoop's end.
    MoveAcross();
    if (!climbing)
    {
        vy += kGlide;
        if (vy > kMaxSpeed) vy = kMaxSpeed;
        // The dive is braked once the bottom reaches 115 and again at 125, so past 125 the net
        // change is 0.05 - 0.14 = -0.09 a tick.
        if (box.bottom >= kLow) vy -= kDiveBrake;
        if (box.bottom >= kLower) vy -= kDiveBrake;
        OffsetHitboxY(&box, vy);
        if (box.bottom >= kDiveBottom) climbing = true;
        return;
    }
    // Climbing pulls harder while the bottom is low and eases once it is at 85 or less and again
    // at 65 or less, so it slows near 45, where the swoop ends with a fresh flap count of 0 to 3.
    vy -= kClimbPull;
    if (vy > kMaxSpeed) vy = kMaxSpeed;
    if (box.bottom >= kLow) vy -= kClimbPull;
    if (box.bottom >= kLower) vy -= kClimbPull;
    if (box.bottom <= kHigh) vy += kClimbEase;
    if (box.bottom <= kHigher) vy += kClimbEase;
    OffsetHitboxY(&box, vy);
    if (box.bottom <= kSwoopEnd)
    {
        patrolling = true;
        swooping = false;
        flapCount = rand() % 4;
    }
}

int Gloomwing::FlapFrame(int flapCounter)
{
    // For example, a counter of 23 gives n of 4 and picture 3; a counter of 40 or more gives 0.
    int n = flapCounter / 5;
    if (n >= 0 && n <= 3) return n;
    if (n >= 4 && n <= 7) return 7 - n;
    return 0;
}

int Gloomwing::GetFrameIndex() const
{
    // Each picture lasts five ticks and the last one holds; downedTimer 20 gives 4 + min(4, 2) =
    // 6.
    if (downed) return kFlapFrames + std::min(downedTimer / 5, kDownedFrames - 1);
    if (changingBack) return kFlapFrames + kDownedFrames + std::min(changeBackTimer / 5, kRevertFrames - 1);
    return FlapFrame(flapCounter);
}

void Gloomwing::Render()
{
    if (IsBlinkedOut(hitTimer)) return;
    DrawFrame(frames[GetFrameIndex()], movingLeft ? 1 : 0);
}
