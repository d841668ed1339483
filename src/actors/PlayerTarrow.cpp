#include "actors/PlayerTarrow.h"

#include "core/EngineRecord.h"
#include "world/Camera.h"

#include <cmath>

namespace
{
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
      leadY(0.0f), followAX(20.0f), followBX(20.0f), followAY(0.0f), followBY(0.0f)
{
    typeCode = kTypeCode;
    SetName("Player");
    hitbox.top = -22.0f;
    hitbox.right = 15.0f;
    hitbox.y = -22.0f;
}

PlayerTarrow::~PlayerTarrow()
{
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
