/*
 * Checks Color's setters and what the drawing primitives leave behind in GL state. Byte setters
 * keep only the low 8 bits of each value and divide by 255, float setters store values unclamped,
 * and the RGB forms set alpha to 1. The primitives test draws into the DrawTest framebuffer and
 * reads pixels back.
 */
#include "graphics/Color.h"
#include "graphics/DrawFixture.h"
#include "graphics/DrawPrimitives.h"
#include "graphics/Texture.h"
#include "graphics/TextureUpload.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

TEST(ColorSetters, BytesAreDividedAndFloatsKept)
{
    Color c;
    c.SetRGB(255, 128, 0);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    // 256 has low byte 0, so red becomes 0/255 = 0.
    EXPECT_FLOAT_EQ(c.SetRGB(256, 0, 0).r, 0.0f);  // only the low 8 bits count
    // 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(c.SetRGBA(10, 20, 30, 51).a, 0.2f);
    EXPECT_FLOAT_EQ(c.SetRGBABytes(0, 0, 0, 255).a, 1.0f);
    // Out-of-range floats such as 2 and -1 are stored as given, not clamped.
    c.SetRGBAf(2.0f, -1.0f, 0.5f, 3.0f);
    EXPECT_FLOAT_EQ(c.r, 2.0f);
    EXPECT_FLOAT_EQ(c.g, -1.0f);
    EXPECT_FLOAT_EQ(c.a, 3.0f);
    EXPECT_FLOAT_EQ(c.SetRGBf(0.25f, 0.5f, 0.75f).a, 1.0f);
}

class PrimitivesTest : public DrawTest
{
};

TEST_F(PrimitivesTest, ShapesDrawAndLeaveTheColourWhite)
{
    DrawRectFilled(10, 10, 20, 20, 1, 0, 0, 1);
    EXPECT_TRUE(PixelIs(15, 15, 255, 0, 0));
    // A one-pixel outline: (35,30) lies on the top edge and is green, while the inside pixel
    // (35,35) is never drawn and stays black.
    DrawRectOutline(30.5f, 30.5f, 40.5f, 40.5f, 0, 1, 0, 1, 1);
    EXPECT_TRUE(PixelIs(35, 30, 0, 255, 0));
    EXPECT_TRUE(PixelIs(35, 35, 0, 0, 0));
    const ConvexPolygon triangle[] = {3, 50, 50, 60, 50, 50, 60};
    DrawPolygon(triangle, 0, 0, 1, 1, 2.0f);
    // The expected pixels fit the triangle drawn at twice its size: (102,102) lies inside the
    // corner at (100,100), while (118,118) lies beyond the long side, where x+y=220.
    EXPECT_TRUE(PixelIs(102, 102, 0, 0, 255));
    EXPECT_TRUE(PixelIs(118, 118, 0, 0, 0));
    // A null polygon must be accepted without drawing.
    DrawPolygon(nullptr, 1, 1, 1, 1, 1);

    // Texturing is back on and the colour white: a texture shows its own texels.
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    const unsigned char texel[4] = {10, 200, 90, 255};
    Texture texture;
    texture.InitWithGLTexture(CreateTexture(texel, 1, 1));
    texture.DrawAt(300, 300);
    EXPECT_TRUE(PixelIs(300, 300, 10, 200, 90));

    Color c;
    SetGLColor(c.SetRGBA(255, 0, 255, 255));
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    EXPECT_FLOAT_EQ(current[1], 0.0f);
    // With the flag false the second colour is chosen, so green becomes 1.
    SetGLColorChoice(false, c, Color{0, 1, 0, 1});
    glGetFloatv(GL_CURRENT_COLOR, current);
    EXPECT_FLOAT_EQ(current[1], 1.0f);
}
