/*
 * Builds and advances GUI animation records. NewGUIAnimation pairs a target with a heap parameter
 * record and a step function. Each step call moves or fades the target by one tick and sets done
 * once the target value is reached. Move steps cover a fixed distance per call; slide steps
 * recompute an eased position from the tick count each time, so rounding never adds up; fade steps
 * interpolate alpha linearly. DeleteGUIAnimation releases the parameter record with free, so it
 * must come from malloc or calloc.
 */
#include "gui/GUIAnimation.h"

#include "core/Geometry.h"
#include "core/Truncate.h"
#include "gui/GUIBaseObject.h"

#include <cmath>
#include <cstdlib>

GUIAnimation* NewGUIAnimation(GUIBaseObject* target, void* params, GUIAnimationStep step)
{
    // calloc zeroes the record, so done, hideWhenDone and delay start as false and 0.
    GUIAnimation* animation = static_cast<GUIAnimation*>(calloc(1, sizeof(GUIAnimation)));
    animation->target = target;
    animation->params = params;
    animation->step = step;
    return animation;
}

void DeleteGUIAnimation(void* data)
{
    GUIAnimation* animation = static_cast<GUIAnimation*>(data);
    if (!animation) return;
    // The parameter record is owned and goes with the animation.
    free(animation->params);
    free(animation);
}

void StepMoveAnimation(GUIAnimation* animation)
{
    if (!animation || !animation->params || !animation->target) return;
    const MoveAnimationParams* move = static_cast<const MoveAnimationParams*>(animation->params);
    GUIBaseObject* target = animation->target;
    float x = target->GetLeft(), y = target->GetTop();
    float tx = static_cast<float>(move->targetX), ty = static_cast<float>(move->targetY);
    float distance = Distance2D(x, tx, y, ty);
    // When one step is longer than the distance left, the target is put exactly on the target
    // point instead of overshooting it.
    if (move->speed > distance)
    {
        target->MoveTo(tx, ty);
        animation->done = true;
        return;
    }
    // The direction is recomputed from the current position on every tick, so the object steers
    // towards the target from wherever it now is.
    float angle = std::atan2(ty - y, tx - x);
    target->MoveTo(x + std::cos(angle) * move->speed, y + std::sin(angle) * move->speed);
}

void SlidePosition(const SlideAnimationParams& slide, int count, int* x, int* y)
{
    float sx = static_cast<float>(slide.startX), sy = static_cast<float>(slide.startY);
    float tx = static_cast<float>(slide.targetX), ty = static_cast<float>(slide.targetY);
    float distance = Distance2D(sx, tx, sy, ty);
    // A real fraction of the way: integer division would hold the object at
    // its start until the last tick.
    float t = static_cast<float>(count) / static_cast<float>(slide.total);
    // A quarter turn: phase runs from 0 to about pi/2 as t goes from 0 to 1. Example: distance
    // 100, count 1 of total 4 gives t 0.25 and sin(phase) about 0.383. That covers 38.3, which
    // plus 0.05 truncates to 38 from the start.
    float phase = t * 3.14159256f / 2.0f;
    float covered = distance * (slide.easeIn ? std::cos(phase) : std::sin(phase));
    float direction = std::atan2(ty - sy, tx - sx);
    float px, py;
    // With easeIn, covered is the distance still left, falling through cos from the full distance
    // to 0. It is therefore measured back from the target.
    if (slide.easeIn)
    {
        px = tx - std::cos(direction) * covered;
        py = ty - std::sin(direction) * covered;
    }
    else
    {
        px = sx + std::cos(direction) * covered;
        py = sy + std::sin(direction) * covered;
    }
    *x = TruncateToInt(px + 0.05f);
    *y = TruncateToInt(py + 0.05f);
}

void StepSlideAnimation(GUIAnimation* animation)
{
    if (!animation || !animation->params || !animation->target) return;
    SlideAnimationParams* slide = static_cast<SlideAnimationParams*>(animation->params);
    slide->count++;
    // The count only grows: a total of 0 or less is met at once rather than
    // never, which would block the hotkeys for ever.
    if (slide->count >= slide->total)
    {
        animation->target->MoveTo(static_cast<float>(slide->targetX), static_cast<float>(slide->targetY));
        animation->done = true;
        return;
    }
    int x = 0, y = 0;
    SlidePosition(*slide, slide->count, &x, &y);
    animation->target->MoveTo(static_cast<float>(x), static_cast<float>(y));
}

void StepFadeAnimation(GUIAnimation* animation)
{
    if (!animation || !animation->params || !animation->target) return;
    FadeAnimationParams* fade = static_cast<FadeAnimationParams*>(animation->params);
    fade->count++;
    if (fade->total > 0 && fade->count < fade->total)
    {
        animation->target->SetAlpha(fade->startAlpha +
                                    (fade->targetAlpha - fade->startAlpha) * fade->count / fade->total);
        return;
    }
    animation->target->SetAlpha(fade->targetAlpha);
    animation->done = true;
}

void StepHideAnimation(GUIAnimation* animation)
{
    if (animation && animation->target) animation->target->Hide();
}
