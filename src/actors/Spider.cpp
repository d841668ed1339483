/*
 * Runs and draws the spider that hangs on its thread until the player comes near, then climbs down
 * and up between solid rows of the map. Update checks the view and the defeated fall before any
 * movement. The first trigger records where the thread begins, and RenderWeb draws the thread from
 * there down to the spider's top, tiling whole pieces and cutting the last one. The diamond switch
 * picks the pictures at construction and sets the speed on every tick.
 */
#include "actors/Spider.h"

#include "actors/PlayerTarrow.h"
#include "core/ProcessReset.h"
#include "core/Truncate.h"
#include "graphics/Texture.h"
#include "world/MapManager.h"

#include <GL/gl.h>
#include <cmath>

bool Spider::diamondFlag = false;

namespace
{
const ProcessReset kReset("actors", "diamond switch", [] { Spider::diamondFlag = false; });
}

namespace
{
// Measured from the player's centre to box.left + 8, the middle of the 16-pixel box.
const float kTriggerDistance = 30.0f;
const char* const kPlainPaths[4] = {
    "Root/Images/Entities/Spider|Anim/0",
    "Root/Images/Entities/Spider|Anim/1",
    "Root/Images/Entities/Spider|Anim/2",
    "Root/Images/Entities/Spider|Anim/3",
};
const char* const kDiamondPaths[4] = {
    "Root/Images/Entities/DSpider|Anim/0",
    "Root/Images/Entities/DSpider|Anim/1",
    "Root/Images/Entities/DSpider|Anim/2",
    "Root/Images/Entities/DSpider|Anim/3",
};
const char* const kWebPath = "Root/Images/Entities/Spiderweb|Anim/0";
// The thread lies just behind the spider. A 16-bit depth buffer cannot
// tell a millionth apart, so the step is one it can.
const float kWebDepthStep = 1e-4f;
}

// tickCounter starts at 5 and does not move while the spider waits, so a waiting spider shows
// frame 1.
Spider::Spider()
    : tickCounter(5), frames{}, web(nullptr), active(false), movingDown(false), webTop(0.0f), fallSpeed(0.0f)
{
    box.right = 16.0f;
    box.bottom = 12.0f;
    drawOffsetX = -4.0f;
    drawOffsetY = -4.0f;
    const char* const* paths = diamondFlag ? kDiamondPaths : kPlainPaths;
    for (int i = 0; i < 4; i++) pictures.BorrowTexture(&frames[i], paths[i]);
    pictures.BorrowTexture(&web, kWebPath);
}

void Spider::OnStomped()
{
    Defeat(&fallSpeed);
}

void Spider::Update()
{
    if (DestructIfOutsideView()) return;
    if (defeated)
    {
        FallDefeated(&fallSpeed);
        return;
    }
    if (!active)
    {
        PlayerTarrow* player = GetPlayer();
        if (player && std::fabs(player->GetCenterX() - (box.left + 8.0f)) < kTriggerDistance)
        {
            active = true;
            movingDown = true;
            webTop = box.top;
        }
        return;
    }
    tickCounter++;
    // Odd ticks are skipped unless the diamond switch is on, which halves the speed.
    if (tickCounter % 2 != 0 && !diamondFlag) return;
    MapManager* map = GetMapManager();
    if (!map) return;
    int left = TruncateToInt(box.left);
    int right = TruncateToInt(box.right);
    if (movingDown)
    {
        // It tests the row just under its box, across its truncated left-to-right columns, and
        // turns back when that row is not clear.
        if (map->IsRowClear(TruncateToInt(box.bottom + 1.0f), left, right))
        {
            box.top += 1.0f;
            box.bottom += 1.0f;
        }
        else
        {
            movingDown = false;
        }
        return;
    }
    // Above the level the open sky would let it climb for ever.
    map->openSky = false;
    if (map->IsRowClear(TruncateToInt(box.top - 1.0f), left, right))
    {
        box.top -= 1.0f;
        box.bottom -= 1.0f;
    }
    else
    {
        movingDown = true;
    }
    map->openSky = true;
}

void Spider::Render()
{
    Texture* frame = frames[(tickCounter / 5) % 4];
    if (!frame) return;
    DrawFrame(frame, DefeatedFlags());
    if (active && !defeated && web) RenderWeb();
}

void Spider::RenderWeb()
{
    int w = web->GetWidth();
    int h = web->GetHeight();
    // A picture without height would never reach the spider.
    if (h <= 0) return;
    // Worked: a box from 100 to 116 and a web 8 wide give x = 104, which centres the picture on
    // the box. For an odd width, half is rounded down.
    float x = (box.left + box.right) / 2.0f - static_cast<float>(w / 2);
    float z = depth - kWebDepthStep;
    glTranslatef(x, 0.0f, z);
    float y = webTop;
    // Worked, with webTop 20, box.top 70 and h 16: whole pieces go at 20, 36 and 52, leaving y =
    // 68. The cut piece then covers 68 to 70 with t = 2/16 = 0.125.
    while (box.top - static_cast<float>(h) > y)
    {
        glTranslatef(0.0f, y, 0.0f);
        web->Draw();
        glTranslatef(0.0f, -y, 0.0f);
        y += static_cast<float>(h);
    }
    // The last piece is cut to fit, not squeezed; a spider that climbed
    // above where its thread began has none.
    if (box.top <= y)
    {
        // Both exits undo the opening translation.
        glTranslatef(-x, 0.0f, -z);
        return;
    }
    float t = (box.top - y) / static_cast<float>(h);
    web->Bind();
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, y);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(static_cast<float>(w), y);
    glTexCoord2f(1.0f, t);
    glVertex2f(static_cast<float>(w), box.top);
    glTexCoord2f(0.0f, t);
    glVertex2f(0.0f, box.top);
    glEnd();
    glTranslatef(-x, 0.0f, -z);
}
