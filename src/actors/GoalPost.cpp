/*
 * Makes the end of a level: a box that, once the player's hitbox overlaps it, takes over the
 * player and walks them off the level's right side. On the first overlapping update it adds the
 * control lock and makes itself the player's input emulator. Later updates advance the animation
 * tick until the player has passed the level's pixel width, then raise a black overlay step by
 * step. Once the overlay is opaque, HandOver releases the player and starts a transition to the
 * next map. The destructor and the forget listener stop the lock and the animation pointer from
 * outliving the post or the library entry.
 */
#include "actors/GoalPost.h"

#include "actors/PlayerTarrow.h"
#include "core/Geometry.h"
#include "graphics/Texture.h"
#include "graphics/VeskoAnimation.h"
#include "gui/GUILibraryLookup.h"
#include "scripting/DataLibrary.h"
#include "world/LineartLevel.h"
#include "world/MapManager.h"
#include "world/RootExecutor.h"
#include "world/TransitionManager.h"

#include <GL/gl.h>
#include <cstdio>

const char* const GoalPost::kLock = "GoalPostLock";
const char* const GoalPost::kNextMap = "TallyScreen";

namespace
{
// Overlay alpha added on each fading update; from 0 it needs roughly ten updates to reach 1, with
// float rounding deciding the last step.
const float kFadeStep = 0.1f;
}

GoalPost::GoalPost()
    : box(), tick(0), drawOffsetX(-2.0f), drawOffsetY(-2.0f), animation(nullptr), touched(false),
      overlayAlpha(0.0f), fading(false)
{
    SetName("Unnamed GoalPost");
    // Registered for the post's whole life and removed in the destructor, so a library object
    // freed by a script never stays in animation.
    AddForgetListener(ForgetAnimation, this);
}

GoalPost::~GoalPost()
{
    RemoveForgetListener(ForgetAnimation, this);
    // The lock is removed only if the post still holds the player; once fading has reached full
    // alpha, HandOver has already removed it.
    if (IsHoldingPlayer())
    {
        if (PlayerTarrow* player = GetPlayer()) player->RemoveControlLock(kLock);
    }
}

void GoalPost::ForgetAnimation(const void* object, void* context)
{
    GoalPost* post = static_cast<GoalPost*>(context);
    // Only the post's own animation is cleared; any other forgotten object leaves it alone.
    if (post->animation == object) post->animation = nullptr;
}

void GoalPost::SetBox(float x, float y)
{
    PlaceBox(&box, x, y, kWidth, kHeight);
}

void GoalPost::SetAnimation(const char* path)
{
    animation = FindLibraryAnimation(path);
}

namespace
{
// From the touch on, the frames shown are kept for the transition that the
// hand-over starts.
void ExpectHandOver()
{
    if (TransitionManager* transitions = GetTransitionManager()) transitions->ExpectBegin();
}
}

void GoalPost::Update()
{
    PlayerTarrow* player = GetPlayer();
    if (!player) return;
    MapManager* map = GetMapManager();
    // The first overlapping update only seizes the player and returns; walking and fading begin on
    // the next update.
    if (!touched)
    {
        if (!HitboxesOverlap(*player->GetHitboxPtr(), box)) return;
        touched = true;
        player->AddControlLock(kLock);
        player->SetEmulator(this);
        ExpectHandOver();
        return;
    }
    // Repeated on every held update, not just at the touch, so the transition manager keeps
    // expecting a begin until HandOver starts one.
    ExpectHandOver();
    if (!fading)
    {
        tick++;
        LineartLevel* level = map && map->IsLevelLoaded() ? map->GetLevel() : nullptr;
        if (level)
        {
            int width = 0, height = 0;
            level->GetSizeInPixels(&width, &height);
            // The walk ends once the player's left edge is at or past the level's width, so the
            // whole hitbox is beyond the right edge; with no level loaded, fading never starts.
            if (player->GetHitboxPtr()->left >= static_cast<float>(width)) fading = true;
        }
        return;
    }
    if (overlayAlpha < 1.0f)
    {
        tick++;
        overlayAlpha += kFadeStep;
        if (map) map->SetOverlayColor(0.0f, 0.0f, 0.0f, overlayAlpha);
        return;
    }
    // Reached only when overlayAlpha is at least 1; every later update calls HandOver again.
    HandOver();
}

// Repeated on every update until the transition stops the world: a new
// executor each time, which replaces the one before.
void GoalPost::HandOver()
{
    if (MapManager* map = GetMapManager()) map->SetOverlayColor(0.0f, 0.0f, 0.0f, 0.0f);
    fprintf(stderr, "Alpha zeroed out.\n");
    if (PlayerTarrow* player = GetPlayer())
    {
        player->RemoveControlLock(kLock);
        player->SetEmulator(nullptr);
    }
    TransitionManager* transitions = GetTransitionManager();
    if (!transitions) return;
    transitions->SetFadeSpeeds(1.0f, -1.0f);
    TransExec_AnyToMap* load = new TransExec_AnyToMap();
    load->SetMap(kNextMap);
    transitions->Begin(load, true);
}

void GoalPost::EmulateInput()
{
    PlayerTarrow* player = GetPlayer();
    if (!player) return;
    // Right is pressed on every emulated frame and walls are passable, so no terrain can stop the
    // walk off the level.
    player->GetControl("Right")->down = true;
    player->SetPassThroughWalls(true);
}

void GoalPost::Render()
{
    Texture* frame = animation ? animation->GetFrameAtTick(tick) : nullptr;
    if (!frame) return;
    // The frame is drawn relative to the box's top-left corner, and the translation is undone so
    // the GL matrix is unchanged for later drawing.
    glTranslatef(box.left, box.top, 0.0f);
    frame->DrawFlipped(static_cast<int>(drawOffsetX), static_cast<int>(drawOffsetY), 0);
    glTranslatef(-box.left, -box.top, 0.0f);
}
