// A level of the real game as the window shows it, read from the back
// buffer: the frame must be a drawn world, not a cleared screen. With the
// environment variable PELLU_PICTURE naming a file, the frame is written
// there as a PNG (scripts/picture makes the README's picture this way).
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
