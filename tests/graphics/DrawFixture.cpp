/*
 * Sets up an 800 by 600 drawing fixture on top of DisplayTest and reads pixels back for checks.
 * SetUp pushes an ortho projection and clears the screen, and TearDown pops that projection and
 * resets the texture state. PixelAt and PixelIs turn y-down screen coordinates into read-back rows
 * and compare colours within a small tolerance.
 */
#include "graphics/DrawFixture.h"

#include "engine/EngineRecord.h"

#include "graphics/GLEntryPoints.h"
#include "graphics/Projection.h"
#include "graphics/TextureSettings.h"

#include <GL/gl.h>
#include <allegro5/allegro.h>

void DrawTest::SetUp()
{
    DisplayTest::SetUp();
    // Returns here so that no GL call is made after the base setup has skipped the test or failed
    // fatally.
    if (IsSkipped() || HasFatalFailure()) return;
    WrangleGLFunctions();
    glViewport(0, 0, 800, 600);
    PushOrthoProjection(800, 600);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
}

void DrawTest::TearDown()
{
    // The pop runs only when a display exists, which matches the push SetUp makes only after a
    // display came up.
    if (GetEngineRecord()->display) PopProjection();
    ResetTextureSettings();
    DiscardPendingTiles();
    TextureUploadHook = nullptr;
    DisplayTest::TearDown();
}

Rgba PixelAt(int x, int y)
{
    unsigned char rgba[4];
    // Turns the y-down coordinate into a bottom-up row of the 600-row screen, so y 0 reads row 599
    // and y 599 reads row 0.
    ReadBackPixel(x, 599 - y, rgba);
    return Rgba{rgba[0], rgba[1], rgba[2], rgba[3]};
}

::testing::AssertionResult PixelIs(int x, int y, unsigned char r, unsigned char g, unsigned char b)
{
    Rgba p = PixelAt(x, y);
    // The match allows a difference of 2 either way, so 253 matches 255 and 252 does not.
    auto near = [](int a, int b) { return a - b <= 2 && b - a <= 2; };
    if (near(p.r, r) && near(p.g, g) && near(p.b, b)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int(p.r) << ", " << int(p.g)
                                         << ", " << int(p.b) << "), expected (" << int(r) << ", " << int(g) << ", "
                                         << int(b) << ")";
}
