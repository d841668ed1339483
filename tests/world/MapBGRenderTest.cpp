// Background packs drawn into the back buffer: where the picture lands as
// the camera moves across the map, the static view transform, the repeated
// picture standing upright, and the crossfade's alpha and rotation. The test
// projection is 800 by 600 pixels, one pixel a unit, so screen x is world x
// less the shifted view's left edge plus the pack's slide.
#include "engine/EngineRecord.h"
#include "graphics/DisplayManager.h"
#include "graphics/DrawFixture.h"
#include "graphics/FillCuts.h"
#include "graphics/RowBands.h"
#include "graphics/Texture.h"
#include "graphics/TextureSettings.h"
#include "world/Camera.h"
#include "world/CameraManager.h"
#include "world/MapBGModule.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
struct Colour
{
    unsigned char r, g, b;
};

const Colour kRed = {255, 0, 0};
const Colour kGreen = {0, 255, 0};
const Colour kBlue = {0, 0, 255};
const Colour kBlack = {0, 0, 0};

// The w by h RGBA texels of a texture; column c and data row r (row 0 is
// drawn at the bottom) take what the function gives.
template <typename F> std::vector<unsigned char> TexelsOf(int w, int h, F texelAt)
{
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    for (int r = 0; r < h; r++)
        for (int c = 0; c < w; c++)
        {
            Rgba texel = texelAt(c, r);
            unsigned char* t = &rgba[(static_cast<size_t>(r) * w + c) * 4];
            t[0] = texel.r;
            t[1] = texel.g;
            t[2] = texel.b;
            t[3] = texel.a;
        }
    return rgba;
}

// An opaque texture of w by h texels in the colours the function gives.
template <typename F> std::unique_ptr<Texture> MakeTexture(int w, int h, F colourAt)
{
    std::vector<unsigned char> rgba = TexelsOf(w, h, [&](int c, int r) {
        Colour colour = colourAt(c, r);
        return Rgba{colour.r, colour.g, colour.b, 255};
    });
    std::unique_ptr<Texture> texture(new Texture());
    texture->InitWithPixels(rgba.data(), w, h);
    return texture;
}

class MapBGRenderTest : public DrawTest
{
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        GetEngineRecord()->cameraManager = new CameraManager();
    }

    // The active camera's view (240 by 180) at (left, top), bounded by
    // the map's far corner.
    void PlaceView(float left, float top, int mapWidth, int mapHeight)
    {
        Camera* camera = GetActiveCamera();
        camera->SetBoundaries(0, 0, mapWidth, mapHeight);
        camera->SetPosition(static_cast<int>(left), static_cast<int>(top));
    }

    void Draw(MapBGModule& module)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        module.Render();
    }

    static BGPack* AddPack(MapBGModule& module, Texture* image, float x1, float y1, float x2, float y2)
    {
        BGPack* pack = CreateBGPack(0.0f, nullptr, x1, y1, x2, y2);
        pack->image = image;
        module.AddPack("Pack", pack);
        return pack;
    }
};

::testing::AssertionResult ShowsAt(int x, int y, Colour c)
{
    return PixelIs(x, y, c.r, c.g, c.b);
}
}

