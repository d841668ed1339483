// The fill cuts: what a picture's rows hold, how sampling widens what is
// mixed, and, on every map of the real game, the same pixels with the cuts
// as without them.
#include "actors/PlayerTarrow.h"
#include "engine/EngineRecord.h"
#include "graphics/FillCuts.h"
#include "graphics/RowBands.h"
#include "support/Playthrough.h"
#include "world/LineartLevel.h"
#include "world/MapManager.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Rows of a 3-texel-wide picture from their alphas, one string a row:
// '.' alpha 0, '#' 255, '+' 128.
std::vector<uint8_t> Picture(const std::vector<std::string>& rows)
{
    std::vector<uint8_t> texels;
    for (const std::string& row : rows)
        for (char c : row) texels.insert(texels.end(), {10, 20, 30, static_cast<uint8_t>(c == '.' ? 0 : c == '#' ? 255 : 128)});
    return texels;
}

std::string Fills(const std::vector<RowFill>& fills)
{
    std::string text;
    for (RowFill fill : fills) text += fill == ROW_CLEAR ? 'c' : fill == ROW_SOLID ? 's' : 'm';
    return text;
}

TextureSettings Sampling(int minFilter, int magFilter, int wrapS, int wrapT)
{
    return TextureSettings{minFilter, magFilter, 0, 0, wrapS, wrapT};
}
}

TEST(RowBandsTest, RunsOfClearSolidAndMixedRows)
{
    std::vector<uint8_t> texels = Picture({"...", "...", "#.#", "###", "###", "+##", "..."});
    std::vector<RowBand> bands = FindRowBands(texels.data(), 3, 7);
    ASSERT_EQ(bands.size(), 5u);
    const int expected[5][3] = {{0, 2, ROW_CLEAR}, {2, 1, ROW_MIXED}, {3, 2, ROW_SOLID}, {5, 1, ROW_MIXED}, {6, 1, ROW_CLEAR}};
    for (size_t i = 0; i < bands.size(); i++)
    {
        EXPECT_EQ(bands[i].first, expected[i][0]) << i;
        EXPECT_EQ(bands[i].count, expected[i][1]) << i;
        EXPECT_EQ(bands[i].fill, expected[i][2]) << i;
    }
    EXPECT_TRUE(FindRowBands(nullptr, 3, 7).empty());
    EXPECT_TRUE(FindRowBands(texels.data(), 0, 7).empty());
}

TEST(RowBandsTest, SamplingLeavesClearAndSolidOnlyWhereNoOtherTexelComesIn)
{
    // Rows from t = 0: clear, clear, solid, solid, solid, clear.
    std::vector<uint8_t> texels = Picture({"...", "...", "###", "###", "###", "..."});
    std::vector<RowBand> bands = FindRowBands(texels.data(), 3, 6);
    struct Case
    {
        TextureSettings settings;
        bool sBeyondEdges;
        const char* fills;
    };
    const Case cases[] = {
        // The nearest texel: rows as they are, whatever the wrap, while s
        // stays inside the picture.
        {Sampling(GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_BORDER, GL_CLAMP_TO_BORDER), false, "ccsssc"},
        // Beyond it, the border colour comes in beside a solid row...
        {Sampling(GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_BORDER, GL_CLAMP_TO_BORDER), true, "ccmmmc"},
        // ...and a repeat does not.
        {Sampling(GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_CLAMP_TO_BORDER), true, "ccsssc"},
        // A linear filter mixes each row with the rows beside it.
        {Sampling(GL_LINEAR, GL_NEAREST, 0x812F, 0x812F), false, "cmmsmm"},
        // Across the edge of the picture: the border colour, or a repeat.
        {Sampling(GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT), false, "cmmsmm"},
        // Columns mixed with the border colour are never solid.
        {Sampling(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_BORDER, 0x812F), false, "cmmmmm"},
    };
    for (const Case& c : cases) EXPECT_EQ(Fills(SampledRowFills(bands, c.settings, c.sBeyondEdges)), c.fills) << c.fills;
}

