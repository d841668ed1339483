// The real game over damaged data, from start-up through "New Game" into the
// tutorial and on to its save: a named pipe in place of a file that the
// shipped scripts look for, or a folder left where the save writes its
// temporary file. Start-up completes, the tutorial starts, the save is
// written, and nothing waits on a pipe.
#include "actors/CheckpointNPC.h"
#include "actors/PlayerTarrow.h"
#include "audio/AudioManager.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "engine/ProcessState.h"
#include "support/FifoGuard.h"
#include "support/LumpFixtures.h"
#include "support/Playthrough.h"
#include "world/EntityManager.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace
{
const char* const kNewGame = R"(
until menu within 400
tap jump                      # New Game
until map=Tutorial within 60
until playing within 200
)";

class DamagedDataStoryTest : public PlaythroughFixture
{
protected:
    bool LogHas(const std::string& text)
    {
        for (const std::string& line : ErrorLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // Every checkpoint character of the map starts its conversation, as
    // talking to it does.
    int TalkToEveryone()
    {
        std::vector<std::string> names;
        NamedList* list = GetEntityManager()->GetEntityList();
        for (int i = 0; i < list->GetCount(); i++)
            if (dynamic_cast<CheckpointNPC*>(static_cast<RootEntity*>(list->GetAt(i))))
                names.push_back(list->GetNameAt(i));
        for (const std::string& name : names)
            if (auto* npc = dynamic_cast<CheckpointNPC*>(GetEntityManager()->GetEntity(name.c_str())))
                npc->StartDialogue();
        return static_cast<int>(names.size());
    }

    // The tutorial counts as finished, as its last zone makes it, which
    // writes the unlock file.
    void ExpectTheSaveWritten()
    {
        ASSERT_TRUE(RunLua("FinishLevel('Tutorial')"));
        EXPECT_EQ(ReadWholeFile("Saves/Unlocks.vkf"), (std::vector<uint8_t>{0x01, 0x00}));
        EXPECT_EQ(GetPlayer()->unlockMask, 0x0001);
    }
};
}

// The shipped scripts opened the files they looked for with Lua's io.open,
// which waits for good on a named pipe: start-up stopped after the shaders,
// and a map load at its layout or a character's dialogue. A folder opened
// as if it were a file; a missing file is named by the scripts as before.
TEST_F(DamagedDataStoryTest, PipesInPlaceOfShippedDataNeverHoldStartUpOrTheTutorial)
{
    enum Kind { Pipe, Folder, Missing };
    struct Case
    {
        Kind kind;
        const char* path;
        std::vector<std::string> named;  // lines that name the path
        bool needsAudio;
        int characters;  // in the tutorial
    } cases[] = {
        {Pipe, "Data/Audio/Music/HubTheme.ogg", {"AudioManager:  Error loading stream Data/Audio/Music/HubTheme.ogg."},
         true, 5},
        {Pipe, "Data/Audio/Sounds/MenuSelect.wav",
         {"AudioManager:  Error loading sample Data/Audio/Sounds/MenuSelect.wav."}, true, 5},
        {Pipe, "Data/Scripts/Generated/Assets.lua",
         {"Lua Error during Loading: cannot open Data/Scripts/Generated/Assets.lua: not a regular file",
          "[Startup] Error, Data/Scripts/Generated/Assets.lua did not load"},
         false, 5},
        {Pipe, "Data/Scripts/Generated/Layouts/Tutorial.lua",
         {"Lua Error during Loading: cannot open Data/Scripts/Generated/Layouts/Tutorial.lua: not a regular file",
          "[Map] Error, Data/Scripts/Generated/Layouts/Tutorial.lua holds no layout for Tutorial"},
         false, 0},
        {Pipe, "Data/Scripts/Dialogue/Tutorial/Run.lua",
         {"Lua Error during Loading: cannot open Data/Scripts/Dialogue/Tutorial/Run.lua: not a regular file"}, false,
         5},
        {Folder, "Data/Audio/Music/HubTheme.ogg",
         {"[Startup] Error, music HubTheme: no file Data/Audio/Music/HubTheme.ogg"}, false, 5},
        {Folder, "Data/Scripts/Generated/Layouts/Tutorial.lua",
         {"[Map] Error, no layout Data/Scripts/Generated/Layouts/Tutorial.lua for the map Tutorial"}, false, 0},
        {Missing, "Data/Scripts/Dialogue/Tutorial/Run.lua",
         {"[Map] Error, no dialogue script Data/Scripts/Dialogue/Tutorial/Run.lua",
          "Lua Error during Loading: cannot open Data/Scripts/Dialogue/Tutorial/Run.lua"},
         false, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.kind == Pipe ? "pipe " : c.kind == Folder ? "folder " : "missing ") + c.path);
        ASSERT_TRUE(UseRealGame());
        FifoGuard pipes;
        if (c.kind == Pipe) ASSERT_TRUE(pipes.Make(c.path));
        else ASSERT_EQ(unlink(c.path), 0);
        if (c.kind == Folder) Write(std::string(c.path) + "/Inside.txt", "");
        ASSERT_TRUE(Boot());
        EXPECT_TRUE(LogHas("[Post Process] Completed"));
        ASSERT_TRUE(Play(kNewGame));
        EXPECT_EQ(TalkToEveryone(), c.characters);
        ExpectTheSaveWritten();
        // Without a sound output nothing is loaded, so nothing is refused.
        if (!c.needsAudio || !AudioManager::blockAudio)
        {
            for (const std::string& line : c.named) EXPECT_TRUE(LogHas(line)) << line;
        }
        EXPECT_EQ(pipes.ReadersLetGo(), 0) << "the game waited on the pipe";
        Shutdown();
        ResetProcessState();
        // The next case links the game data in again.
        if (c.kind == Folder)
        {
            unlink((std::string(c.path) + "/Inside.txt").c_str());
            rmdir(c.path);
        }
    }
}

// A folder where the save writes its temporary file blocked every save
// after it ("create: File exists").
TEST_F(DamagedDataStoryTest, AFolderAtTheSavesTemporaryNameDoesNotBlockTheSave)
{
    ASSERT_TRUE(UseRealGame());
    Write("Saves/Unlocks.vkf.tmp/Kept.txt", "someone's");
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Play(kNewGame));
    ExpectTheSaveWritten();
    EXPECT_EQ(NewErrors(), std::vector<std::string>());
    // What stood there is not ours to throw away.
    std::vector<uint8_t> kept = ReadWholeFile("Saves/Unlocks.vkf.tmp/Kept.txt");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "someone's");
}
