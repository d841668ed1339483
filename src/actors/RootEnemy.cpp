#include "actors/RootEnemy.h"

#include "core/EngineRecord.h"
#include "core/Geometry.h"
#include "world/Camera.h"

namespace
{
const float kEnemyDepth = -0.52f;
const float kStompWindow = 5.0f;
const float kHarmlessBand = 5.0f;
const float kViewMargin = 100.0f;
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

bool RootEnemy::IsStompedBy(Hitbox player, float, float vy)
{
    return InStompWindow(player, vy, kStompWindow);
}

bool RootEnemy::TouchesPlayer(Hitbox player)
{
    return TouchesBelow(player, kHarmlessBand);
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
