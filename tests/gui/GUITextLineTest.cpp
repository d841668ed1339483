// The GUI text line: its text and numbers, the exclusive alignment flags,
// and (over a window) the cached list, the baseline, the centring and the
// opaque white of its drawing.
#include "engine/EngineRecord.h"
#include "graphics/Font.h"
#include "gui/GUIManager.h"
#include "gui/GUITestSupport.h"
#include "gui/GUITextLine.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
// Plain GUITest; the text line tests need only the engine record and its managers.
class GUITextLineTest : public GUITest
{
};
}

TEST_F(GUITextLineTest, NumbersAndJoinedTextsAreWrittenWhole)
{
    struct Row
    {
        float value;
        int decimals;
        const char* text;
    };
    const Row rows[] = {
        {2.5f, 12, "2.500000000"},
        {2.25f, 1, "2.2"},
        {-1.0f, -3, "-1"},
        {3.4028235e38f, 9, "340282346638528859811704183484516925440.000000000"},
    };
    GUITextLine line;
    for (const Row& row : rows)
    {
        // The decimals asked for are used up to a cap: 12 yields nine digits, and a negative count
        // yields none. The largest float is written with all 39 of its integer digits.
        line.SetFloat(row.value, row.decimals);
        EXPECT_STREQ(line.GetText(), row.text) << row.value << " with " << row.decimals;
    }
    line.SetInt(-42);
    EXPECT_STREQ(line.GetText(), "-42");

    // Longer than any fixed line: joined in full.
    std::string long1(200, 'a'), long2(200, 'b');
    line.SetText(long1.c_str());
    line.AppendText(long2.c_str());
    line.AppendChar('!');
    // A null append leaves the text unchanged.
    line.AppendText(nullptr);
    EXPECT_EQ(std::string(line.GetText()), long1 + long2 + "!");

    line.SetText(nullptr);
    // After a null SetText, GetText is null, but GetTextCopy still returns an allocated empty
    // string that the caller frees with free.
    EXPECT_EQ(line.GetText(), nullptr);
    char* copy = line.GetTextCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "");
    free(copy);
    // Appending to null text starts a new one-character text.
    line.AppendChar('x');
    EXPECT_STREQ(line.GetText(), "x");
}

TEST_F(GUITextLineTest, AlignmentFlagsExcludeEachOther)
{
    GUITextLine line;
    line.SetAutoWidth(true);
    // Setting one alignment flag clears the others: centring clears auto width, and right
    // alignment clears centring.
    line.SetCentred(true);
    EXPECT_FALSE(line.IsAutoWidth());
    line.SetRightAligned(true);
    EXPECT_FALSE(line.IsCentred());
    // Clearing a flag that is already off leaves right alignment set.
    line.SetAutoWidth(false);
    EXPECT_TRUE(line.IsRightAligned());
}