TEST_F(MapBGRenderTest, APackSlidesAcrossItsSlackAsTheViewCrossesTheMap)
{
    // A picture 480 wide, red on its left half and green on its right.
    auto picture = MakeTexture(480, 60, [](int c, int) { return c < 240 ? kRed : kGreen; });
    struct Sample
    {
        int x;
        Colour colour;
    };
    struct Row
    {
        const char* what;
        float packX1, packX2;
        float viewLeft;
        int mapWidth;
        BGStaticView transform;
        std::vector<Sample> samples;
    };
    const BGStaticView plain = {1, 1, 0, 0};
    const Row rows[] = {
        // The map is 1000 wide; the pack spans it.
        {"view at the left edge: unslid", 0, 1000, 0, 1000, plain,
         {{5, kRed}, {235, kRed}, {245, kGreen}, {475, kGreen}, {485, kBlack}}},
        // Fraction 1: 0 - 760 + (1000 - 480) = -240, the right half fills the view.
        {"view at the right edge", 0, 1000, 760, 1000, plain, {{5, kGreen}, {235, kGreen}, {245, kBlack}}},
        // Fraction 0.5: -380 + 260 = -120.
        {"view half way", 0, 1000, 380, 1000, plain,
         {{5, kRed}, {115, kRed}, {125, kGreen}, {355, kGreen}, {365, kBlack}}},
        // 200 wide, narrower than the screen: 100 - 380 = -280, never slid
        // (slid, it would start at -420 and end at 60).
        {"a narrow pack", 100, 300, 380, 1000, plain, {{5, kGreen}, {195, kGreen}, {205, kBlack}}},
        // Exactly the view: wholly inside it, so unslid at 380 - 380 = 0.
        {"a pack inside the view", 380, 620, 380, 1000, plain,
         {{5, kRed}, {200, kRed}, {245, kGreen}, {475, kGreen}, {485, kBlack}}},
        // left' = 100, fraction 100 / 760: -100 + 520 * 100 / 760 = -31.58.
        {"offset 100", 0, 1000, 0, 1000, {1, 1, 100, 0},
         {{5, kRed}, {200, kRed}, {215, kGreen}, {440, kGreen}, {455, kBlack}}},
        // left' = 380 * 2 = 760: as at the right edge.
        {"scale 2", 0, 1000, 380, 1000, {2, 1, 0, 0}, {{5, kGreen}, {235, kGreen}, {245, kBlack}}},
        // A map one view wide has no room to scroll: with left' = 100 the
        // fraction is 0, not 100 / 0, and the pack draws at -100.
        {"no room to scroll", 0, 600, 0, 240, {1, 1, 100, 0},
         {{5, kRed}, {135, kRed}, {145, kGreen}, {375, kGreen}, {385, kBlack}}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        MapBGModule module;
        AddPack(module, picture.get(), row.packX1, 0, row.packX2, 60);
        gBGStaticView = row.transform;
        PlaceView(row.viewLeft, 0, row.mapWidth, 180);
        Draw(module);
        for (const Sample& sample : row.samples) EXPECT_TRUE(ShowsAt(sample.x, 30, sample.colour)) << sample.x;
    }
}

TEST_F(MapBGRenderTest, TheRepeatedPictureStandsUprightAndSlidesDown)
{
    gTextureSettings.wrapS = GL_REPEAT;
    gTextureSettings.wrapT = GL_REPEAT;
    // 40 by 60; data rows 0 to 29 (drawn at the bottom) blue, the rest red.
    auto picture = MakeTexture(40, 60, [](int, int r) { return r < 30 ? kBlue : kRed; });

    // Twice across and down: a quad 80 by 120 from the top-left corner.
    MapBGModule module;
    BGPack* pack = AddPack(module, picture.get(), 0, 0, 40, 400);
    SetPackAppearances(pack, 2, 2);
    PlaceView(0, 0, 240, 400);
    Draw(module);
    const int columns[] = {20, 60};
    for (int x : columns)
    {
        EXPECT_TRUE(ShowsAt(x, 10, kRed)) << x;
        EXPECT_TRUE(ShowsAt(x, 50, kBlue)) << x;
        EXPECT_TRUE(ShowsAt(x, 70, kRed)) << x;
        EXPECT_TRUE(ShowsAt(x, 110, kBlue)) << x;
    }
    EXPECT_TRUE(ShowsAt(85, 10, kBlack));
    EXPECT_TRUE(ShowsAt(20, 125, kBlack));

    // The pack is 400 high: with the view at the bottom of the map (top 220,
    // fraction 1) it slides 400 - 120 down, to -220 + 280 = 60.
    PlaceView(0, 220, 240, 400);
    Draw(module);
    EXPECT_TRUE(ShowsAt(20, 55, kBlack));
    EXPECT_TRUE(ShowsAt(20, 70, kRed));
    EXPECT_TRUE(ShowsAt(20, 170, kBlue));
}

TEST_F(MapBGRenderTest, TheNextImageFadesInOverOnePeriodThenTakesThePacksPlace)
{
    auto red = MakeTexture(8, 8, [](int, int) { return kRed; });
    auto green = MakeTexture(8, 8, [](int, int) { return kGreen; });
    auto blue = MakeTexture(8, 8, [](int, int) { return kBlue; });
    MapBGModule module;
    BGPack* pack = AddPack(module, red.get(), 0, 0, 8, 8);
    pack->crossfade = 1;
    pack->crossfadePeriod = 4;
    SetPackCrossfadeSlots(pack, 2);
    pack->crossfadeImages[0] = green.get();
    pack->crossfadeImages[1] = blue.get();
    PlaceView(0, 0, 240, 180);

    // After n updates: slot 0 over the pack's image at alpha (n mod 4) / 4;
    // every fourth update rotates green, then blue, then red into place.
    const Colour expected[] = {
        {255, 0, 0}, {191, 64, 0}, {128, 128, 0}, {64, 191, 0},  // red, green coming
        {0, 255, 0}, {0, 191, 64}, {0, 128, 128}, {0, 64, 191},  // green, blue coming
        {0, 0, 255}, {64, 0, 191}, {128, 0, 128}, {191, 0, 64},  // blue, red coming
        {255, 0, 0},
    };
    for (int n = 0; n < 13; n++)
    {
        if (n > 0) module.Update();
        Draw(module);
        EXPECT_TRUE(ShowsAt(4, 4, expected[n])) << "after " << n << " updates";
    }
    EXPECT_EQ(pack->image, red.get());
}

namespace
{
// A texture of w by h texels from a function of column and data row giving
// RGBA, with its rows known to the fill cuts, sampled as uploaded.
template <typename F> std::unique_ptr<Texture> MakeBandedTexture(int w, int h, F texelAt)
{
    std::vector<unsigned char> rgba = TexelsOf(w, h, texelAt);
    std::unique_ptr<Texture> texture(new Texture());
    texture->InitWithPixels(rgba.data(), w, h);
    texture->SetRowBands(FindRowBands(rgba.data(), w, h), gTextureSettings);
    return texture;
}

std::vector<unsigned char> ReadFrame()
{
    std::vector<unsigned char> pixels(800 * 600 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return pixels;
}
}

TEST_F(MapBGRenderTest, APackLeavesOutOnlyWhatALaterOneReplaces)
{
    // In the frame's state: depth test, blending, alpha test, a fresh depth
    // buffer. A sky; a hill opaque in its lower half; a haze of alpha 128
    // over everything; a wall opaque in its lower quarter but behind them
    // all, so that it shows only where nothing nearer drew.
    SetBaseDrawingState();
    auto sky = MakeBandedTexture(240, 180, [](int, int r) { return Rgba{0, 0, static_cast<unsigned char>(r), 255}; });
    auto hill = MakeBandedTexture(240, 120, [](int c, int r) {
        return r < 60 ? Rgba{0, 200, 0, 255} : Rgba{0, 0, 0, static_cast<unsigned char>(c % 3 ? 0 : 255)};
    });
    auto haze = MakeBandedTexture(240, 180, [](int, int) { return Rgba{255, 0, 0, 128}; });
    auto wall = MakeBandedTexture(240, 180, [](int, int r) { return r < 45 ? Rgba{250, 250, 0, 255} : Rgba{0, 0, 0, 0}; });
    PlaceView(0, 0, 240, 180);
    std::vector<std::vector<unsigned char>> frames;
    for (bool cuts : {false, true})
    {
        gFillCuts = cuts;
        long long leftOut = gFillCutCounts.rowsLeftOut;
        MapBGModule module;
        AddPack(module, sky.get(), 0, 0, 240, 180)->depth = -0.9f;
        AddPack(module, hill.get(), 0, 60, 240, 180)->depth = -0.8f;
        AddPack(module, haze.get(), 0, 0, 240, 180)->depth = -0.7f;
        AddPack(module, wall.get(), 0, 0, 240, 180)->depth = -0.95f;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        module.Render();
        frames.push_back(ReadFrame());
        // The sky under the hill's opaque half is left out.
        if (cuts)
        {
            EXPECT_GT(gFillCutCounts.rowsLeftOut, leftOut);
        }
    }
    gFillCuts = true;
    ASSERT_EQ(frames[0].size(), frames[1].size());
    EXPECT_TRUE(frames[0] == frames[1]);
    // The hill under the haze at the bottom, the sky under it at the top
    // (the projection is one unit a pixel).
    EXPECT_TRUE(PixelIs(100, 170, 128, 100, 0));
    EXPECT_TRUE(PixelIs(100, 0, 128, 0, 89));
}
