/*
 * Implements a solid rectangle from x1, y1 to x2, y2; each change to it is passed to
 * SetSolidBounds, and positionX/Y follow the top-left corner. Turning clipping on while the player
 * overlaps the rectangle defers solidity, and Update ends the deferral once the player has left.
 * Update runs the logic script with argument 1 and Render runs the render script with argument 2,
 * each with the platform as the active entity. Render then draws the borrowed animation frame, and
 * a red outline when ShowHitboxes is set.
 */
#include "actors/Platform.h"

#include "actors/PlayerTarrow.h"
#include "core/Geometry.h"
#include "core/OptionsManager.h"
#include "core/TextHelpers.h"
#include "graphics/Texture.h"
#include "graphics/VeskoAnimation.h"
#include "scripting/DataLibrary.h"
#include "scripting/LuaManager.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// The player's feet count as on top when less than 2 pixels from y1.
const float kAtopDistance = 2.0f;
}

Platform::Platform()
    : deferred(false), clipped(true), x1(0.0f), y1(0.0f), x2(0.0f), y2(0.0f), positionX(0.0f), positionY(0.0f),
      logicScript(nullptr), renderScript(nullptr), animationTick(0), frameOffsetX(0.0f), frameOffsetY(0.0f),
      animation(nullptr)
{
    SetName("Unnamed Platform");
    SetSolidBounds(x1, y1, x2, y2);
}

Platform::~Platform()
{
    // Both paths belong to the platform; free accepts a null one.
    free(logicScript);
    free(renderScript);
}

Hitbox Platform::Rectangle() const
{
    Hitbox box = {};
    box.left = x1;
    box.top = y1;
    box.right = x2;
    box.bottom = y2;
    return box;
}

void Platform::MoveBy(int dx, int dy)
{
    x1 += static_cast<float>(dx);
    x2 += static_cast<float>(dx);
    positionX += static_cast<float>(dx);
    y1 += static_cast<float>(dy);
    y2 += static_cast<float>(dy);
    positionY += static_cast<float>(dy);
    SetSolidBounds(x1, y1, x2, y2);
}

bool Platform::IsSolidAt(int x, int y)
{
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // Edges count as inside; the rectangle is solid only when clipped and not deferred.
    if (fx < x1 || fx > x2 || fy < y1 || fy > y2) return false;
    return !deferred && clipped;
}

bool Platform::IsPlayerAtop()
{
    PlayerTarrow* player = GetPlayer();
    // Only a player whose IsFalling reports true can be atop.
    if (!player || !player->IsFalling()) return false;
    const Hitbox& box = *player->GetHitboxPtr();
    // With y1 at 100, a bottom of 101.5 is 1.5 away and counts, but a bottom of 102 does not.
    if (!(std::fabs(box.bottom - y1) < kAtopDistance)) return false;
    bool leftOver = box.left >= x1 && box.left <= x2;
    bool rightOver = box.right >= x1 && box.right <= x2;
    // At least one side edge must lie over the platform, so a player wider than it on both sides
    // is not atop.
    return leftOver || rightOver;
}

void Platform::SetClipped(bool on)
{
    // Only a change from off to on checks for overlap with the player.
    if (!clipped && on)
    {
        PlayerTarrow* player = GetPlayer();
        if (player && HitboxesOverlap(*player->GetHitboxPtr(), Rectangle()))
        {
            deferred = true;
            fprintf(stderr, "Spawned over player!\n");
        }
    }
    // Turning clipping off also ends any deferral.
    if (!on) deferred = false;
    clipped = on;
}

void Platform::SetDimensions(float x, float y, float width, float height)
{
    x1 = x;
    y1 = y;
    x2 = x + width;
    y2 = y + height;
    positionX = x;
    positionY = y;
    SetSolidBounds(x1, y1, x2, y2);
}

void Platform::SetAnimation(const char* path)
{
    animationTick = 0;
    frameOffsetX = 0.0f;
    frameOffsetY = 0.0f;
    // A null path keeps the current animation but still resets its tick and offsets.
    if (path) borrows.BorrowAnimation(&animation, path);
}

void Platform::SetAnimationInfo(int tick, float offsetX, float offsetY)
{
    animationTick = tick;
    frameOffsetX = offsetX;
    frameOffsetY = offsetY;
}

void Platform::SetLogicScript(const char* path)
{
    ResetString(&logicScript, path);
}

void Platform::SetRenderScript(const char* path)
{
    ResetString(&renderScript, path);
}

void Platform::RunScript(const char* path, double argument)
{
    DataLibrary* library = GetDataLibrary();
    LuaManager* lua = GetLuaManager();
    if (!library || !lua) return;
    // The script may replace its own path while it runs.
    const std::string copy = path;
    // The platform is the active entity only while the script runs, so script calls that act on
    // the active object reach this platform.
    library->PushActiveEntityAndSet(this);
    lua->ExecuteLuaFile(copy.c_str(), 1, "N", argument);
    library->PopActiveEntity();
}

void Platform::Update()
{
    if (deferred)
    {
        PlayerTarrow* player = GetPlayer();
        // Deferral ends as soon as there is no player or the player no longer overlaps the
        // rectangle.
        if (!player || !HitboxesOverlap(*player->GetHitboxPtr(), Rectangle()))
        {
            deferred = false;
            fprintf(stderr, "Left over player!\n");
        }
    }
    if (logicScript) RunScript(logicScript, 1.0);
}

void Platform::Render()
{
    if (renderScript)
    {
        RunScript(renderScript, 2.0);
        // The frame is drawn only for a platform with a render script, and a negative tick hides
        // it.
        if (animation && animationTick >= 0)
        {
            if (Texture* frame = animation->GetFrameAtTick(animationTick))
            {
                float x = x1 + frameOffsetX, y = y1 + frameOffsetY;
                glTranslatef(x, y, 0.0f);
                frame->Draw();
                glTranslatef(-x, -y, 0.0f);
            }
        }
    }
    OptionsManager* options = GetOptionsManager();
    if (options && options->GetBool("ShowHitboxes"))
    {
        // Texturing is off for the plain lines; afterwards it is turned back on and the colour
        // reset to white.
        glDisable(GL_TEXTURE_2D);
        glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
        glBegin(GL_LINE_LOOP);
        glVertex2f(x1, y1);
        glVertex2f(x2, y1);
        glVertex2f(x2, y2);
        glVertex2f(x1, y2);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
}