TEST_F(GUITextLineTest, WithoutAFontNothingIsMeasured)
{
    GUITextLine line;
    line.SetRect(0, 0, 10, 10);
    line.SetAutoWidth(true);
    line.SetText("Hello");
    // With no font, the text measures 0, and auto width keeps the rect's width of 10.
    EXPECT_EQ(line.GetTextWidth(), 0);
    EXPECT_EQ(line.GetWidth(), 10.0f);
    // The default style leaves the font null and sets the colour to 120, 68, 30, opaque.
    line.ApplyDefaultStyle();
    EXPECT_EQ(line.GetFont(), nullptr);
    Color c = line.GetColor();
    EXPECT_FLOAT_EQ(c.r, 120 / 255.0f);
    EXPECT_FLOAT_EQ(c.g, 68 / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 30 / 255.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

namespace
{
// Draws lines with a real TrueType font from the source tree over a window. SetUp returns early
// when the base skipped the test.
class GUITextLineDrawTest : public GUIDrawTest
{
protected:
    void SetUp() override
    {
        GUIDrawTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        BootFreeType();
        font = new Font();
        font->LoadTrueType(PELLU_SOURCE_DIR "/game/Data/ZizurOvoro.ttf", 0, 0);
        ASSERT_TRUE(font->IsLoaded());
    }
    void TearDown() override
    {
        // The lines hold a pointer to the font, so the GUI manager and its lines are deleted
        // before the font. The base TearDown then deletes only a null manager.
        delete GetGUIManager();
        GetEngineRecord()->guiManager = nullptr;
        delete font;
        GUIDrawTest::TearDown();
    }

    GUITextLine* AddLine(const char* key, float x, float y, const char* text)
    {
        GUITextLine* line = new GUITextLine();
        line->SetFontPtr(font);
        // Each line is 300 wide and 10 tall from its top-left corner.
        line->SetRect(x, y, x + 300, y + 10);
        line->SetText(text);
        GetGUIManager()->AddObject(key, line);
        return line;
    }

    Font* font = nullptr;
};
}

TEST_F(GUITextLineDrawTest, TheBaselineLies31PixelsAboveTheTopEdgeInOpaqueWhite)
{
    GUITextLine* line = AddLine("Line", 100, 200, "BOX");
    // Neither the colour nor the object's alpha reaches the text.
    line->SetColor(1, 0, 0, 1);
    line->SetAlpha(0.2f);
    DrawGUI();
    LitArea text = FindLit(0, 0, 800, 600);
    ASSERT_GT(text.count, 0);
    // 765 is 255 × 3: the text is pure white whatever colour and alpha the line has.
    EXPECT_EQ(text.brightest, 765);
    // Capital letters stand on the baseline y = 200 - 31, up to about the
    // font's 60 pixels.
    EXPECT_GE(text.bottom, 166);
    // The lowest lit row must lie within 3 pixels above the baseline at 169.
    EXPECT_LE(text.bottom, 169);
    EXPECT_GT(text.top, 169 - 60);
    EXPECT_GE(text.left, 100);
}

TEST_F(GUITextLineDrawTest, TheCachedListKeepsItsScaleUntilTheNextText)
{
    GUITextLine* line = AddLine("Line", 10, 300, "BOX");
    DrawGUI();
    unsigned list = line->GetDisplayList();
    ASSERT_NE(list, 0u);
    // Lines start at x 10, so right - 10 is the drawn text's width at scale 1.
    int full = FindLit(0, 0, 800, 600).right - 10;

    line->SetScale(0.5f);
    DrawGUI();
    EXPECT_EQ(line->GetDisplayList(), list);
    // The list made by the first draw is reused, so the new scale has no effect yet.
    EXPECT_EQ(FindLit(0, 0, 800, 600).right - 10, full);

    line->SetText("BOX");
    // SetText deletes the old list; the next draw builds one at scale 0.5, about half as wide.
    EXPECT_EQ(glIsList(list), GL_FALSE);
    DrawGUI();
    int half = FindLit(0, 0, 800, 600).right - 10;
    EXPECT_NEAR(half, full / 2, 2);

    // The line's own list goes with it.
    list = line->GetDisplayList();
    ASSERT_NE(list, 0u);
    GetGUIManager()->DeleteObject("Line");
    // Deleting the object deletes its list as well.
    EXPECT_EQ(glIsList(list), GL_FALSE);
}

TEST_F(GUITextLineDrawTest, CentringUsesTheCurrentScaleAndAutoWidthTheMeasuredText)
{
    // A line 100 pixels wide with the text w font pixels wide at scale 0.25
    // is shifted right by (100 - w / 4) / 2, truncated.
    GUITextLine* plain = AddLine("Plain", 0, 100, "BOX");
    GUITextLine* centred = AddLine("Centred", 0, 300, "BOX");
    for (GUITextLine* line : {plain, centred})
    {
        line->SetRect(0, line->GetTop(), 100, line->GetTop() + 10);
        line->SetScale(0.25f);
        // The text is set again so the new scale is used; scale changes take effect only on the
        // next SetText.
        line->SetText("BOX");
    }
    centred->SetCentred(true);
    int w = font->GetTextWidth("BOX");
    DrawGUI();
    int plainLeft = FindLit(0, 0, 800, 200).left;
    // The plain line at y 100 lies in rows [0, 200), the centred one at y 300 in [200, 400).
    int centredLeft = FindLit(0, 200, 800, 400).left;
    EXPECT_EQ(centredLeft - plainLeft, static_cast<int>((100 - w * 0.25f) / 2));

    plain->SetAutoWidth(true);
    plain->SetText("BOX");
    // Auto width with a font takes the unscaled width w, not w / 4, and keeps the left edge and
    // the height.
    EXPECT_EQ(plain->GetTextWidth(), w);
    EXPECT_EQ(plain->GetWidth(), static_cast<float>(w));
    EXPECT_EQ(plain->GetLeft(), 0.0f);
    EXPECT_EQ(plain->GetHeight(), 10.0f);
}
