/*
 * Draws the loading screen from inside texture uploads. Boot loads nine textures and then installs
 * LoadInterruptHook, so each later upload calls Update on the engine's current LoadInterrupt.
 * Begin resets the counters for a run. Update counts the upload and, at most once per
 * kRedrawInterval of the injected clock, bumps the redraw count and draws a full frame, flipping
 * the display itself. The icon cycles every redrawsPerIcon redraws, and the bar fills by uploads
 * over expected.
 */
#include "graphics/LoadInterrupt.h"

#include "core/DebugPrint.h"
#include "graphics/Projection.h"
#include "graphics/ScreenRecord.h"
#include "graphics/Texture.h"
#include "graphics/TextureSettings.h"

#include <GL/gl.h>
#include <allegro5/allegro.h>
#include <cstdio>

namespace
{
// About 1/60 s. Uploads closer together than this are counted but not drawn.
const double kRedrawInterval = 0.01667;

void DrawTexturedQuad(Texture* texture, float x1, float y1, float x2, float y2)
{
    // An image that failed to load has nothing to show.
    if (!texture || texture->GetGLTexture() == 0) return;
    texture->Bind();
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(x1, y1);
    glTexCoord2f(1, 0);
    glVertex2f(x2, y1);
    glTexCoord2f(1, 1);
    glVertex2f(x2, y2);
    glTexCoord2f(0, 1);
    glVertex2f(x1, y2);
    glEnd();
}
}

LoadInterrupt::LoadInterrupt()
    : suppressed(false), active(false), uploads(0), redraws(0), expected(1), redrawsPerIcon(8), hideBackground(false),
      icons{}, background(nullptr), lastRedraw(0.0), clock(al_get_time)
{
}

LoadInterrupt::~LoadInterrupt()
{
    // Clears the hook only when it is this engine's hook and this object is the current screen, so
    // destroying another instance leaves the live hook alone.
    if (TextureUploadHook == LoadInterruptHook && GetLoadInterrupt() == this) TextureUploadHook = nullptr;
    for (Texture*& icon : icons) delete icon;
    delete background;
}

void LoadInterrupt::SetClock(Clock source)
{
    // A NULL source falls back to Allegro's clock, so Update never calls through NULL.
    clock = source ? source : al_get_time;
}

void LoadInterrupt::Boot()
{
    active = true;
    for (int i = 0; i < 8; i++)
    {
        char path[64];
        snprintf(path, sizeof path, "Data/Graphics/Loading/LoadImage%i.png", i);
        // Boot may run again, so the old icon is deleted first. On the first run the slots are
        // NULL from icons{}.
        delete icons[i];
        icons[i] = new Texture();
        icons[i]->LoadFromFile(path);
    }
    delete background;
    background = new Texture();
    background->LoadFromFile("Data/Graphics/Loading/MVBackground.png");
    // Installed last, so these nine uploads do not count.
    TextureUploadHook = LoadInterruptHook;
}

void LoadInterrupt::Begin(int count)
{
    uploads = 0;
    redraws = 0;
    // A count below 1 becomes 1, so GetProgress never divides by zero. For example, Begin(0)
    // followed by three uploads gives 3/1, which is clamped to a full bar.
    expected = count < 1 ? 1 : count;
    lastRedraw = clock();
}

int LoadInterrupt::GetIconFrame() const
{
    // With redrawsPerIcon 8, redraws 0 to 7 show frame 0 and 8 to 15 show frame 1. Redraw 64 wraps
    // back to frame 0.
    return (redraws / redrawsPerIcon) % 8;
}

float LoadInterrupt::GetProgress() const
{
    float p = static_cast<float>(uploads) / static_cast<float>(expected);
    // Uploads can outnumber expected; the clamp keeps the bar inside its outline.
    if (p > 1.0f) p = 1.0f;
    if (p < 0.0f) p = 0.0f;
    return p;
}

void LoadInterrupt::Update()
{
    DebugPushPrint(false, "[LoadInterrupt] Begin\n");
    if (!active || suppressed)
    {
        DebugPopPrint("[LoadInterrupt] Suppressed\n");
        return;
    }
    // Counted before the timing test, so uploads whose redraw is skipped still advance the bar.
    uploads++;
    double now = clock();
    if (now - lastRedraw < kRedrawInterval)
    {
        DebugPopPrint("[LoadInterrupt] Too Soon\n");
        return;
    }
    lastRedraw = now;
    redraws++;
    // Without a window there is nothing to draw into; the run still counts.
    if (GetScreenRecord()->display) Draw();
    DebugPopPrint("[LoadInterrupt] Finished normally\n");
}

void LoadInterrupt::Draw()
{
    Texture* icon = icons[GetIconFrame()];
    float p = GetProgress();

    // Uses a fixed 800 by 600 layout: the picture spans y 0 to 580, the icon is a 96-unit square
    // just above the bar, and the bar fills y 580 to 600.
    PushOrthoProjection(800, 600);
    glClearDepth(1.0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);

    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    if (!hideBackground) DrawTexturedQuad(background, 0, 0, 800, 580);
    DrawTexturedQuad(icon, 0, 484, 96, 580);

    glDisable(GL_TEXTURE_2D);
    glColor4f(0, 0.5f, 0, 1);
    glBegin(GL_LINE_STRIP);
    glVertex2f(0, 580);
    glVertex2f(800, 580);
    glVertex2f(800, 600);
    glVertex2f(0, 600);
    glEnd();
    glColor4f(0, 1, 0, 1);
    glBegin(GL_QUADS);
    glVertex2f(1, 581);
    // The fill starts one unit inside the outline and spans 798 units at p = 1, so at p = 0.5 it
    // reaches x 400.
    glVertex2f(1 + 798 * p, 581);
    glVertex2f(1 + 798 * p, 599);
    glVertex2f(1, 599);
    glEnd();

    PopProjection();
    al_flip_display();
}

void LoadInterrupt::PrintSummary() const
{
    fprintf(stderr, "[Load Interrupt]\n");
    fprintf(stderr, " Completed loading action!\n");
    fprintf(stderr, " Counter was %i/%i\n", uploads, expected);
}

void LoadInterruptHook()
{
    LoadInterrupt* screen = GetLoadInterrupt();
    if (screen) screen->Update();
}
