// The player's drawing, its choice of animation frame and where it asks the
// camera to look.
#include "actors/PlayerTarrow.h"

#include "core/DebugPrint.h"
#include "core/OptionsManager.h"
#include "graphics/Projection.h"
#include "graphics/Texture.h"
#include "graphics/VeskoAnimation.h"
#include "world/Camera.h"

#include <GL/gl.h>
#include <cmath>

namespace
{
// These are the values of animationCheck. It stays pending until SelectAnimationFrame first runs,
// and after failed or passed the slot scan is not repeated.
const int kCheckPending = 0;
const int kCheckFailed = 1;
const int kCheckPassed = 2;

// This is the Z of the model translation in Render and is undone by PopModelView.
const float kPlayerDepth = -0.5f;
// The pictures are wider and taller than the box; the air and flap pictures
// facing right sit 3 pixels further left.
const float kImageOffsetX = -12.0f;
const float kImageOffsetY = -5.0f;
const float kAirOffsetX = -3.0f;
// Render shows forced frame (forcedFrameCounter / 8) % frame count, so each frame lasts eight
// calls of SetForcedAnimation. For example, counter 19 on a two-frame animation gives 19 / 8 = 2,
// and 2 % 2 = 0, so frame 0.
const int kForcedTicksPerFrame = 8;

// Scripts may pass any int; the magnitude of INT_MIN is still defined here.
unsigned char ModeMagnitude(int mode)
{
    // The value is negated in unsigned arithmetic, so -2 gives 2, and the result is then cut to
    // its low byte.
    unsigned magnitude = mode < 0 ? 0u - static_cast<unsigned>(mode) : static_cast<unsigned>(mode);
    return static_cast<unsigned char>(magnitude);
}

Texture* FrameOf(VeskoAnimation* animation, int index)
{
    // An empty slot yields no frame instead of a call through a null animation.
    return animation ? animation->GetFrame(index) : nullptr;
}

Texture* FrameAtTick(VeskoAnimation* animation, int tick)
{
    return animation ? animation->GetFrameAtTick(tick) : nullptr;
}

void SetLineColour(bool blocked)
{
    // Green marks a side whose blocked flag is set, red a free side.
    if (blocked) glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    else glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
}

void Line(float x1, float y1, float x2, float y2)
{
    glBegin(GL_LINES);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glEnd();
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
        // Outside the zone the result moves by the whole-pixel overshoot. With centre 100, A -20
        // and B 20 the zone is 80 to 120, and a target of 130 gives 100 + 10 = 110. Inside the
        // zone the result is the centre.
        if (target < lo) return centre - fabsf(truncf(target - lo));
        if (target > hi) return centre + fabsf(truncf(target - hi));
        return centre;
    }
    case kFollowStepped:
        // While v is zero the lead keeps its value and is only clamped below.
        if (v < 0.0f) *lead -= 1.0f;
        if (v > 0.0f) *lead += 1.0f;
        break;
    case kFollowSmoothed:
        if (v < 0.0f)
        {
            // The lead moves 3% of the gap to -B on each call, but never more than 3 pixels. With
            // B 64 and lead 0 the step is -1.92, and with B 200 it is capped at -3.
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
        // Centre mode, and any mode above 3, returns the box centre and leaves the lead untouched.
        return target;
    }
    // Both lead modes keep the lead within [-B, B] before adding it to the target.
    if (*lead < -b) *lead = -b;
    if (*lead > b) *lead = b;
    return target + *lead;
}

void PlayerTarrow::SetAnimationSlot(int index, VeskoAnimation* animation)
{
    if (index < 0 || index >= kPlayerAnimationSlots) return;
    animationSlots[index] = animation;
    DebugPrint("Registered %p to slot %i\n", static_cast<void*>(animation), index);
}

VeskoAnimation* PlayerTarrow::GetAnimationSlot(int index) const
{
    if (index < 0 || index >= kPlayerAnimationSlots) return nullptr;
    return animationSlots[index];
}

// This callback takes the player as its context and empties every slot that still points at the
// given object.
void PlayerTarrow::ForgetAnimation(const void* object, void* context)
{
    PlayerTarrow* player = static_cast<PlayerTarrow*>(context);
    for (VeskoAnimation*& slot : player->animationSlots)
        if (slot == object) slot = nullptr;
}

void PlayerTarrow::SetForcedAnimation(int slot)
{
    forcedSlot = slot;
    // The counter grows on every call, even when the slot is the same, and Render takes its frame
    // number from it.
    forcedFrameCounter++;
}

