/*
 * Draws the in-level HUD from the player's current readings. LoadImages fills the picture table
 * from the library paths once, and ForgetImage nulls any slot whose picture is forgotten.
 * DrawContents draws the main strip, flight bar, face, missing hearts and letter icons, and skips
 * every picture that is NULL. Nothing is drawn before LoadImages, and only the main strip is drawn
 * while there is no player.
 */
#include "gui/GUISFlightMeter.h"

#include "graphics/FillCuts.h"
#include "graphics/Projection.h"
#include "graphics/Texture.h"
#include "gui/GUILibraryLookup.h"
#include "gui/GUIManager.h"
#include "gui/GUIPlayer.h"
#include "scripting/DataLibrary.h"

#include <GL/gl.h>

// Indexed by the Image enum, so this order must match it.
const char* const GUISFlightMeter::kImagePaths[kImageCount] = {
    "Root/Images/GUI/HUD/Main",  "Root/Images/GUI/HUD/EHeart", "Root/Images/GUI/HUD/FHeart",
    "Root/Images/GUI/HUD/DHappy", "Root/Images/GUI/HUD/DSad",   "Root/Images/GUI/HUD/DDown",
    "Root/Images/GUI/HUD/Bar",   "Root/Images/Envelope/All/Letter",
};

namespace
{
const int kBarX = 43;
const int kBarY = 20;

void DrawImage(Texture* image, int x, int y)
{
    if (image) image->DrawAt(x, y);
}
}

GUISFlightMeter::GUISFlightMeter() : imagesLoaded(false), images()
{
    AddForgetListener(ForgetImage, this);
}

GUISFlightMeter::~GUISFlightMeter()
{
    RemoveForgetListener(ForgetImage, this);
}

void GUISFlightMeter::ForgetImage(const void* object, void* context)
{
    GUISFlightMeter* meter = static_cast<GUISFlightMeter*>(context);
    for (Texture*& image : meter->images)
        if (image == object) image = nullptr;
}

void GUISFlightMeter::LoadImages()
{
    if (imagesLoaded) return;
    imagesLoaded = true;
    for (int i = 0; i < kImageCount; i++) images[i] = FindLibraryTexture(kImagePaths[i]);
}

float GUISFlightMeter::BarWidth(float width, float power)
{
    // A 60-pixel bar at power 1.5 shows 60 x 1.5 / 3 + 2 = 32 pixels; even power 0 shows 2.
    return width * power / 3.0f + 2.0f;
}

// The bar picture shown from its left edge as far as the meter reaches,
// its top row at the quad's top.
void GUISFlightMeter::DrawBar(float power)
{
    Texture* bar = images[kBar];
    if (!bar) return;
    float width = static_cast<float>(bar->GetFullWidth());
    float height = static_cast<float>(bar->GetFullHeight());
    // An empty picture has no width to measure the meter on.
    if (width <= 0.0f) return;
    float shown = BarWidth(width, power);
    // The texture is cut at the same fraction, so the part shown is not stretched.
    float u = shown / width;
    // Tinted red below power 1; white is set again after the quad.
    if (power < 1.0f) glColor3f(1.0f, 0.0f, 0.0f);
    ObserveQuad(*bar, kBarX, kBarY, kBarX + shown, kBarY + height, 0.0f, u, 0.0f, 1.0f);
    bar->Bind();
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(kBarX, kBarY);
    glTexCoord2f(u, 0.0f);
    glVertex2f(kBarX + shown, kBarY);
    glTexCoord2f(u, 1.0f);
    glVertex2f(kBarX + shown, kBarY + height);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(kBarX, kBarY + height);
    glEnd();
    glColor3f(1.0f, 1.0f, 1.0f);
}

void GUISFlightMeter::DrawContents()
{
    if (!imagesLoaded) return;
    PushModelView();
    glTranslatef(x1, y1, 0.0f);
    DrawImage(images[kMain], 0, 0);
    PlayerReadings player;
    if (ReadPlayer(&player))
    {
        DrawBar(player.flightPower);
        switch (player.healthMood)
        {
        case 1: DrawImage(images[kHappy], 3, 3); break;
        case 2: DrawImage(images[kSad], 3, 3); break;
        case 3: DrawImage(images[kDown], 3, 3); break;
        default: break;
        }
        // Health below 0 (hurt again while dying) still leaves five hearts.
        int health = player.health < 0 ? 0 : player.health;
        // Empty hearts fill from the health value up to slot 4. Health 2 draws three, at x 53, 67
        // and 81; health 5 or more draws none.
        for (int i = health; i <= 4; i++) DrawImage(images[kEmptyHeart], 25 + 14 * i, 5);
        if (images[kLetter])
        {
            // Letters go left to right, 9 units apart; an ammo of 0 or less draws none.
            for (int i = 0; i < player.ammo; i++) DrawImage(images[kLetter], 3 + 9 * i, -3);
        }
    }
    PopModelView();
}

GUISFlightMeter* GetFlightMeter()
{
    GUIManager* gui = GetGUIManager();
    return gui ? dynamic_cast<GUISFlightMeter*>(gui->FindObject("FlightMeter")) : nullptr;
}
