#include "graphics/DrawFixture.h"
#include "graphics/Font.h"
#include "graphics/FontGlyph.h"
#include "graphics/Projection.h"
#include "graphics/TextureSettings.h"
#include "support/StderrCapture.h"

#include <GL/gl.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
const char* const kSystemFont = PELLU_SOURCE_DIR "/game/Data/ZizurOvoro.ttf";

// Pixels in [x0, x1) by [y0, y1) of the y-down screen that are not black.
int LitPixels(int x0, int y0, int x1, int y1)
{
    int w = x1 - x0, h = y1 - y0;
    std::vector<unsigned char> buffer(static_cast<size_t>(w) * h * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(x0, 600 - y1, w, h, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
    int lit = 0;
    for (int i = 0; i < w * h; i++)
        if (buffer[i * 4] > 100 || buffer[i * 4 + 1] > 100 || buffer[i * 4 + 2] > 100) lit++;
    return lit;
}

struct StackDepths
{
    GLint model, projection, attributes;
    bool operator==(const StackDepths& o) const
    {
        return model == o.model && projection == o.projection && attributes == o.attributes;
    }
};

StackDepths Depths()
{
    StackDepths d{};
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &d.model);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &d.projection);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &d.attributes);
    return d;
}

bool ModelViewIs(const GLfloat expected[16])
{
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (int i = 0; i < 16; i++)
        if (m[i] - expected[i] > 1e-4f || expected[i] - m[i] > 1e-4f) return false;
    return true;
}
}

class FontTest : public DrawTest
{
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        BootFreeType();
    }
};

