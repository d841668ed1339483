/*
 * Runs and draws the small enemy that either bobs in place or, as a bat, circles its spawn spot.
 * The constructor reads the process-wide bat switch once and borrows the matching pictures.
 * SetPosition stores the spot the orbit is measured from, so it has to run before the first
 * Update. A hovering one is drawn through the palette-swap program with one row of the shared
 * colour table, which InitPaletteTable fills and ResetProcessValues clears; kReset hands that
 * reset to ProcessReset.
 */
#include "actors/Skitterling.h"

#include "core/ProcessReset.h"
#include "graphics/DisplayManager.h"
#include "graphics/PaletteSwap.h"
#include "graphics/Texture.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdlib>

// Only the constructor reads it, so changing it leaves existing Skitterlings as they were.
bool Skitterling::batFlag = false;
bool Skitterling::paletteTableReady = false;
Color Skitterling::paletteTable[kVariants][kSwapColors] = {};

namespace
{
const float kPi = 3.14159265358979f;
const int kHoverFrames = 4;
const int kBatFrames = 6;
const int kBatLap = 240;

const char* const kHoverPaths[kHoverFrames] = {
    "Root/Images/Entities/Skitterling|Anim/0",
    "Root/Images/Entities/Skitterling|Anim/1",
    "Root/Images/Entities/Skitterling|Anim/2",
    "Root/Images/Entities/Skitterling|Anim/3",
};
const char* const kBatPaths[kBatFrames] = {
    "Root/Images/Bat/All/Bat0", "Root/Images/Bat/All/Bat1", "Root/Images/Bat/All/Bat2",
    "Root/Images/Bat/All/Bat3", "Root/Images/Bat/All/Bat4", "Root/Images/Bat/All/Bat5",
};

// The three colours in the hovering pictures that the swap replaces; each row of kPaletteBytes
// gives their replacements in the same order.
const unsigned char kSourceBytes[Skitterling::kSwapColors][3] = {{50, 77, 154}, {62, 94, 187}, {97, 123, 203}};
const unsigned char kPaletteBytes[Skitterling::kVariants][Skitterling::kSwapColors][3] = {
    {{154, 50, 50}, {187, 62, 62}, {203, 97, 97}},
    {{70, 138, 47}, {83, 166, 55}, {96, 192, 63}},
    {{123, 50, 154}, {150, 61, 188}, {171, 97, 203}},
    {{4, 157, 208}, {5, 189, 250}, {47, 200, 251}},
    {{217, 79, 158}, {241, 120, 174}, {245, 158, 198}},
    {{219, 200, 23}, {239, 217, 12}, {252, 232, 64}},
    {{159, 106, 53}, {191, 128, 64}, {202, 149, 96}},
    {{20, 22, 22}, {41, 44, 44}, {62, 66, 66}},
};

Color FromBytes(const unsigned char rgb[3])
{
    Color c;
    c.SetRGBABytes(rgb[0], rgb[1], rgb[2], 255);
    return c;
}

// The ticks of the 30-tick bob at which the hovering one moves, and which
// way: up two, down four, up two, so it ends where it began.
int HoverStep(int r)
{
    switch (r)
    {
    case 4:
    case 7:
    case 25:
    case 27: return -1;
    case 11:
    case 15:
    case 19:
    case 23: return 1;
    default: return 0;
    }
}
}

// colorVariant comes out from -1 to 7, and -1 (its own colours) is as likely as each row.
// tickCounter starts anywhere in the lap, so neighbours are out of step.
Skitterling::Skitterling()
    : isBat(batFlag), spotX(0.0f), spotY(0.0f), colorVariant(rand() % 9 - 1), tickCounter(rand() % 240),
      frames{}, fallSpeed(0.0f)
{
    if (isBat)
    {
        box.right = 18.0f;
        box.bottom = 9.0f;
        drawOffsetX = -7.0f;
        drawOffsetY = -3.0f;
        for (int i = 0; i < kBatFrames; i++) pictures.BorrowTexture(&frames[i], kBatPaths[i]);
    }
    else
    {
        box.right = 20.0f;
        box.bottom = 7.0f;
        drawOffsetX = -2.0f;
        drawOffsetY = -10.0f;
        for (int i = 0; i < kHoverFrames; i++) pictures.BorrowTexture(&frames[i], kHoverPaths[i]);
    }
}

