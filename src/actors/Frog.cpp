/*
 * A small enemy that counts ticks while sitting. Once the count passes 120 it starts a hop with an
 * upward speed of 1.5 and a sideways speed of 1.3. While hopping, gravity of 0.1 a tick, capped at
 * 5, pulls it down until it stands on ground with no upward speed, and there it stops. Any speed
 * is applied through MoveHitbox, and the tick counter also drives GetFrameIndex.
 */
#include "actors/Frog.h"

#include "actors/PlayerTarrow.h"
#include "core/Truncate.h"
#include "graphics/Texture.h"
#include "world/MapManager.h"
#include "world/TerrainMover.h"

namespace
{
const int kWaitTicks = 120;
const float kHopRise = -1.5f;
const float kHopSpeed = 1.3f;
const float kGravity = 0.1f;
const float kMaxFall = 5.0f;
const char* const kPaths[5] = {
    "Root/Images/Frog/All/Frog0", "Root/Images/Frog/All/Frog1", "Root/Images/Frog/All/Frog2",
    "Root/Images/Frog/All/Frog3", "Root/Images/Frog/All/Frog4",
};
}

Frog::Frog() : tickCounter(0), hopping(false), facingLeft(true), vx(0.0f), vy(0.0f), frames{}
{
    box.right = 15.0f;
    box.bottom = 11.0f;
    drawOffsetX = -2.0f;
    drawOffsetY = -8.0f;
    for (int i = 0; i < 5; i++) pictures.BorrowTexture(&frames[i], kPaths[i]);
}

void Frog::OnStomped()
{
    // Its fall uses its own vertical speed.
    Defeat(&vy);
}

void Frog::StartHop()
{
    tickCounter = 0;
    hopping = true;
    vy = kHopRise;
    bool right;
    MapManager* map = GetMapManager();
    int top = TruncateToInt(box.top);
    int bottom = TruncateToInt(box.bottom);
    // Away from a wall; the left one is looked at first.
    if (map && !map->IsColumnClear(TruncateToInt(box.left - 1.0f), top, bottom))
    {
        right = true;
    }
    else if (map && !map->IsColumnClear(TruncateToInt(box.right), top, bottom))
    {
        right = false;
    }
    else
    {
        // With neither side walled, the choice is left to the player's position.
        PlayerTarrow* player = GetPlayer();
        float centre = (box.left + box.right) / 2.0f;
        // For example, a centre at 100 with the player at 80 makes it hop left; with no player it
        // hops right.
        right = !(player && centre > player->GetCenterX());
    }
    facingLeft = !right;
    vx = right ? kHopSpeed : -kHopSpeed;
}

void Frog::Update()
{
    if (DestructIfOutsideView()) return;
    if (defeated)
    {
        FallDefeated(&vy);
        return;
    }
    if (!hopping)
    {
        tickCounter++;
        if (tickCounter > kWaitTicks) StartHop();
    }
    else
    {
        tickCounter++;
        MapManager* map = GetMapManager();
        bool ground = map && !map->IsRowClear(TruncateToInt(box.bottom), TruncateToInt(box.left),
                                              TruncateToInt(box.right));
        // Requiring vy to be zero or more keeps the ground it starts from from ending the hop on
        // its first, rising tick.
        if (ground && vy >= 0.0f)
        {
            // The counter runs on, so the next hop starts 121 ticks after
            // this one did.
            hopping = false;
            vx = 0.0f;
            vy = 0.0f;
        }
        else
        {
            vy += kGravity;
            if (vy > kMaxFall) vy = kMaxFall;
        }
    }
    if (vx != 0.0f || vy != 0.0f)
    {
        // The global flag is on only for this move, so other movers keep the default.
        gMovementFlags.allowLedgeWalkOff = true;
        MoveHitbox(static_cast<double>(vx), static_cast<double>(vy), 0.0, &box);
        gMovementFlags.allowLedgeWalkOff = false;
    }
}

int Frog::GetFrameIndex() const
{
    if (!hopping) return 0;
    // Hop ticks 0 to 2 give frame 1, 3 to 5 frame 2, 6 to 8 frame 3, and 9 onward frame 4.
    if (tickCounter >= 9) return 4;
    return tickCounter / 3 + 1;
}

void Frog::Render()
{
    // Bit 1 mirrors the picture while facing left, combined with whatever DefeatedFlags adds.
    int flags = DefeatedFlags() | (facingLeft ? 1 : 0);
    DrawFrame(frames[GetFrameIndex()], flags);
}
