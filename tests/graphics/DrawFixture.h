#pragma once

#include "support/EngineFixture.h"
#include "support/PngWriter.h"

#include <cstdint>
#include <string>

// A window with the GL entry points fetched and an 800 by 600 y-down
// projection over a black, depth-free screen; textures draw in white.
class DrawTest : public DisplayTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};

struct Rgba
{
    unsigned char r, g, b, a;
};

// The back-buffer pixel at (x, y) of the 800 by 600 y-down projection.
Rgba PixelAt(int x, int y);
// True when the pixel is within 2 of the given colour on each of r, g, b.
::testing::AssertionResult PixelIs(int x, int y, unsigned char r, unsigned char g, unsigned char b);