// The spot the bat circles is where it was placed, at the box's left and top edges.
void Skitterling::SetPosition(float x, float y)
{
    RootEnemy::SetPosition(x, y);
    spotX = x;
    spotY = y;
}

void Skitterling::OnStomped()
{
    Defeat(&fallSpeed);
}

void Skitterling::Update()
{
    if (DestructIfOutsideView()) return;
    if (defeated)
    {
        FallDefeated(&fallSpeed);
        return;
    }
    tickCounter++;
    if (isBat)
    {
        // Worked: tickCounter 60 gives a = pi/2, so the box sits at spotX, spotY + 6; at 0 or 240
        // it sits 12 right of the spot. The box is rebuilt from the spot each tick, so the orbit
        // cannot drift.
        float a = static_cast<float>(tickCounter) / static_cast<float>(kBatLap) * kPi * 2.0f;
        box.left = spotX + 12.0f * cosf(a);
        box.top = spotY + 6.0f * sinf(a);
        box.right = box.left + 18.0f;
        box.bottom = box.top + 9.0f;
        return;
    }
    // The hovering one moves its box from where it already is, one pixel on a step tick and not at
    // all on the other 22 ticks of the 30.
    int step = HoverStep(tickCounter % 30);
    if (step != 0) OffsetHitboxY(&box, static_cast<float>(step));
}

void Skitterling::Render()
{
    // A frame lasts 5 ticks, so bat frames cycle every 30 ticks and hovering frames every 20.
    if (isBat) RenderBat(frames[(tickCounter / 5) % kBatFrames]);
    else RenderHovering(frames[(tickCounter / 5) % kHoverFrames]);
}

void Skitterling::RenderHovering(Texture* frame)
{
    if (!frame) return;
    DisplayManager* display = GetDisplayManager();
    // A variant outside 0 to 7, or no display manager, draws the frame in its own colours.
    if (colorVariant < 0 || colorVariant >= kVariants || !display)
    {
        DrawFrame(frame, DefeatedFlags());
        return;
    }
    display->UseProgram("XPaletteSwap");
    unsigned program = display->currentProgram;
    if (program != 0)
    {
        SetPaletteSwapColorCount(program, kSwapColors);
        // Source colour k is paired with the variant's k-th table colour. The table is read as it
        // stands, so it holds the scheme only after InitPaletteTable.
        for (int k = 0; k < kSwapColors; k++)
            SetPaletteSwapColor(program, k, GetSourceColor(k), paletteTable[colorVariant][k]);
    }
    DrawFrame(frame, DefeatedFlags());
    display->UseProgram(nullptr);
}

void Skitterling::RenderBat(Texture* frame)
{
    if (!frame) return;
    glTranslatef(box.left, box.top, depth);
    glTranslatef(drawOffsetX, drawOffsetY, 0.0f);
    // Bat pictures are drawn at half size. The steps are undone in reverse, so PostRender gets the
    // box corner at full scale and the caller's matrix comes back.
    glScalef(0.5f, 0.5f, 0.5f);
    frame->DrawFlipped(0, 0, DefeatedFlags());
    glScalef(2.0f, 2.0f, 2.0f);
    glTranslatef(-drawOffsetX, -drawOffsetY, 0.0f);
    PostRender();
    glTranslatef(-box.left, -box.top, -depth);
}

void Skitterling::InitPaletteTable()
{
    if (paletteTableReady) return;
    paletteTableReady = true;
    for (int v = 0; v < kVariants; v++)
        for (int k = 0; k < kSwapColors; k++) paletteTable[v][k] = FromBytes(kPaletteBytes[v][k]);
}

Color Skitterling::GetPaletteColor(int variant, int k)
{
    if (variant < 0 || variant >= kVariants || k < 0 || k >= kSwapColors) return Color{0.0f, 0.0f, 0.0f, 1.0f};
    return paletteTable[variant][k];
}

Color Skitterling::GetSourceColor(int k)
{
    if (k < 0 || k >= kSwapColors) return Color{0.0f, 0.0f, 0.0f, 1.0f};
    return FromBytes(kSourceBytes[k]);
}

void Skitterling::ResetProcessValues()
{
    batFlag = false;
    paletteTableReady = false;
    for (auto& row : paletteTable)
        for (Color& c : row) c = Color{0.0f, 0.0f, 0.0f, 0.0f};
}

namespace
{
const ProcessReset kReset("actors", "bat switch and colour table", Skitterling::ResetProcessValues);
}