Texture* PlayerTarrow::SelectAnimationFrame()
{
    // The seven slots are checked once. One empty slot makes this and every later call return
    // NULL, while a pass skips the scan from then on.
    if (animationCheck == kCheckPending)
    {
        for (int i = 0; i < kPlayerAnimationSlots; i++)
        {
            if (!animationSlots[i])
            {
                DebugForcePrint("Player: Error resolving animation %i!\n", i);
                animationCheck = kCheckFailed;
                return nullptr;
            }
        }
        animationCheck = kCheckPassed;
    }
    if (animationCheck == kCheckFailed) return nullptr;

    // The counters are tested in a fixed order and the first one not at -1 decides the frame.
    if (standCounter != -1)
    {
        return carryingPimbrella ? FrameAtTick(animationSlots[kSlotCarrying], 0)
                                 : FrameOf(animationSlots[kSlotStand], 0);
    }
    if (spareCounter != -1) return FrameOf(animationSlots[kSlotSpare], 0);
    if (walkCounter != -1)
        return FrameAtTick(animationSlots[carryingPimbrella ? kSlotCarrying : kSlotWalk], walkCounter);
    if (airCounter != -1 || flapCounter != -1)
    {
        // The air shift applies only with no draw flags, that is, facing right, and Render clears
        // it after drawing.
        if (drawFlags == 0) drawOffsetX = kAirOffsetX;
        if (airCounter != -1)
        {
            // The air frame follows vertical speed: vy -2 gives frame 0, 0 gives 1, 2 gives 2 and
            // 5 gives 3.
            int frame = vy < -1.0f ? 0 : vy < 1.0f ? 1 : vy < 3.0f ? 2 : 3;
            return FrameOf(animationSlots[kSlotAir], frame);
        }
        // The flap frame is 1 while the counter is at most 3, and 0 after that.
        return FrameOf(animationSlots[kSlotFlap], flapCounter <= 3 ? 1 : 0);
    }
    if (dyingCounter != -1)
    {
        // Each dying frame lasts five counts, and from count 10 the animation holds on frame 2.
        int frame = dyingCounter / 5;
        return FrameOf(animationSlots[kSlotDying], frame < 2 ? frame : 2);
    }
    return nullptr;
}

void PlayerTarrow::Render()
{
    // The blink of the hurt spell: three ticks off, three on.
    if (hurt && hurtTimer % 6 < 3) return;
    DebugPushPrint(false, "[Player] Begin Render.\n");
    DebugPrint("Setting coordinates.\n");
    PushModelView();
    // Everything below is drawn relative to the box's top-left corner.
    glTranslatef(hitbox.left, hitbox.top, kPlayerDepth);

    Texture* frame = nullptr;
    if (forcedSlot != -1)
    {
        // Slots outside 0 to 6 draw nothing, below as above.
        VeskoAnimation* animation =
            forcedSlot >= 0 && forcedSlot < kPlayerAnimationSlots ? animationSlots[forcedSlot] : nullptr;
        // A missing or frameless animation leaves the frame NULL, which also avoids a modulo by
        // zero.
        if (animation && animation->GetFrameCount() > 0)
            frame = animation->GetFrame((forcedFrameCounter / kForcedTicksPerFrame) % animation->GetFrameCount());
    }
    else
    {
        frame = SelectAnimationFrame();
    }

    if (frame)
    {
        DebugPrint("Rendering main image %f.\n", static_cast<double>(hitbox.top));
        glTranslatef(kImageOffsetX, kImageOffsetY, 0.0f);
        glTranslatef(drawOffsetX, drawOffsetY, 0.0f);
        frame->DrawFlipped(0, 0, drawFlags);
        // Undoing both shifts in reverse order returns the origin to the box corner, where the
        // contact box is drawn.
        glTranslatef(-drawOffsetX, -drawOffsetY, 0.0f);
        glTranslatef(-kImageOffsetX, -kImageOffsetY, 0.0f);
    }

    DebugPrint("Rendering hitbox.\n");
    DrawContactBox();
    // The draw offsets last one frame and must be set again on each call that needs them.
    drawOffsetX = 0.0f;
    drawOffsetY = 0.0f;
    PopModelView();
    DebugPopPrint("[Player] Completed Render.\n");
}

void PlayerTarrow::DrawContactBox()
{
    OptionsManager* options = GetOptionsManager();
    // Nothing is drawn without an options manager or with ShowHitboxes off.
    if (!options || !options->GetBool("ShowHitboxes")) return;
    float w = hitbox.right - hitbox.left;
    float h = hitbox.bottom - hitbox.top;
    glDisable(GL_TEXTURE_2D);
    SetLineColour(blockedUp);
    Line(0.0f, 0.0f, w, 0.0f);
    SetLineColour(blockedRight);
    Line(w, 0.0f, w, h);
    SetLineColour(blockedDown);
    Line(0.0f, h, w, h);
    SetLineColour(blockedLeft);
    Line(0.0f, 0.0f, 0.0f, h);
    glEnable(GL_TEXTURE_2D);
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
    // The leads change in place on every call, so two calls in one tick advance a stepped or
    // smoothed lead twice.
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
    // The parameters take effect at once, whatever the sign of the modes.
    followAX = xA;
    followBX = xB;
    followAY = yA;
    followBY = yB;
}
