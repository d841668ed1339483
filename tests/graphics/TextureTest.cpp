#include "graphics/DrawFixture.h"
#include "graphics/ImageData.h"
#include "graphics/Texture.h"
#include "graphics/TextureSettings.h"
#include "graphics/TextureUpload.h"
#include "support/PngWriter.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace
{
// 2 by 2 texels stored bottom row first, as IMAGE lumps are:
// the bottom row red, green; the top row blue, white.
const unsigned char kQuadTexels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

int gHookCalls = 0;
void CountHook()
{
    gHookCalls++;
}
}

class TextureTest : public DrawTest
{
};

TEST_F(TextureTest, DrawsUprightMirroredAndTrimmed)
{
    Texture texture;
    texture.InitWithGLTexture(CreateTexture(kQuadTexels, 2, 2));
    ASSERT_EQ(texture.GetWidth(), 2);
    ASSERT_EQ(texture.GetFullHeight(), 2);

    struct Case
    {
        int flags;
        unsigned char topLeft[3], topRight[3], bottomLeft[3];
    } cases[] = {
        {0, {0, 0, 255}, {255, 255, 255}, {255, 0, 0}},
        {1, {255, 255, 255}, {0, 0, 255}, {0, 255, 0}},
        {2, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
        {3, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}},
    };
    int x = 100;
    for (const Case& c : cases)
    {
        texture.DrawFlipped(x, 100, c.flags);
        EXPECT_TRUE(PixelIs(x, 100, c.topLeft[0], c.topLeft[1], c.topLeft[2])) << "flags " << c.flags;
        EXPECT_TRUE(PixelIs(x + 1, 100, c.topRight[0], c.topRight[1], c.topRight[2])) << "flags " << c.flags;
        EXPECT_TRUE(PixelIs(x, 101, c.bottomLeft[0], c.bottomLeft[1], c.bottomLeft[2])) << "flags " << c.flags;
        x += 10;
    }

    // A trimmed frame mirrors inside its full frame: full width 32, width 2,
    // trim x 4 starts at x + 4, mirrored at x + 32 - 2 - 4.
    texture.SetFullSize(32, 2);
    texture.SetOffset(4, 0);
    texture.DrawFlipped(200, 200, 0);
    EXPECT_TRUE(PixelIs(204, 200, 0, 0, 255));
    EXPECT_TRUE(PixelIs(203, 200, 0, 0, 0));
    texture.DrawFlipped(300, 200, 1);
    EXPECT_TRUE(PixelIs(326, 200, 255, 255, 255));
    EXPECT_TRUE(PixelIs(304, 200, 0, 0, 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // An IMAGE lump can give the most negative trim offset: the mirrored
    // origin is worked out without overflowing (found by the picture fuzzer)
    // and the picture lands far outside the window.
    texture.SetOffset(INT_MIN, INT_MIN);
    glClear(GL_COLOR_BUFFER_BIT);
    for (int flags = 0; flags < 4; flags++) texture.DrawFlipped(0, 0, flags);
    texture.PushOffset();
    texture.PopOffset();
    EXPECT_TRUE(PixelIs(0, 0, 0, 0, 0));
}

TEST_F(TextureTest, ListsCompileOnFirstUseOfEachMirrorCombination)
{
    Texture texture;
    texture.InitWithGLTexture(CreateTexture(kQuadTexels, 2, 2));
    texture.DrawFlipped(0, 0, 3);
    EXPECT_EQ(texture.GetDisplayList(0), 0u);
    EXPECT_NE(texture.GetDisplayList(3), 0u);
    texture.DrawFlipped(0, 0, 0);
    EXPECT_NE(texture.GetDisplayList(0), 0u);

    // A new GL texture drops the lists; drawing compiles them afresh.
    texture.SetGLTexture(CreateTexture(kQuadTexels, 2, 2), true);
    EXPECT_EQ(texture.GetDisplayList(0), 0u);

    Texture empty;
    empty.LoadFromFile("Missing/NoSuchImage.png");
    empty.DrawFlipped(400, 400, 0);
    EXPECT_EQ(empty.GetDisplayList(0), 0u);
    EXPECT_TRUE(PixelIs(400, 400, 0, 0, 0));
}

TEST_F(TextureTest, RgbaAndDxt1UploadsAndTheirRefusals)
{
    gHookCalls = 0;
    TextureUploadHook = CountHook;

    // One DXT1 block of 4 by 4 texels, all colour 0 (pure red in RGB565).
    const unsigned char dxt1[8] = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
    Texture red;
    red.InitWithGLTexture(CreateTextureEx(dxt1, 4, 4, 0, kTextureDXT1RGB, 8));
    ASSERT_NE(red.GetGLTexture(), 0u);
    red.DrawAt(500, 100);
    EXPECT_TRUE(PixelIs(501, 102, 255, 0, 0));

    Texture rgba;
    rgba.InitWithGLTexture(CreateTextureEx(kQuadTexels, 2, 2, 0, kTextureRGBA, 16));
    ASSERT_NE(rgba.GetGLTexture(), 0u);
    rgba.DrawAt(520, 100);
    EXPECT_TRUE(PixelIs(521, 101, 0, 255, 0));
    EXPECT_EQ(gHookCalls, 2);

    // One texel whatever size is given.
    unsigned single = CreateTextureEx(kQuadTexels, 64, 64, 0, kTextureSingleTexel, 4);
    ASSERT_NE(single, 0u);
    Texture one;
    one.InitWithGLTexture(single);
    EXPECT_EQ(one.GetWidth(), 1);
    EXPECT_EQ(one.GetHeight(), 1);

    StderrCapture capture;
    EXPECT_EQ(CreateTextureEx(kQuadTexels, 2, 2, 0, kTextureNone2, 16), 0u);
    EXPECT_EQ(CreateTextureEx(kQuadTexels, 2, 2, 0, 8, 16), 0u);
    // Less data than GL reads for the format: refused, not over-read.
    EXPECT_EQ(CreateTextureEx(kQuadTexels, 2, 2, 0, kTextureRGBA, 15), 0u);
    EXPECT_EQ(CreateTextureEx(dxt1, 8, 4, 0, kTextureDXT1RGB, 8), 0u);
    EXPECT_EQ(CreateTextureEx(nullptr, 2, 2, 0, kTextureRGBA, 16), 0u);
    std::string text = capture.Text();
    EXPECT_NE(text.find("Warning: 8 is not a valid compression flag!\n"), std::string::npos);
    EXPECT_EQ(text.find("Warning: 2 "), std::string::npos);
    EXPECT_NE(text.find("15 bytes given for a 2x2 texture of compression flag 1, which needs 16"), std::string::npos);
    EXPECT_NE(text.find("8 bytes given for a 8x4 texture of compression flag 3, which needs 16"), std::string::npos);
    EXPECT_EQ(gHookCalls, 3);
}

TEST_F(TextureTest, OversizeImageFileIsTiledAndDrawnUpright)
{
    // With the limit forced to 4, pictures with a side past it and no more
    // pixels than one 4 by 4 texture: 8 by 2 becomes 2 by 1 tiles, 2 by 8
    // 1 by 2 tiles. Each pixel is coloured by its place: red 30 per column,
    // green 30 per row.
    struct Shape
    {
        int w, h, columns, rows;
    } shapes[] = {{8, 2, 2, 1}, {2, 8, 1, 2}};
    for (const Shape& shape : shapes)
    {
        const int w = shape.w, h = shape.h;
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        unsigned char pixels[16 * 4];
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
            {
                unsigned char* p = pixels + (y * w + x) * 4;
                p[0] = static_cast<unsigned char>(30 * x);
                p[1] = static_cast<unsigned char>(30 * y);
                p[2] = 100;
                p[3] = 255;
            }
        ASSERT_TRUE(WritePng("Tiled.png", pixels, w, h));
        gMaxTextureSize = 4;
        gHookCalls = 0;
        TextureUploadHook = CountHook;

        Texture texture;
        {
            StderrCapture capture;
            texture.LoadFromFile("Tiled.png");
            std::string sizes = " Sizes were " + std::to_string(shape.columns) + "x" + std::to_string(shape.rows) +
                                " textures\n";
            EXPECT_NE(capture.Text().find("Detected multi-texture in 0 Tiled.png\n" + sizes), std::string::npos);
        }
        ASSERT_TRUE(texture.IsTiled());
        EXPECT_EQ(texture.GetTileColumns(), shape.columns);
        EXPECT_EQ(texture.GetTileRows(), shape.rows);
        EXPECT_EQ(texture.GetWidth(), w);
        EXPECT_EQ(texture.GetHeight(), h);
        EXPECT_EQ(gHookCalls, 2);
        EXPECT_FALSE(gPendingTiles.pending);

        glClear(GL_COLOR_BUFFER_BIT);
        texture.DrawFlipped(300, 100, 3);  // flags do not apply to tiles
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                EXPECT_TRUE(PixelIs(300 + x, 100 + y, 30 * x, 30 * y, 100)) << x << "," << y;
        EXPECT_TRUE(PixelIs(300 + w, 100, 0, 0, 0));

        // Tiles an earlier upload left pending are never adopted by a later
        // load that fails.
        {
            StderrCapture quiet;
            EXPECT_EQ(CreateTexture(pixels, w, h), 0u);
        }
        EXPECT_TRUE(gPendingTiles.pending);
        Texture missing;
        missing.LoadFromFile("NoSuchFile.png");
        EXPECT_FALSE(missing.IsTiled());
        EXPECT_EQ(missing.GetWidth(), 0);
        EXPECT_FALSE(gPendingTiles.pending);
    }
}

// A picture with more pixels than one texture of the largest size holds is
// refused with one line naming it: a PNG from its header, before it is
// decoded (a small file can hold a picture of gigabytes), other formats
// once decoded, before their pixels are copied.
TEST_F(TextureTest, PicturesLargerThanTheLargestTextureAreRefused)
{
    TempDir dir;
    dir.Enter();
    gMaxTextureSize = 4;
    auto grey = [](int, int) { return FixturePixel{80, 80, 80, 255}; };
    struct Case
    {
        const char* file;
        int w, h;
        bool loads;
    } cases[] = {
        {"Fits.png", 4, 4, true},     {"Strip.png", 16, 1, true},   {"Wide.png", 17, 1, false},
        {"Square.png", 5, 5, false},  {"Square.bmp", 5, 5, false},  {"Tall.bmp", 1, 17, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(WritePng(c.file, c.w, c.h, grey));
        StderrCapture capture;
        Texture texture;
        texture.LoadFromFile(c.file);
        std::string text = capture.Text();
        EXPECT_EQ(texture.GetWidth(), c.loads ? c.w : 0);
        const std::string refusal = "Cannot load the picture " + std::string(c.file) + ": it is " +
                                    std::to_string(c.w) + " by " + std::to_string(c.h) +
                                    " pixels, more than the 16 pixels of the largest texture the graphics driver "
                                    "holds\n";
        EXPECT_EQ(text.find(refusal) != std::string::npos, !c.loads) << text;
    }
    EXPECT_TRUE(PictureFits(4, 4));
    EXPECT_FALSE(PictureFits(0, 4));
    EXPECT_FALSE(PictureFits(4294967295LL, 4294967295LL));
}

TEST_F(TextureTest, CompressedDataIsNeverTiled)
{
    gMaxTextureSize = 4;
    unsigned char blocks[16] = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
    StderrCapture capture;
    EXPECT_EQ(CreateTextureEx(blocks, 8, 4, 0, kTextureDXT1RGB, 16), 0u);
    EXPECT_FALSE(gPendingTiles.pending);
    EXPECT_NE(capture.Text().find("compressed 8x4 texture is larger than the maximum size 4"), std::string::npos);
}

TEST_F(TextureTest, ImageDataUploadsWithItsOwnSettings)
{
    ImageData image;
    // A view of bytes the record does not own.
    image.data = SharedBytes(kQuadTexels, [](const unsigned char*) {});
    image.width = image.height = image.fullWidth = image.fullHeight = 2;
    image.compression = kTextureRGBA;
    image.dataSize = sizeof kQuadTexels;
    image.settings.minFilter = GL_LINEAR;
    image.settings.wrapS = GL_REPEAT;

    TextureSettings before = gTextureSettings;
    unsigned name = UploadImageData(&image);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(memcmp(&before, &gTextureSettings, sizeof before), 0);
    GLint minFilter = 0, wrapS = 0, magFilter = 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(wrapS, GL_REPEAT);
    EXPECT_EQ(magFilter, GL_NEAREST);
    glDeleteTextures(1, &name);

    // A stamped record takes the settings in force.
    gTextureSettings.magFilter = GL_LINEAR;
    StampTextureSettings(&image);
    EXPECT_EQ(image.settings.magFilter, GL_LINEAR);

    // Oversize lump images are refused rather than left as stray tiles.
    gMaxTextureSize = 1;
    StderrCapture capture;
    EXPECT_EQ(UploadImageData(&image), 0u);
    EXPECT_FALSE(gPendingTiles.pending);
    EXPECT_EQ(UploadImageData(nullptr), 0u);
}

TEST(TextureUploadHeadless, ExtractSubImageClampsToTheImage)
{
    // 3 by 2 image, each texel's red byte its index.
    unsigned char image[3 * 2 * 4] = {};
    for (int i = 0; i < 6; i++) image[i * 4] = static_cast<unsigned char>(i);
    int w = 0, h = 0, size = 0;
    StderrCapture capture;
    unsigned char* piece = ExtractSubImage(image, 3, 2, 2, -1, 9, 9, &w, &h, &size);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(size, 8);
    EXPECT_EQ(piece[0], 2);  // the last column of each row
    EXPECT_EQ(piece[4], 5);
    free(piece);
    EXPECT_EQ(ExtractSubImage(nullptr, 3, 2, 0, 0, 1, 1, &w, &h, &size), nullptr);
    EXPECT_EQ(ExtractSubImage(image, 3, 2, 3, 0, 5, 1, &w, &h, &size), nullptr);
    EXPECT_NE(capture.Text().find("Array values 2 0 to 3 2\n Done\n"), std::string::npos);
}

TEST(TextureUploadHeadless, DataSizesPerFormat)
{
    EXPECT_EQ(TextureDataSize(2, 3, kTextureRGBA), 24);
    EXPECT_EQ(TextureDataSize(50, 50, kTextureSingleTexel), 4);
    EXPECT_EQ(TextureDataSize(5, 4, kTextureDXT1RGB), 16);
    EXPECT_EQ(TextureDataSize(4, 4, kTextureDXT1RGBA), 8);
    EXPECT_EQ(TextureDataSize(5, 5, kTextureDXT5), 64);
    EXPECT_EQ(TextureDataSize(4, 4, kTextureDXT3), 16);
    EXPECT_EQ(TextureDataSize(4, 4, kTextureNone2), 0);
    // Absurd sizes (from a damaged lump) need more than any buffer holds,
    // without the size arithmetic overflowing.
    EXPECT_EQ(TextureDataSize(INT_MAX, INT_MAX, kTextureRGBA), LLONG_MAX);
    EXPECT_GT(TextureDataSize(1 << 24, 1 << 24, kTextureRGBA), 0);
}

TEST(TextureHeadless, RegionsFromPackedPairs)
{
    Texture texture;
    texture.SetRegionCount(2);
    texture.SetRegionFromPairs(1, 0xFFFF0005u, 0x00070006u);
    texture.SetRegionFromPairs(2, 1, 1);  // equal to the count: ignored
    TextureRegion r = texture.GetRegion(1);
    EXPECT_EQ(r.a, 5);
    EXPECT_EQ(r.b, -1);
    EXPECT_EQ(r.c, 6);
    EXPECT_EQ(r.d, 7);
    EXPECT_EQ(texture.GetRegion(2).a, 0);
    EXPECT_EQ(texture.GetRegionCount(), 2);
}
