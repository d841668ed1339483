/*
 * Runs the lake boss as a state machine stepped once per Update, where state and stateTick choose
 * what happens and most timed states last 30 updates, because stateTick must pass kStateTicks.
 * Stomps go through BossStun, which freezes Update while the hydra is stunned. Letters count
 * lettersLeft down and start hitTimer, which makes the head blink and harmless until the hydra is
 * back under water. Breathe spawns short-lived damage zones beside the head on every breathing
 * update. HeadPose turns state and tick into the picture Render draws above a neck that reaches
 * down to the surface. Textures are borrowed, so a forgotten picture only leaves a null slot.
 */
#include "actors/Hydra.h"

#include "actors/DamageZone.h"
#include "actors/PlayerTarrow.h"
#include "audio/AudioManager.h"
#include "core/Geometry.h"
#include "core/Truncate.h"
#include "graphics/Texture.h"
#include "world/Camera.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdlib>

namespace
{
const int kStunTicks = 50;
const int kImmunityLast = 44;
const int kStateTicks = 29;
const float kStompWindow = 10.0f;
// The top 10 rows of the box do not hurt the player; see TouchesPlayer.
const float kHarmlessBand = 10.0f;
// The box counts as outside the view once its top is below y 240.
const float kOutOfPicture = 240.0f;
const float kHighest = 10.0f;
const float kRiseStep = 5.0f;
const float kDiveStep = 5.0f;
// The four surfacing x positions, chosen by SurfacingX.
const int kSurfaceXs[4] = {64, 196, 220, 352};
// The fire: its rows below the head's top, and its reach either way.
const float kFireTop = 10.0f;
const float kFireBottom = 31.0f;
const float kFireLeftReach = 48.0f;
const float kFireRightReach = 45.0f;
// Each breathing update spawns a new zone with this lifetime, so the fire stays up through the
// whole breath.
const int kFireLifetime = 2;
// The neck lies just behind the head, a piece every 12 rows down to the
// surface.
const float kNeckDepthStep = 0.01f;
const float kNeckX = 17.0f;
const float kNeckTop = 10.0f;
const float kNeckStep = 12.0f;
const char* const kPaths[7] = {
    "Root/Images/Hydra/All/Hydra0", "Root/Images/Hydra/All/Hydra1", "Root/Images/Hydra/All/Hydra2",
    "Root/Images/Hydra/All/Hydra3", "Root/Images/Hydra/All/Hydra4", "Root/Images/Hydra/All/Hydra5",
    "Root/Images/Hydra/All/Hydra6",
};
const char* const kNeckPath = "Root/Images/Hydra/All/HydraNeck";

void Play(const char* sound)
{
    if (AudioManager* audio = GetAudioManager()) audio->PlaySound(sound);
}
}

Hydra::Hydra()
    : stun(), hitTimer(0), state(kHydraUnderWater), stateTick(0), firesLeft(false), lettersLeft(kLetters),
      beaten(false), frames{}, neck(nullptr)
{
    box.right = 46.0f;
    box.bottom = 28.0f;
    drawOffsetX = -6.0f;
    drawOffsetY = -2.0f;
    // The slot addresses are registered with pictures, so a forgotten texture becomes null here;
    // Render checks each frame before drawing it.
    for (int i = 0; i < 7; i++) pictures.BorrowTexture(&frames[i], kPaths[i]);
    pictures.BorrowTexture(&neck, kNeckPath);
}

int Hydra::SurfacingX(int random)
{
    // For example, a random number of 7 gives 7 % 4 = 3, so the hydra surfaces at x 352.
    return kSurfaceXs[random % 4];
}

bool Hydra::IsOutsideView()
{
    return box.top > kOutOfPicture;
}

bool Hydra::IsStompedBy(Hitbox player, float, float vy)
{
    // Horizontal speed plays no part, and a beaten hydra cannot be stomped.
    return !beaten && InStompWindow(player, vy, kStompWindow);
}

bool Hydra::TouchesPlayer(Hitbox player)
{
    // No damage while beaten, while blinking after a letter, or while stunned.
    if (beaten || hitTimer != 0 || stun.IsStunned()) return false;
    // Its health is not asked.
    Hitbox lowered = box;
    // Lowering the top by 10 means a player touching only the head's top band is not hurt, which
    // lets stomps land.
    lowered.top += kHarmlessBand;
    return HitboxesOverlap(player, lowered);
}

