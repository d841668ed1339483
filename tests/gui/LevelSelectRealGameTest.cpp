// The story's title menu over the real game data: its maps fill the level
// list's 20 rows, so one more map file that sorts before "Tutorial" or
// "StageSelect" pushes them out of the list, and the menu must still start
// them.
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "gui/GUISLevelSelect.h"
#include "gui/GUITextLine.h"
#include "support/GameFixture.h"
#include "world/MapManager.h"
#include "world/TransitionManager.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using Texts = std::vector<std::string>;

// Three splash pages of 61 events, then the title's fade-in of 15.
const int kTicksToMenu = 3 * 61 + 15;

class LevelSelectRealGame : public GameFixture
{
protected:
    bool BootToTitle()
    {
        if (!Boot()) return false;
        select = GetLevelSelect();
        if (!select) return false;
        Tick(kTicksToMenu);
        return select->GetPage() == GUISLevelSelect::PAGE_TITLE;
    }

    // A key pressed for one tick and let go in the next.
    void Key(int keycode)
    {
        Press(keycode);
        Tick();
        Release(keycode);
        Tick();
    }

    // Another level beside the game's: a copy of one of its maps.
    void AddMapFile(const std::string& name)
    {
        std::ifstream in(Folder() + "/Data/Maps/Forest1.vlf", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        Write("Data/Maps/" + name, bytes);
    }

    Texts RowTexts() const
    {
        Texts texts;
        for (int i = 0; i < GUISLevelSelect::kRowCount; i++) texts.push_back(select->GetRowText(i)->GetText());
        return texts;
    }

    // Ticks until the game gear runs, through the 30 ticks of fading out.
    bool ReachesGameGear()
    {
        for (int i = 0; i < 60 && GetEngineRecord()->renderHandler != GameGear_Render; i++) Tick();
        return GetEngineRecord()->renderHandler == GameGear_Render;
    }

    GUISLevelSelect* select = nullptr;
};

bool Holds(const Texts& texts, const std::string& text)
{
    for (const std::string& t : texts)
        if (t == text) return true;
    return false;
}
}

// One map file more than the game ships (a new level, an editor's backup)
// pushed "Tutorial" out of the full list, and "New Game" then did nothing
// and said nothing.
TEST_F(LevelSelectRealGame, MapFilesThatPushTheStoryOutOfTheListLeaveItsLevelsStarting)
{
    struct Case
    {
        const char* what;
        Texts extra;
        bool skipTutorial;
        const char* started;
        bool startedHasRow;
    } cases[] = {
        {"one more level before Tutorial", {"Aaa.vlf"}, false, "Tutorial", false},
        {"and a backup: StageSelect keeps the last row", {"Aaa.vlf", "Forest1.vlf~"}, true, "StageSelect", true},
        {"three more push StageSelect out too", {"Aaa.vlf", "Forest1.vlf~", "Lake1.vlf.bak"}, true, "StageSelect",
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_TRUE(UseRealGame());
        for (const std::string& name : c.extra) AddMapFile(name);
        ASSERT_TRUE(BootToTitle());

        // The list keeps its 20 rows, filled in listing order.
        Texts rows = RowTexts();
        EXPECT_EQ(select->GetLevelCount(), 20);
        EXPECT_EQ(rows.front(), "Aaa");
        EXPECT_FALSE(Holds(rows, "Tutorial"));
        EXPECT_EQ(Holds(rows, c.started), c.startedHasRow);
        EXPECT_EQ(Holds(rows, "Forest1.vlf~"), c.extra.size() > 1);

        if (c.skipTutorial) Key(ALLEGRO_KEY_DOWN);
        NewErrorLines();
        Key(ALLEGRO_KEY_Z);
        EXPECT_FALSE(select->IsVisible());
        ASSERT_TRUE(ReachesGameGear());
        ASSERT_NE(GetMapManager()->GetMapName(), nullptr);
        EXPECT_STREQ(GetMapManager()->GetMapName(), c.started);
        EXPECT_TRUE(GetMapManager()->IsLevelLoaded());
        Texts lines = NewErrorLines();
        EXPECT_TRUE(Holds(lines, std::string("Executed any to level ") + c.started));
        for (const std::string& line : lines) EXPECT_EQ(line.find("Error"), std::string::npos) << line;
    }
}

// Without the map file, "New Game" names it on one line, and the title
// goes on working.
TEST_F(LevelSelectRealGame, NewGameWithoutTheTutorialMapNamesItAndStaysAtTheTitle)
{
    ASSERT_TRUE(UseRealGame());
    ASSERT_EQ(unlink("Data/Maps/Tutorial.vlf"), 0);
    ASSERT_TRUE(BootToTitle());
    NewErrorLines();
    Key(ALLEGRO_KEY_Z);
    EXPECT_EQ(NewErrorLines(), Texts({"Error, Data/Maps/Tutorial.vlf not found, cannot start New Game."}));
    Tick(30);
    EXPECT_TRUE(select->IsVisible());
    EXPECT_EQ(select->GetPage(), GUISLevelSelect::PAGE_TITLE);
    EXPECT_EQ(GetTransitionManager()->GetState(), TRANSITION_IDLE);
    EXPECT_EQ(GetEngineRecord()->renderHandler, LevelSelectGear_Render);
    EXPECT_TRUE(NewErrorLines().empty());

    Key(ALLEGRO_KEY_DOWN);
    Key(ALLEGRO_KEY_Z);
    ASSERT_TRUE(ReachesGameGear());
    EXPECT_STREQ(GetMapManager()->GetMapName(), "StageSelect");
}