TEST_F(FontTest, TrueTypeLineStandsOnItsBaseline)
{
    Font font;
    {
        StderrCapture capture;
        font.LoadTrueType(kSystemFont, 0, 0);
        EXPECT_NE(capture.Text().find("Booted font with "), std::string::npos);
    }
    ASSERT_TRUE(font.IsLoaded());
    ASSERT_NE(font.GetAtlasTexture(), 0u);
    int width = font.GetTextWidth("HH");
    EXPECT_GT(width, 40);

    // The y-down form: flipped rows and an align mode other than 1.
    StackDepths before = Depths();
    font.SetAlignMode(-1);
    font.DrawText(100, 200, Font::kFlipRows, "HH");
    EXPECT_TRUE(Depths() == before);
    EXPECT_GT(LitPixels(100, 150, 100 + width, 200), 500);
    EXPECT_EQ(LitPixels(100, 202, 100 + width, 260), 0);
    EXPECT_EQ(LitPixels(40, 140, 98, 260), 0);
    // Upright: the bar of an H lies at mid height, stems reach the top.
    EXPECT_GT(LitPixels(100, 150, 100 + width, 160), 0);

    // The frame-rate form: atlas lists of a y-up space, scaled by -0.25.
    glClear(GL_COLOR_BUFFER_BIT);
    Font counter;
    {
        StderrCapture quiet;
        counter.LoadTrueType(kSystemFont, 0, 0);
    }
    PushModelView();
    glTranslatef(400, 300, 0);
    glScalef(0.25f, -0.25f, 1);
    counter.DrawText(0, 0, Font::kCentre, "88.8");
    PopModelView();
    int half = counter.GetTextWidth("88.8") / 8;
    EXPECT_GT(LitPixels(400 - half - 2, 285, 400 + half + 2, 300), 40);
    EXPECT_EQ(LitPixels(380, 302, 420, 320), 0);
    EXPECT_EQ(LitPixels(380, 260, 420, 283), 0);
    EXPECT_TRUE(Depths() == before);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A font whose glyphs are huge (the picture fuzzer made one of glyphs 1952
// pixels high, which asked for an atlas of 750 MB) gets no atlas taller than
// the largest texture; its glyphs are drawn one by one all the same.
TEST_F(FontTest, AnAtlasHigherThanTheLargestTextureIsNotMade)
{
    gMaxTextureSize = 16;
    Font font;
    StderrCapture capture;
    font.LoadTrueType(kSystemFont, 0, 0);
    std::string text = capture.Text();
    EXPECT_NE(text.find("Cannot build a glyph atlas of 1024x"), std::string::npos) << text;
    EXPECT_NE(text.find("higher than the largest texture the graphics driver holds (16)"), std::string::npos) << text;
    ASSERT_TRUE(font.IsLoaded());
    EXPECT_EQ(font.GetAtlasTexture(), 0u);
    font.SetAlignMode(-1);
    font.DrawText(100, 200, Font::kFlipRows, "HH");
    EXPECT_GT(LitPixels(100, 150, 100 + font.GetTextWidth("HH"), 200), 500);
}

TEST_F(FontTest, ScalesAndBracketsLeaveTheMatrixAsFound)
{
    Font font;
    {
        StderrCapture quiet;
        font.LoadTrueType(kSystemFont, 0, 0);
    }
    ASSERT_TRUE(font.IsLoaded());
    GLfloat identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    StackDepths before = Depths();
    font.DrawText(0, 0, 0, "AB");
    EXPECT_TRUE(ModelViewIs(identity));
    font.SetScale(0.5f);
    font.DrawText(0, 0, 0, "AB");
    EXPECT_TRUE(ModelViewIs(identity));
    EXPECT_TRUE(Depths() == before);

    // Both draws after SetScale are scaled; SetNextScale only the next.
    // (The y-down form again: glyphs recompiled to stand on the pen line.)
    font.SetAlignMode(-1);
    glClear(GL_COLOR_BUFFER_BIT);
    font.DrawText(100, 100, Font::kFlipRows, "W");
    int halfScale = LitPixels(60, 40, 200, 110);
    glClear(GL_COLOR_BUFFER_BIT);
    font.DrawText(100, 100, Font::kFlipRows, "W");
    EXPECT_EQ(LitPixels(60, 40, 200, 110), halfScale);
    glClear(GL_COLOR_BUFFER_BIT);
    font.SetNextScale(2.0f);
    font.DrawText(100, 100, Font::kFlipRows, "W");
    int doubled = LitPixels(60, 0, 300, 110);
    EXPECT_GT(doubled, halfScale * 8);
    EXPECT_EQ(LitPixels(0, 102, 800, 600), 0);
    glClear(GL_COLOR_BUFFER_BIT);
    font.DrawText(100, 100, Font::kFlipRows, "W");
    EXPECT_EQ(LitPixels(60, 40, 200, 110), halfScale);

    // A byte of 200 is skipped without an advance.
    EXPECT_EQ(font.GetTextWidth("A\xC8" "B"), font.GetTextWidth("AB"));
    EXPECT_EQ(font.GetTextWidth(nullptr), font.GetTextWidth("NULL"));

    Font missing;
    missing.LoadTrueType("Data/NoSuchFont.ttf", 0, 0);
    EXPECT_TRUE(missing.IsNotLoaded());
    EXPECT_EQ(missing.GetTextWidth("abc"), 1);
    missing.DrawText(10, 10, 0, "abc");
}

TEST_F(FontTest, BitmapFontDrawsCellsUprightAtTheirWidths)
{
    // 128 cells of 4 by 6 pixels. "A" lights columns 0 to 2 of its top
    // three rows, "B" columns 0 and 1 of every row; the rest is clear.
    const int w = 512, h = 6;
    std::vector<unsigned char> image(w * h * 4, 0);
    auto light = [&](int x, int y) {
        unsigned char* p = &image[(y * w + x) * 4];
        p[0] = p[1] = p[2] = p[3] = 255;
    };
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 3; x++) light(65 * 4 + x, y);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < 2; x++) light(66 * 4 + x, y);
    ASSERT_TRUE(WritePng("Alphabet.png", image.data(), w, h));

    Font font;
    font.LoadBitmapFont("Alphabet.png", false);
    ASSERT_TRUE(font.IsLoaded());
    EXPECT_EQ(font.GetGlyphWidth('A'), 2);
    EXPECT_EQ(font.GetGlyphWidth('B'), 1);
    EXPECT_EQ(font.GetGlyphWidth(' '), 0);
    EXPECT_EQ(font.GetTextWidth("AB"), 10);

    StackDepths before = Depths();
    // Advances: width(A) + 1 = 3, then width(space) + 3 = 3: B at x + 6.
    font.DrawText(100, 100, 0, "A B\xC8");
    EXPECT_TRUE(Depths() == before);
    EXPECT_TRUE(PixelIs(100, 100, 255, 255, 255));
    EXPECT_TRUE(PixelIs(102, 102, 255, 255, 255));
    EXPECT_TRUE(PixelIs(101, 104, 0, 0, 0));  // upright: A is lit only at the top
    EXPECT_TRUE(PixelIs(103, 100, 0, 0, 0));
    EXPECT_TRUE(PixelIs(105, 100, 0, 0, 0));
    EXPECT_TRUE(PixelIs(106, 105, 255, 255, 255));
    EXPECT_TRUE(PixelIs(107, 100, 255, 255, 255));
    EXPECT_TRUE(PixelIs(108, 100, 0, 0, 0));
    EXPECT_TRUE(PixelIs(110, 100, 0, 0, 0));  // code 200 draws nothing
    EXPECT_EQ(font.GetTextWidth("A\xC8"), 5);

    Font noImage;
    noImage.LoadBitmapFont("Missing.png", false);
    EXPECT_TRUE(noImage.IsLoaded());
    noImage.DrawText(200, 200, 0, "AB");
    EXPECT_TRUE(PixelIs(201, 201, 0, 0, 0));
}

TEST(AtlasPacking, GlyphsWrapToTheNextRow)
{
    AtlasPacker packer(1024);
    float x = -1, y = -1;
    packer.Place(600, 10, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    packer.Place(400, 20, &x, &y);
    EXPECT_EQ(x, 600);
    EXPECT_EQ(y, 0);
    packer.Place(24, 5, &x, &y);  // ends exactly at 1024: stays
    EXPECT_EQ(x, 1000);
    EXPECT_EQ(y, 0);
    packer.Place(100, 30, &x, &y);  // would end at 1124
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 30);  // the closed row's height counts this glyph
    packer.Place(50, 8, &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 30);
    EXPECT_EQ(packer.Height(), 60);
}
