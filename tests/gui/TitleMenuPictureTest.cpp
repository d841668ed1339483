// The title menu of the real game as the window shows it, read from the back
// buffer: the options' labels, drawn with our own menu font, end before the
// volume gauges that stand at x 70.
#include "gui/GUISLevelSelect.h"
#include "support/Playthrough.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
class TitleMenuPictureTest : public PlaythroughFixture
{
protected:
    // Whether the logical column x, in the logical rows [y0, y1), holds a
    // pixel of the menu font: its glyphs' cream or their ink shadow.
    bool HasGlyphPixel(int x, int y0, int y1) const
    {
        return CountLogicalPixels(x, y0, x + 1, y1, [](FixturePixel p) {
                   return Near(p, 244, 234, 210) || Near(p, 28, 24, 38);
               }) > 0;
    }

    static bool Near(FixturePixel p, int r, int g, int b)
    {
        return std::abs(p.r - r) <= 4 && std::abs(p.g - g) <= 4 && std::abs(p.b - b) <= 4;
    }
};
}

TEST_F(TitleMenuPictureTest, TheVolumeLabelsEndBeforeTheirGauges)
{
    ASSERT_TRUE(BootRealGame());
    ASSERT_TRUE(Play("until menu within 400\n"
                     "tap down\nwait 1\ntap down\nwait 1\n"
                     "tap jump\nwait 1\n"));
    ASSERT_TRUE(GetLevelSelect()->IsOptionsOpen());
    ASSERT_TRUE(Frame());

    // "  Music Volume" in the rows from y 136, "  Sound Volume" from y 144,
    // each with its gauge "(" at x 70. Their glyphs' rows without the
    // shadow's, which the next row's top shares.
    const int kGauge = 70;
    for (int row : {136, 144})
    {
        int last = -1;
        for (int x = 0; x < kGauge; x++)
            if (HasGlyphPixel(x, row, row + 8)) last = x;
        EXPECT_GE(last, 40) << "the label in the row from y " << row;
        EXPECT_LT(last, kGauge - 1) << "the label in the row from y " << row
                                    << " runs on to the gauge (a column of the page must part them)";
        bool gauge = false;
        for (int x = kGauge; x < kGauge + 4; x++) gauge = gauge || HasGlyphPixel(x, row, row + 8);
        EXPECT_TRUE(gauge) << "the gauge in the row from y " << row;
    }
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
}
