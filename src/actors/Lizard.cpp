/*
 * Moves a lizard along its ledge each update: half a pixel, or one pixel while the player's
 * vertical span overlaps its own. After each move it probes the terrain just ahead and turns when
 * it meets a wall or a drop. A stomp defeats it, and from then on FallDefeated moves it while
 * tickCounter keeps the legs running. Render picks one of four frames from tickCounter and mirrors
 * it while the lizard faces left.
 */
#include "actors/Lizard.h"

#include "actors/PlayerTarrow.h"
#include "core/Truncate.h"
#include "graphics/Texture.h"
#include "world/MapManager.h"
#include "world/TerrainMover.h"

namespace
{
const float kSlow = 0.5f;
const float kFast = 1.0f;
const char* const kPaths[4] = {
    "Root/Images/Lizard/All/Lizard0",
    "Root/Images/Lizard/All/Lizard1",
    "Root/Images/Lizard/All/Lizard2",
    "Root/Images/Lizard/All/Lizard3",
};
}

Lizard::Lizard() : tickCounter(0), facingLeft(true), fallSpeed(0.0f), frames{}
{
    box.right = 25.0f;
    box.bottom = 6.0f;
    drawOffsetX = -4.0f;
    drawOffsetY = -3.0f;
    for (int i = 0; i < 4; i++) pictures.BorrowTexture(&frames[i], kPaths[i]);
}

void Lizard::OnStomped()
{
    Defeat(&fallSpeed);
}

void Lizard::Update()
{
    if (DestructIfOutsideView()) return;
    // Its legs run on even while it falls.
    tickCounter++;
    if (defeated)
    {
        FallDefeated(&fallSpeed);
        return;
    }
    float speed = kSlow;
    if (PlayerTarrow* player = GetPlayer())
    {
        const Hitbox& p = *player->GetHitboxPtr();
        // Level means the vertical spans overlap, with touching edges counting.
        if (p.top <= box.bottom && p.bottom >= box.top) speed = kFast;
    }
    MapManager* map = GetMapManager();
    // No slopes either way and no walking off: it turns instead.
    gMovementFlags.climbSlopes = false;
    gMovementFlags.descendSlopes = false;
    gMovementFlags.allowLedgeWalkOff = false;
    MoveHitbox(facingLeft ? -speed : speed, 0.0, 0.0, &box);
    if (!map) return;
    int top = TruncateToInt(box.top);
    int bottom = TruncateToInt(box.bottom);
    if (facingLeft)
    {
        float left = box.left;
        // Turns at a blocked column just left of the box or at a clear row at its bottom from 3 to
        // 1 pixels ahead; the right side does the same from x right to right + 3.
        if (!map->IsColumnClear(TruncateToInt(left - 1.0f), top, bottom) ||
            map->IsRowClear(bottom, TruncateToInt(left - 3.0f), TruncateToInt(left - 1.0f)))
            facingLeft = false;
    }
    else
    {
        float right = box.right;
        if (!map->IsColumnClear(TruncateToInt(right), top, bottom) ||
            map->IsRowClear(bottom, TruncateToInt(right), TruncateToInt(right + 3.0f)))
            facingLeft = true;
    }
}

void Lizard::Render()
{
    int flags = DefeatedFlags() | (facingLeft ? 1 : 0);
    // A frame lasts 5 ticks: tickCounter 23 gives 23 / 5 = 4, and 4 % 4 = 0, so frame 0.
    DrawFrame(frames[(tickCounter / 5) % 4], flags);
}
