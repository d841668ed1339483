#pragma once

class GUIBaseObject;
struct GUIAnimation;

typedef void (*GUIAnimationStep)(GUIAnimation* animation);

// A scripted movement or fade of one GUI object, advanced once per GUI tick
// by the GUIManager; freed with its parameters when it leaves the list.
struct GUIAnimation
{
    bool done;
    // The target is hidden as the finished animation is removed.
    bool hideWhenDone;
    GUIBaseObject* target;  // borrowed
    void* params;           // owned: one of the records below
    GUIAnimationStep step;
    // Ticks to wait before the first step.
    int delay;
};

struct MoveAnimationParams
{
    int targetX;
    int targetY;
    float speed;  // pixels per tick, never negative
};

struct SlideAnimationParams
{
    int startX;
    int startY;
    int targetX;
    int targetY;
    int count;
    int total;
    bool easeIn;
};

struct FadeAnimationParams
{
    float startAlpha;
    float targetAlpha;
    int count;
    int total;
};

// A record with the step and parameters given, not done, no delay.
GUIAnimation* NewGUIAnimation(GUIBaseObject* target, void* params, GUIAnimationStep step);
// NamedList deleter of animation records.
void DeleteGUIAnimation(void* animation);

// Straight towards the target at the speed; lands when the speed exceeds
// the distance left.
void StepMoveAnimation(GUIAnimation* animation);
// Eases out along a quarter sine over total ticks and lands on the target at
// the last; a slide of 0 or fewer ticks lands at its first step.
void StepSlideAnimation(GUIAnimation* animation);
// Linear alpha over total ticks; 0 or fewer ticks set the target alpha at
// the first step.
void StepFadeAnimation(GUIAnimation* animation);
// Only hides the target; no adder uses it.
void StepHideAnimation(GUIAnimation* animation);

// The slide's position after count of total ticks: the eased distance along
// the line from the start towards the target, plus 0.05, truncated.
void SlidePosition(const SlideAnimationParams& slide, int count, int* x, int* y);