void Hydra::OnStomped()
{
    // Stomps landing during a letter hit are ignored.
    if (!stun.TakesStomps() || hitTimer != 0) return;
    if (!stun.Stomp(kStunTicks)) return;
    // The third in a row sends it under at once.
    state = kHydraDiving;
    stateTick = 0;
}

void Hydra::OnShot()
{
    if (beaten || hitTimer != 0) return;
    // lettersLeft starts at 5, so the fifth letter brings it to 0 and beats the hydra; earlier
    // letters start the hit state.
    lettersLeft--;
    stateTick = 0;
    if (lettersLeft <= 0)
    {
        beaten = true;
        state = kHydraBeaten;
        return;
    }
    // Update keeps counting hitTimer up while it is nonzero; only the under-water state resets it
    // to 0.
    hitTimer = 1;
    state = kHydraHit;
}

void Hydra::MoveY(float dy)
{
    OffsetHitboxY(&box, dy);
}

void Hydra::Update()
{
    // While stunned the whole step is skipped, so state, tick and position stay frozen.
    if (stun.StepStun()) return;
    stun.StepImmunity(kImmunityLast, true);
    // Until it is back under water.
    if (hitTimer != 0) hitTimer++;
    Step();
}

void Hydra::Step()
{
    PlayerTarrow* player = GetPlayer();
    switch (state)
    {
    case kHydraUnderWater:
        stateTick++;
        // Clearing hitTimer here ends the blinking and makes contact hurt again.
        hitTimer = 0;
        if (stateTick > kStateTicks)
        {
            stateTick = 0;
            // The head's top is placed on the surface line at one of the four surfacing x
            // positions.
            SetPosition(static_cast<float>(SurfacingX(rand())), static_cast<float>(kSurface));
            state = kHydraSurfacing;
        }
        break;
    case kHydraSurfacing:
        stateTick++;
        if (stateTick > kStateTicks)
        {
            stateTick = 0;
            state = kHydraRising;
        }
        // Moves 1 pixel up on even ticks, including the update that resets stateTick to 0, which
        // gives 15 pixels over the 30 surfacing updates.
        if (stateTick % 2 == 0) MoveY(-1.0f);
        break;
    case kHydraRising:
        // Rises 5 pixels an update until its top is above y 10 or the player's truncated top is
        // lower than the head's top.
        if (box.top < kHighest || (player && static_cast<float>(TruncateToInt(player->GetHitboxPtr()->top)) > box.top))
            state = kHydraAiming;
        else
            MoveY(-kRiseStep);
        break;
    case kHydraAiming:
        // The direction is fixed on the first aiming update: fire goes left when the head's centre
        // is right of the player's truncated centre.
        if (stateTick == 0 && player)
            firesLeft = (box.left + box.right) / 2.0f > static_cast<float>(TruncateToInt(player->GetCenterX()));
        stateTick++;
        if (stateTick > kStateTicks)
        {
            stateTick = 0;
            state = kHydraBreathing;
        }
        break;
    case kHydraBreathing:
        // stateTick is 0 on the first breathing update, so the sound plays on the second.
        if (stateTick == 1) Play("EnemyFire");
        stateTick++;
        if (stateTick > kStateTicks)
        {
            stateTick = 0;
            state = kHydraRecovering;
        }
        // Breathe runs after the state check, so the update that switches to recovering still
        // spawns fire, for 30 zones per breath.
        Breathe();
        break;
    case kHydraRecovering:
        stateTick++;
        if (stateTick > kStateTicks)
        {
            stateTick = 0;
            state = kHydraDiving;
        }
        break;
    case kHydraDiving:
        // Sinks 5 pixels an update until its top reaches the surface.
        if (box.top >= static_cast<float>(kSurface))
            state = kHydraUnderWater;
        else
            MoveY(kDiveStep);
        break;
    case kHydraBeaten:
        // After the last letter, stateTick goes from 0 to 15 with no movement, plays the sound at
        // 15, and sinks 1 pixel an update from 16 to 29. It then sinks 2 pixels an update to the
        // surface and counts on to 60, after which it calls BeginLevelEnd on every update.
        if (stateTick < 15)
        {
            stateTick++;
        }
        else if (stateTick == 15)
        {
            Play("EnemyDefeated");
            stateTick++;
        }
        else if (stateTick < 30)
        {
            MoveY(1.0f);
            stateTick++;
        }
        else if (box.top < static_cast<float>(kSurface))
        {
            MoveY(2.0f);
        }
        else
        {
            stateTick++;
            if (stateTick > 59)
                if (MapManager* map = GetMapManager()) map->BeginLevelEnd();
        }
        break;
    case kHydraHit:
        stateTick++;
        if (stateTick > kStateTicks)
        {
            stateTick = 0;
            state = kHydraDiving;
        }
        break;
    default:
        break;
    }
}

