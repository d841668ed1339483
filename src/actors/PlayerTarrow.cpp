#include "actors/PlayerTarrow.h"

#include "core/EngineRecord.h"
#include "core/NamedList.h"
#include "core/TextHelpers.h"
#include "core/Truncate.h"
#include "world/Camera.h"
#include "world/LineartLevel.h"
#include "world/MapManager.h"

#include <cmath>

namespace
{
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

// Scripts may pass any int; the magnitude of INT_MIN is still defined here.
unsigned char ModeMagnitude(int mode)
{
    unsigned magnitude = mode < 0 ? 0u - static_cast<unsigned>(mode) : static_cast<unsigned>(mode);
    return static_cast<unsigned char>(magnitude);
}
}

float FollowAxis(unsigned char mode, float target, float v, float* lead, float a, float b, float centre)
{
    switch (mode)
    {
    case kFollowDeadZone:
    {
        float lo = centre + a;
        float hi = centre + b;
        if (target < lo) return centre - fabsf(truncf(target - lo));
        if (target > hi) return centre + fabsf(truncf(target - hi));
        return centre;
    }
    case kFollowStepped:
        if (v < 0.0f) *lead -= 1.0f;
        if (v > 0.0f) *lead += 1.0f;
        break;
    case kFollowSmoothed:
        if (v < 0.0f)
        {
            float step = (-b - *lead) * 0.03f;
            *lead += step < -3.0f ? -3.0f : step;
        }
        if (v > 0.0f)
        {
            float step = (b - *lead) * 0.03f;
            *lead += step > 3.0f ? 3.0f : step;
        }
        break;
    default:
        return target;
    }
    if (*lead < -b) *lead = -b;
    if (*lead > b) *lead = b;
    return target + *lead;
}

PlayerTarrow::PlayerTarrow()
    : hitbox(), vx(0.0f), vy(0.0f), followModeX(kFollowStepped), followModeY(kFollowCentre), leadX(0.0f),
      leadY(0.0f), followAX(20.0f), followBX(20.0f), followAY(0.0f), followBY(0.0f),
      controlLocks(new NamedList(true))
{
    typeCode = kTypeCode;
    SetName("Player");
    hitbox.top = -22.0f;
    hitbox.right = 15.0f;
    hitbox.y = -22.0f;
}

PlayerTarrow::~PlayerTarrow()
{
    delete controlLocks;
}

// ---- Level reset (built ahead of the player's own update) ----
void PlayerTarrow::ResetForLevel()
{
    // The edges and the anchor's x and y; depth and sub-pixel remainders stay.
    hitbox.left = 0.0f;
    hitbox.top = -22.0f;
    hitbox.right = 15.0f;
    hitbox.bottom = 0.0f;
    hitbox.x = 0.0f;
    hitbox.y = -22.0f;
    vx = 0.0f;
    vy = 0.0f;
}
// ---- end of the level reset ----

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

void PlayerTarrow::SetPositionAutoCenter(float x, float y, float z)
{
    float width = hitbox.right - hitbox.left;
    float height = hitbox.bottom - hitbox.top;
    float depth = hitbox.zFar - hitbox.zNear;
    hitbox.x = x;
    hitbox.y = y;
    hitbox.z = z;
    hitbox.left = x;
    hitbox.right = x + width;
    hitbox.top = y;
    hitbox.bottom = y + height;
    hitbox.zNear = z;
    hitbox.zFar = z + depth;
}

void PlayerTarrow::ComputeCameraTarget(float* x, float* y)
{
    float targetX = (hitbox.left + hitbox.right) / 2.0f;
    float targetY = (hitbox.top + hitbox.bottom) / 2.0f;
    // Without a camera the dead zone is measured from the target itself.
    float cx = targetX, cy = targetY;
    if (Camera* camera = GetActiveCamera())
    {
        Hitbox view = camera->GetViewHitbox();
        cx = view.x;
        cy = view.y;
    }
    targetX = FollowAxis(followModeX, targetX, vx, &leadX, followAX, followBX, cx);
    targetY = FollowAxis(followModeY, targetY, vy, &leadY, followAY, followBY, cy);
    if (x) *x = targetX;
    if (y) *y = targetY;
}

void PlayerTarrow::SetCameraVars(int xMode, float xA, float xB, int yMode, float yA, float yB)
{
    followModeX = ModeMagnitude(xMode);
    if (xMode >= 0) leadX = 0.0f;
    followModeY = ModeMagnitude(yMode);
    if (yMode >= 0) leadY = 0.0f;
    followAX = xA;
    followBX = xB;
    followAY = yA;
    followBY = yB;
}

void PlayerTarrow::PlaceOnGround()
{
    DropToGround(&hitbox);
    // The contact flags and the animation counters follow here with the
    // player's own physics.
    if (Camera* camera = GetActiveCamera())
    {
        for (int i = 0; i < 1000; i++) camera->CenterOnPlayer();
    }
}

bool PlayerTarrow::IsControlLocked() const
{
    return controlLocks->GetCount() > 0;
}

void PlayerTarrow::AddControlLock(const char* name)
{
    if (!name || controlLocks->Find(name)) return;
    AppendByteValue(controlLocks, name, 0);
}

void PlayerTarrow::RemoveControlLock(const char* name)
{
    if (name) controlLocks->RemoveByName(name);
}
