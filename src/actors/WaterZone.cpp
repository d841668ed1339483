#include "actors/WaterZone.h"

#include "graphics/Texture.h"
#include "world/Camera.h"

#include <GL/gl.h>
#include <cmath>

namespace
{
const float kWaterDepth = -0.78f;
const char* const kPaths[WaterZone::kFrames] = {
    "Root/Images/Entities/Water|Anim/0",
    "Root/Images/Entities/Water|Anim/1",
    "Root/Images/Entities/Water|Anim/2",
    "Root/Images/Entities/Water|Anim/3",
};
// The widest view (240 pixels at the smallest zoom, 0.4) takes about 55
// tiles; no strip looks at more than this in a frame, whatever its numbers.
const int kMaxTilesWalked = 1000;
}

WaterZone::WaterZone() : tick(0), x1(0.0f), y1(0.0f), x2(0.0f), y2(0.0f), unusedA(0.0f), unusedB(0.0f), frames{}
{
    for (int i = 0; i < kFrames; i++) borrows.BorrowTexture(&frames[i], kPaths[i]);
}

void WaterZone::SetRect(float x, float y, float width, float height)
{
    x1 = x;
    y1 = y;
    x2 = x + width;
    y2 = y + height;
}

void WaterZone::Update()
{
    tick++;
}

void WaterZone::Render()
{
    Camera* camera = GetActiveCamera();
    if (!camera) return;
    Hitbox view = camera->GetViewHitbox();
    const float tileWidth = static_cast<float>(kTileWidth);
    float width = x2 - x1;
    // Tiles wholly left of the view are counted rather than walked, so a
    // strip far longer than the view costs no more than one that fits; one
    // tile less is counted and the rest tested as they come, so rounding
    // never hides a tile.
    double behind = std::floor((static_cast<double>(view.left) - tileWidth - x1) / tileWidth) - 1.0;
    double first = behind > 0.0 ? behind : 0.0;
    int firstFrame = (tick / kTicksPerFrame) % kFrames;
    if (firstFrame < 0) firstFrame += kFrames;

    glTranslatef(x1, y1, kWaterDepth);
    int walked = 0;
    for (double k = first; k * tileWidth < width && walked < kMaxTilesWalked; k += 1.0, walked++)
    {
        float b = static_cast<float>(k * tileWidth);
        if (x1 + b >= view.left - tileWidth)
        {
            // Each tile shows the frame after the one before it.
            int frame = (firstFrame + static_cast<int>(std::fmod(k, static_cast<double>(kFrames)))) % kFrames;
            if (frames[frame]) frames[frame]->DrawAt(static_cast<int>(b), 0);
        }
        if (x1 + b >= view.right + tileWidth) break;
    }
    glTranslatef(-x1, -y1, -kWaterDepth);
}