namespace
{
struct WindowSize
{
    int width;
    int height;
};

// Maps as the tests of the maps group them.
const std::vector<std::vector<std::string>> kMapGroups = {
    {"Tutorial", "StageSelect", "TallyScreen", "Credits", "TestRoom"},
    {"Forest1", "Forest2", "Forest3", "ForestBoss"},
    {"Lake1", "Lake2", "Lake3", "LakeBoss"},
    {"Caves1", "Caves2", "Caves3", "CavesBoss"},
    {"Castle1", "Castle2", "Castle3", "CastleBoss"},
};

class FillCutsGameTest : public PlaythroughFixture,
                         public ::testing::WithParamInterface<std::tuple<WindowSize, std::vector<std::string>>>
{
protected:
    void TearDown() override
    {
        gFillCuts = true;
        PlaythroughFixture::TearDown();
    }

    // The frame as it stands drawn without the cuts and with them.
    ::testing::AssertionResult SamePixels()
    {
        gFillCuts = false;
        if (!Redraw()) return ::testing::AssertionFailure() << "no frame drawn";
        std::vector<unsigned char> whole = FramePixels();
        gFillCuts = true;
        if (!Redraw()) return ::testing::AssertionFailure() << "no frame drawn";
        const std::vector<unsigned char>& cut = FramePixels();
        if (whole.size() != cut.size()) return ::testing::AssertionFailure() << "frames of different sizes";
        for (size_t i = 0; i < whole.size(); i++)
        {
            if (whole[i] == cut[i]) continue;
            size_t pixel = i / 4;
            int x = static_cast<int>(pixel % static_cast<size_t>(FrameWidth()));
            int y = FrameHeight() - 1 - static_cast<int>(pixel / static_cast<size_t>(FrameWidth()));
            return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") channel " << i % 4 << " is "
                                                 << int(cut[i]) << " with the cuts, " << int(whole[i]) << " without";
        }
        return ::testing::AssertionSuccess();
    }
};
}

TEST_P(FillCutsGameTest, EveryMapDrawsTheSamePixelsWithTheCuts)
{
    const WindowSize size = std::get<0>(GetParam());
    ASSERT_TRUE(UseRealGame());
    // The game's configuration, then the window size.
    std::ifstream configuration(Folder() + "/Configuration.lua");
    std::string text((std::istreambuf_iterator<char>(configuration)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    Write("Configuration.lua", text + "\nOM_SetOption(\"WinSizeX\", " + std::to_string(size.width) +
                                   ")\nOM_SetOption(\"WinSizeY\", " + std::to_string(size.height) + ")\n");
    ASSERT_TRUE(Boot());
    ASSERT_EQ(GetEngineRecord()->windowWidth, size.width);
    ASSERT_EQ(GetEngineRecord()->windowHeight, size.height);

    FillCutCounts before = gFillCutCounts;
    for (const std::string& map : std::get<1>(GetParam()))
    {
        SCOPED_TRACE(map);
        EnterMap(map.c_str());
        MapManager* maps = GetMapManager();
        ASSERT_TRUE(maps->IsLevelLoaded());
        SetFrameInterval(16);
        for (int i = 0; i < 120 && maps->IsIntroActive(); i++) Tick();
        int width = 0, height = 0;
        maps->GetLevel()->GetSizeInPixels(&width, &height);
        // At the start, then Pellu set down along the level, the camera
        // following and the chunks in view uploaded.
        ASSERT_TRUE(SamePixels()) << "at the start";
        for (int k = 1; k <= 3; k++)
        {
            float x = static_cast<float>(width) * static_cast<float>(k) / 4.0f;
            GetPlayer()->SetPositionAutoCenter(x, 20.0f, 0.0f);
            Tick(8);
            ASSERT_TRUE(SamePixels()) << "at x " << x;
        }
    }
    // Not compared in vain: rows were left out and drawn without blending.
    EXPECT_GT(gFillCutCounts.rowsLeftOut, before.rowsLeftOut);
    EXPECT_GT(gFillCutCounts.rowsUnblended, before.rowsUnblended);
}

INSTANTIATE_TEST_SUITE_P(
    Graphics, FillCutsGameTest,
    ::testing::Combine(::testing::Values(WindowSize{960, 720}, WindowSize{1000, 700}), ::testing::ValuesIn(kMapGroups)),
    [](const ::testing::TestParamInfo<std::tuple<WindowSize, std::vector<std::string>>>& info) {
        const WindowSize& size = std::get<0>(info.param);
        const std::vector<std::string>& maps = std::get<1>(info.param);
        std::string group = maps.size() == 5 ? "Around" : maps.front().substr(0, maps.front().size() - 1);
        return group + "At" + std::to_string(size.width) + "x" + std::to_string(size.height);
    });
