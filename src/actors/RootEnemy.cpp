#include "actors/RootEnemy.h"

#include "actors/PlayerTarrow.h"
#include "core/Geometry.h"
#include "core/Truncate.h"
#include "graphics/Texture.h"
#include "world/Camera.h"
#include "world/MapManager.h"

#include <GL/gl.h>

namespace
{
const float kEnemyDepth = -0.52f;
const float kStompWindow = 5.0f;
const float kHarmlessBand = 5.0f;
const float kViewMargin = 100.0f;
// A beaten enemy jumps up at this speed, gains this much a tick and falls
// at most this fast.
const float kDefeatJump = -3.0f;
const float kFallGain = 0.3f;
const float kMaxFall = 5.0f;
}

RootEnemy::RootEnemy() : defeated(false), health(1), drawOffsetX(0.0f), drawOffsetY(0.0f), box()
{
    depth = kEnemyDepth;
}

RootEnemy::~RootEnemy()
{
}

bool RootEnemy::IsEnemy()
{
    return true;
}

bool RootEnemy::IsBouncy()
{
    return true;
}

bool RootEnemy::IsOutsideView()
{
    // Without a camera there is no view to be outside of.
    Camera* camera = GetActiveCamera();
    if (!camera) return false;
    Hitbox view = camera->GetViewHitbox();
    view.left -= kViewMargin;
    view.top -= kViewMargin;
    view.right += kViewMargin;
    view.bottom += kViewMargin;
    return !HitboxesOverlap(view, box);
}

void RootEnemy::SetPosition(float x, float y)
{
    float width = box.right - box.left;
    float height = box.bottom - box.top;
    box.left = x;
    box.top = y;
    box.right = x + width;
    box.bottom = y + height;
    box.x = (box.left + box.right) / 2.0f;
    box.y = (box.top + box.bottom) / 2.0f;
}

bool RootEnemy::InStompWindow(Hitbox player, float vy, float window) const
{
    if (!HitboxesOverlap(player, box)) return false;
    float deepest = vy > window ? vy : window;
    return box.top <= player.bottom && player.bottom <= box.top + deepest;
}

bool RootEnemy::TouchesBelow(Hitbox player, float harmless) const
{
    if (health < 1) return false;
    Hitbox lowered = box;
    lowered.top += harmless;
    return HitboxesOverlap(player, lowered);
}

// A beaten small enemy falls through the player harmlessly; the bosses keep
// a beaten flag of their own and never set this one.
bool RootEnemy::IsStompedBy(Hitbox player, float, float vy)
{
    return !defeated && InStompWindow(player, vy, kStompWindow);
}

bool RootEnemy::TouchesPlayer(Hitbox player)
{
    return !defeated && TouchesBelow(player, kHarmlessBand);
}

void RootEnemy::OnStomped()
{
    SetDestruct(true);
}

void RootEnemy::OnShot()
{
    OnStomped();
}

bool RootEnemy::IsHitBy(Hitbox other) const
{
    return !defeated && HitboxesOverlap(other, box);
}

void RootEnemy::SnapToGround()
{
    MapManager* map = GetMapManager();
    if (!map) return;
    while (map->IsRowClear(TruncateToInt(box.bottom), TruncateToInt(box.left), TruncateToInt(box.right)))
    {
        // Far above the level a float no longer takes a single pixel: stop
        // there rather than loop for ever.
        if (box.bottom + 1.0f == box.bottom) break;
        OffsetHitboxY(&box, 1.0f);
    }
}

void RootEnemy::PostRender()
{
}

bool RootEnemy::DestructIfOutsideView()
{
    if (!IsOutsideView()) return false;
    SetDestruct(true);
    return true;
}

void RootEnemy::FallDefeated(float* fallSpeed)
{
    *fallSpeed += kFallGain;
    if (*fallSpeed > kMaxFall) *fallSpeed = kMaxFall;
    box.top += *fallSpeed;
    box.bottom += *fallSpeed;
}

void RootEnemy::Defeat(float* fallSpeed)
{
    if (defeated) return;
    defeated = true;
    *fallSpeed = kDefeatJump;
    // The player clears its points before it looks at the enemies and adds
    // them to its stomp combo afterwards.
    if (PlayerTarrow* player = GetPlayer()) player->comboPoints += 1;
}

void RootEnemy::DrawFrame(Texture* frame, int flags)
{
    glTranslatef(box.left, box.top, depth);
    if (frame) frame->DrawFlipped(static_cast<int>(drawOffsetX), static_cast<int>(drawOffsetY), flags);
    PostRender();
    glTranslatef(-box.left, -box.top, -depth);
}
