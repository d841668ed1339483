/*
 * Moves a platform toward its current node at kSpeed per update. When the node is within one step,
 * the platform lands exactly on it and the index moves on. An index past the last node gives one
 * still update before going back to the first. Each axis's fractional movement collects in a
 * remainder, so the platform moves by whole pixels. A player judged atop before the move is
 * shifted by the same pixels.
 */
#include "actors/MovingPlatform.h"

#include "actors/PlayerTarrow.h"
#include "core/NamedList.h"
#include "core/Truncate.h"

#include <cmath>
#include <cstdlib>

int TakeWholePixels(float step, float* remainder)
{
    // The move truncates toward zero and the fraction goes to the remainder. For example, a step
    // of 0.7 with remainder 0.6 gives move 0 and remainder 1.3, which is more than 1, so the move
    // becomes 1 and the remainder 0.3.
    int move = TruncateToInt(step);
    *remainder += step - static_cast<float>(move);
    while (*remainder > 1.0f)
    {
        *remainder -= 1.0f;
        move++;
    }
    while (*remainder < -1.0f)
    {
        *remainder += 1.0f;
        move--;
    }
    return move;
}

MovingPlatform::MovingPlatform() : nodeIndex(0), nodes(new NamedList(true)), remainderX(0.0f), remainderY(0.0f)
{
    SetName("Unnamed Moving Platform");
}

MovingPlatform::~MovingPlatform()
{
    delete nodes;
}

void MovingPlatform::AddNode(float x, float y)
{
    // The node is malloc'd and the list frees it with FreeDeleter; a failed allocation adds no
    // node.
    PlatformNode* node = static_cast<PlatformNode*>(malloc(sizeof(PlatformNode)));
    if (!node) return;
    node->x = x;
    node->y = y;
    nodes->PushBack("X", node, FreeDeleter);
}

int MovingPlatform::GetNodeCount() const
{
    return nodes->GetCount();
}

void MovingPlatform::Update()
{
    Platform::Update();

    PlatformNode* node = static_cast<PlatformNode*>(nodes->GetAt(nodeIndex));
    if (!node)
    {
        // Past the last node: back to the first, standing still this tick.
        nodeIndex = 0;
        return;
    }
    float dx = node->x - GetX1();
    float dy = node->y - GetY1();
    float stepX, stepY;
    // Within one step of the node it lands exactly on it and targets the next, so it never
    // overshoots.
    if (sqrtf(dx * dx + dy * dy) <= kSpeed)
    {
        nodeIndex++;
        stepX = dx;
        stepY = dy;
    }
    else
    {
        float a = atan2f(dy, dx);
        stepX = cosf(a) * kSpeed;
        stepY = sinf(a) * kSpeed;
    }

    // Atop is judged against the platform's position before the move, while the player still
    // stands on its old top.
    bool atop = IsPlayerAtop();
    int moveX = TakeWholePixels(stepX, &remainderX);
    int moveY = TakeWholePixels(stepY, &remainderY);
    // An update without a whole pixel moves neither the platform nor the player.
    if (moveX == 0 && moveY == 0) return;
    MoveBy(moveX, moveY);
    if (atop)
    {
        if (PlayerTarrow* player = GetPlayer())
        {
            // The player moves by the same whole pixels as the platform, so the rider keeps their
            // place on top.
            OffsetHitboxX(player->GetHitboxPtr(), static_cast<float>(moveX));
            OffsetHitboxY(player->GetHitboxPtr(), static_cast<float>(moveY));
        }
    }
}
