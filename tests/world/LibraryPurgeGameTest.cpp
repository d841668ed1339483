// A script's purge of the DataLibrary in the middle of the real game: the
// pictures, animations and fonts it destroys are held by the player's
// animations, the platforms', the goal post's and the characters', the
// enemies, the HUD, the title screens and the frame-rate display, all
// looked up before. None of them may draw what was freed (the sanitizer
// build reports it and ends the run); each draws nothing in its place, and
// the game plays on: Forest1 from the hub to its goal post, through the
// tally into Forest2, and back to the title screens.
#include "actors/PlayerTarrow.h"
#include "core/EngineServices.h"
#include "engine/EngineRecord.h"
#include "graphics/VeskoAnimation.h"
#include "support/Playthrough.h"
#include "world/LevelScripts.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
struct PurgeCase
{
    const char* path;
    bool keepData;
    // At the end of Forest1's map script, or by the fixture once the level
    // has started and everything in it has been drawn.
    bool inMapScript;
    // Whether the player's animations still have pictures afterwards, and
    // the frame rate its font.
    bool framesLeft;
    bool fontLeft;
};

void PrintTo(const PurgeCase& c, std::ostream* out)
{
    *out << c.path << (c.keepData ? " kept" : "") << (c.inMapScript ? " in the map script" : " while playing");
}

class LibraryPurgeGameTest : public PlaythroughFixture, public ::testing::WithParamInterface<PurgeCase>
{
protected:
    std::string ReadGameFile(const std::string& relative)
    {
        std::ifstream in(Folder() + "/" + relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Some frame of the player's animations that still has a picture.
    static bool PlayerHasAFrame()
    {
        PlayerTarrow* player = GetPlayer();
        for (int slot = 0; slot < kPlayerAnimationSlots; slot++)
        {
            VeskoAnimation* animation = player->GetAnimationSlot(slot);
            for (int i = 0; animation && i < animation->GetFrameCount(); i++)
                if (animation->GetFrame(i)) return true;
        }
        return false;
    }
};

const PurgeCase kPurges[] = {
    // A Catalogue that does not exist: the whole Images section goes.
    {"Root/Images/Nowhere", false, true, false, true},
    {"Root/Images", false, false, false, true},
    {"ALL", false, true, false, false},
    {"ALL", false, false, false, false},
    // Detached, not destroyed: what was looked up stays usable.
    {"ALL", true, false, true, true},
    {"Root/Images", true, false, true, true},
    // The system font of the text lines and the frame rate.
    {"Root/Fonts", false, false, true, false},
    {"Root/Animations", false, false, false, true},
};
}

using namespace LevelScripts;

TEST_P(LibraryPurgeGameTest, APurgedPictureIsNeverDrawnAfterItIsFreed)
{
    const PurgeCase& c = GetParam();
    ASSERT_TRUE(BootRealGame());
    const std::string purge =
        std::string("DL_Purge('") + c.path + "', " + (c.keepData ? "true" : "false") + ")\n";
    if (c.inMapScript)
    {
        const std::string script = ReadGameFile("Data/Scripts/Maps/Forest1.lua");
        ASSERT_NE(script, "");
        Write("Data/Scripts/Maps/Forest1.lua", script + "\n" + purge);
    }

    // The Forest1 script in two: from the hub to the start of the level (the
    // second time a level starts), and the level itself.
    const std::string whole = kForest1;
    const std::string started = "until playing within 200\n";
    size_t first = whole.find(started);
    ASSERT_NE(first, std::string::npos);
    size_t second = whole.find(started, first + started.size());
    ASSERT_NE(second, std::string::npos);
    const std::string toTheLevel = whole.substr(0, second + started.size());
    const std::string theLevel = whole.substr(second + started.size());

    EnterMap("StageSelect");
    ASSERT_TRUE(Play(toTheLevel));
    if (!c.inMapScript)
    {
        ASSERT_TRUE(RunLua(purge));
    }
    EXPECT_EQ(PlayerHasAFrame(), c.framesLeft);
    EXPECT_EQ(GetEngineRecord()->systemFont != nullptr, c.fontLeft);
    // The player, the platforms, the characters, the enemies and the goal
    // post come on the screen one after another.
    ASSERT_TRUE(Play(theLevel));
    ASSERT_TRUE(Play(ThroughTheTallyInto("Forest2")));
    for (int i = 0; i < 30; i++) ASSERT_TRUE(Frame());

    // Back to the title screens, looked up at start-up, and the frame rate.
    LevelSelectGear_Install();
    for (int i = 0; i < 60; i++) Frame();
    EXPECT_EQ(PlayerHasAFrame(), c.framesLeft);
}

INSTANTIATE_TEST_SUITE_P(Purges, LibraryPurgeGameTest, ::testing::ValuesIn(kPurges));
