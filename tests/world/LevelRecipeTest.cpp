// The level recipe of docs/levels.md followed as a newcomer would, over the
// real game: its vlfmake command and its map script, taken from the page
// itself, make a level that the level list offers in the row the page names
// and that has a sky, its music and Pellu where the page says.
#include "actors/PlayerTarrow.h"
#include "audio/AudioManager.h"
#include "engine/EngineRecord.h"
#include "gui/GUISLevelSelect.h"
#include "gui/GUITextLine.h"
#include "support/GameFixture.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::string ReadRecipePage()
{
    std::ifstream in(PELLU_SOURCE_DIR "/docs/levels.md");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The arguments of the page's vlfmake command (continuation lines joined),
// with the game folder's "game/" taken off: the fixture's game folder is
// the working directory.
std::string VlfmakeArguments(const std::string& page)
{
    const std::string tool = "build/tools/tools/vlfmake ";
    size_t at = page.find("\n" + tool);
    if (at == std::string::npos) return "";
    std::string command;
    std::istringstream lines(page.substr(at + 1));
    std::string line;
    while (std::getline(lines, line))
    {
        bool more = !line.empty() && line.back() == '\\';
        command += (more ? line.substr(0, line.size() - 1) : line) + " ";
        if (!more) break;
    }
    std::istringstream words(command.substr(tool.size()));
    std::string word, arguments;
    while (words >> word)
    {
        if (word.compare(0, 5, "game/") == 0) word = word.substr(5);
        arguments += word + " ";
    }
    return arguments;
}

// The page's one block of Lua: the map script.
std::string MapScript(const std::string& page)
{
    size_t begin = page.find("```lua\n");
    if (begin == std::string::npos) return "";
    begin += 7;
    size_t end = page.find("\n```", begin);
    return end == std::string::npos ? "" : page.substr(begin, end - begin + 1);
}

class LevelRecipeTest : public GameFixture
{
};
}

TEST_F(LevelRecipeTest, ALevelMadeByTheRecipeHasItsRowItsSkyItsMusicAndPelluOnTheGround)
{
    const std::string page = ReadRecipePage();
    const std::string arguments = VlfmakeArguments(page);
    const std::string script = MapScript(page);
    ASSERT_NE(arguments, "") << "no vlfmake command in docs/levels.md";
    ASSERT_NE(script, "") << "no map script in docs/levels.md";
    ASSERT_TRUE(UseRealGame());

    // The pictures the page describes: 480 by 180, the ground from row 150
    // down, drawn black on a transparent collision picture. A band of
    // opaque white across Pellu's fall is air too.
    const FixturePixel none{0, 0, 0, 0};
    ASSERT_TRUE(WritePicture("back.png", 480, 180, [&](int, int y) {
        return y >= 150 ? FixturePixel{120, 80, 40, 255} : none;
    }));
    ASSERT_TRUE(WritePicture("front.png", 480, 180, [&](int, int) { return none; }));
    ASSERT_TRUE(WritePicture("clip.png", 480, 180, [&](int, int y) {
        if (y >= 150) return FixturePixel{0, 0, 0, 255};
        return y >= 100 && y < 110 ? FixturePixel{255, 255, 255, 255} : none;
    }));
    ASSERT_TRUE(MakeLumpFile(arguments));
    Write("Data/Scripts/Maps/MyLevel.lua", script);

    ASSERT_TRUE(Boot({"-levelselect"}));
    // Three splash pages of 61 ticks and the title's fade-in of 15; then
    // "New Game" opens the list.
    Tick(3 * 61 + 15);
    Press(ALLEGRO_KEY_Z);
    Tick();
    Release(ALLEGRO_KEY_Z);
    Tick();
    GUISLevelSelect* select = GetLevelSelect();
    ASSERT_NE(select, nullptr);
    ASSERT_EQ(select->GetPage(), 4);
    // The eighteenth row, after LakeBoss; Tutorial is pushed off the list.
    std::vector<std::string> rows;
    for (int i = 0; i < GUISLevelSelect::kRowCount; i++) rows.push_back(select->GetRowText(i)->GetText());
    EXPECT_EQ(rows[16], "LakeBoss");
    EXPECT_EQ(rows[17], "MyLevel");
    EXPECT_EQ(rows[19], "TestRoom");

    // Row 17's button spans y 129 to 135 of the logical screen, which the
    // 960 by 720 window shows four times as large.
    ASSERT_EQ(FrameWidth(), 960);
    Click(200, 4 * 132);
    MapManager* map = GetMapManager();
    for (int i = 0; i < 60 && !(map->GetMapName() && std::string(map->GetMapName()) == "MyLevel"); i++) Tick();
    ASSERT_NE(map->GetMapName(), nullptr);
    ASSERT_STREQ(map->GetMapName(), "MyLevel");
    // The intro of 90 ticks starts the music, the fade-in takes 30 more.
    Tick(90 + 30 + 2);

    AudioManager* audio = GetAudioManager();
    ASSERT_FALSE(AudioManager::blockAudio) << "no sound output";
    EXPECT_EQ(audio->GetCurrentMusic(), audio->FindMusic("ForestTheme"));

    // Started at (40, 60), dropped through the white band onto the ground.
    const Hitbox& box = *GetEntityManager()->GetPlayer()->GetHitboxPtr();
    EXPECT_EQ(box.left, 40.0f);
    EXPECT_EQ(box.top, 128.0f);

    // The back layer is transparent above the ground: the sky shows there,
    // blue but for its clouds, never the black of a cleared screen.
    int samples = 0, blue = 0, black = 0;
    for (int y = 8; y < 200; y += 16)
        for (int x = 8; x < 960; x += 16)
        {
            FixturePixel p = PixelAt(x, y);
            samples++;
            if (p.b > p.r + 40) blue++;
            if (p.r < 8 && p.g < 8 && p.b < 8) black++;
        }
    EXPECT_EQ(black, 0);
    EXPECT_GT(blue, samples / 2);
}
