// The real game as the window shows it, read from the back buffer: a frame
// of a level must be a drawn world, not a cleared screen, and the ending
// must show its texts whole. With the environment variable PELLU_PICTURE
// naming a file, the level's frame is written there as a PNG
// (scripts/picture makes the README's picture this way).
#include "gui/GUISFlightMeter.h"
#include "support/Playthrough.h"
#include "support/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace
{
class LevelPictureTest : public PlaythroughFixture
{
};

bool IsLit(FixturePixel p)
{
    return p.r + p.g + p.b > 600;
}

// The red of the HUD's hearts and its stamp.
bool IsHUDRed(FixturePixel p)
{
    return p.r > 190 && p.r < 215 && p.g > 35 && p.g < 60 && p.b > 45 && p.b < 70;
}
}

TEST_F(LevelPictureTest, AFrameOfForest1ShowsTheLevel)
{
    ASSERT_TRUE(BootRealGame());
    EnterMap("Forest1");
    ASSERT_TRUE(Play(R"(
until playing within 200
press right
until x>=120 within 200
release right
until ground within 120
wait 30
)"));
    ASSERT_TRUE(Frame());

    const int width = FrameWidth();
    const int height = FrameHeight();
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    // Sky, ground, background packs, Pellu and the HUD: a cleared or
    // half-drawn frame has a handful of colours at most.
    std::set<uint32_t> colours;
    for (int y = 0; y < height; y += 2)
    {
        for (int x = 0; x < width; x += 2)
        {
            const FixturePixel p = PixelAt(x, y);
            colours.insert((uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b);
        }
    }
    EXPECT_GE(colours.size(), 12u);
    EXPECT_EQ(NewErrors(), std::vector<std::string>());

    if (const char* path = std::getenv("PELLU_PICTURE"))
    {
        EXPECT_TRUE(WritePng(path, width, height, [this](int x, int y) {
            FixturePixel p = PixelAt(x, y);
            p.a = 255;
            return p;
        })) << path;
    }
}

TEST_F(LevelPictureTest, TheEndingShowsItsLastLineWholeWithoutTheHUD)
{
    ASSERT_TRUE(BootRealGame());
    EnterMap("Credits");
    // Past the ending's fade in.
    ASSERT_TRUE(Play("until ending within 2400\nwait 40\n"));
    ASSERT_TRUE(Frame());

    EXPECT_FALSE(GetFlightMeter()->IsVisible());
    // None of the HUD's hearts or its stamp in the bottom 28 rows.
    EXPECT_EQ(CountLogicalPixels(0, 152, 240, 180, IsHUDRed), 0);
    // "Press any key..." stands on y 155 from x 40: its letters show above
    // the HUD's top edge at y 152 and below it, down to their feet.
    EXPECT_GT(CountLogicalPixels(50, 144, 120, 152, IsLit), 100);
    EXPECT_GT(CountLogicalPixels(50, 152, 120, 156, IsLit), 50);
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}