void Hydra::Breathe()
{
    EntityManager* entities = GetEntityManager();
    if (!entities) return;
    DamageZone* zone = new DamageZone();
    zone->SetLifetime(kFireLifetime);
    if (firesLeft)
        zone->SetHitbox(box.left - kFireLeftReach, box.top + kFireTop, box.left, box.top + kFireBottom);
    else
        zone->SetHitbox(box.right, box.top + kFireTop, box.right + kFireRightReach, box.top + kFireBottom);
    entities->AddEntity("X", zone, DeleteRootObject);
}

HydraHeadPose Hydra::HeadPose(int state, int tick, bool firesLeft, bool stunned)
{
    // Stunned, hit and beaten all show frame 1, unmoved and unmirrored.
    if (stunned || state == kHydraHit || state == kHydraBeaten) return {1, 0, false};
    switch (state)
    {
    case kHydraAiming:
        // Aiming moves through frames 2, 3 and 4 over ticks 0–9, 10–19 and 20 on; recovering runs
        // the same frames in reverse.
        if (tick <= 9) return {2, 2, firesLeft};
        return {tick <= 19 ? 3 : 4, 7, firesLeft};
    case kHydraBreathing:
        // Alternates frames 5 and 6 every 5 ticks: tick 7 gives 7 / 5 = 1, which is odd, so frame
        // 6.
        return {5 + (tick / 5) % 2, firesLeft ? -45 : 7, firesLeft};
    case kHydraRecovering:
        if (tick <= 9) return {4, 7, firesLeft};
        if (tick <= 19) return {3, 7, firesLeft};
        return {2, 2, firesLeft};
    default:
        return {0, 0, false};
    }
}

void Hydra::Render()
{
    // It blinks from a letter hit until it is back under water.
    if (IsBlinkedOut(hitTimer)) return;
    if (neck)
    {
        float z = depth - kNeckDepthStep;
        glTranslatef(0.0f, 0.0f, z);
        int x = TruncateToInt(box.left + kNeckX);
        float y = box.top + kNeckTop;
        // Placed far above the view, only the pieces from just above its
        // top are drawn: the others are out of sight, and a float that far
        // out would no longer move by a step.
        if (Camera* camera = GetActiveCamera())
        {
            // For example, with the view's top at 100 and y at -1000, above is 88 + 1000 = 1088,
            // which is ceil 91 steps, or 1092 rows, so y becomes 92. That is the first piece
            // position at or below 88.
            double above = static_cast<double>(camera->GetViewHitbox().top - kNeckStep) - y;
            if (above > 0.0) y = static_cast<float>(y + std::ceil(above / kNeckStep) * kNeckStep);
        }
        // Pieces are drawn every 12 rows until y reaches the surface at 180.
        for (; y < static_cast<float>(kSurface); y += kNeckStep) neck->DrawAt(x, TruncateToInt(y));
        glTranslatef(0.0f, 0.0f, -z);
    }
    HydraHeadPose pose = HeadPose(state, stateTick, firesLeft, stun.IsStunned());
    glTranslatef(box.left, box.top, depth);
    if (Texture* frame = frames[pose.frame])
        frame->DrawFlipped(TruncateToInt(drawOffsetX + static_cast<float>(pose.offsetX)),
                           TruncateToInt(drawOffsetY), pose.mirrored ? 1 : 0);
    PostRender();
    // Undoes the head translation so later drawing starts from an unchanged matrix.
    glTranslatef(-box.left, -box.top, -depth);
}
