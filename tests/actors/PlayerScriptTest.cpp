// The Player_ script functions on the one player, and the unlock save file
// in a scratch folder.
#include "actors/PlayerTarrow.h"
#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "graphics/VeskoAnimation.h"
#include "scripting/DataLibrary.h"
#include "scripting/ScriptHelpers.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "world/WorldTestSupport.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
class PlayerScriptTest : public WorldTest
{
protected:
    void TearDown() override
    {
        ScriptSilenceFlag = false;
        WorldTest::TearDown();
    }

    // Runs the text and returns what it printed.
    std::string RunCapturing(const std::string& code)
    {
        StderrCapture err;
        EXPECT_TRUE(Run(code)) << code;
        return err.Text();
    }
};

class UnlockFileTest : public PlayerScriptTest
{
protected:
    void SetUp() override
    {
        PlayerScriptTest::SetUp();
        dir.Enter();
    }

    std::string Bytes(const std::string& relative)
    {
        std::ifstream in(dir.File(relative), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs the save in a child process with a file size limit of 0, so that
    // the kernel kills it (SIGXFSZ) at its first written byte; true when it
    // died so.
    bool KilledAtItsFirstByte(const std::function<void()>& save)
    {
        pid_t child = fork();
        if (child < 0) return false;
        if (child == 0)
        {
            rlimit none = {0, 0};
            setrlimit(RLIMIT_CORE, &none);
            setrlimit(RLIMIT_FSIZE, &none);
            save();
            _exit(0);
        }
        int status = 0;
        return waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
    }

    // Every name in the folder but "." and "..", sorted.
    std::vector<std::string> Listing(const std::string& relative)
    {
        std::vector<std::string> names;
        if (DIR* folder = opendir(dir.File(relative).c_str()))
        {
            while (dirent* entry = readdir(folder))
            {
                std::string name = entry->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            closedir(folder);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
};

const std::string kUnlockPath = "Saves/Unlocks.vkf";
}

TEST_F(PlayerScriptTest, PositionCentreAndDimensions)
{
    PlayerTarrow* player = GetPlayer();
    EXPECT_EQ(RunCapturing("Player_SetPosition(10, 20, 3)\n"
                           "x, y = Player_GetPosition()\n"
                           "cx, cy = Player_GetCenter()\n"
                           "l, t, r, b = Player_GetProperty('Dimensions')\n"
                           "px, py = Player_GetProperty('Center')\n"),
              "");
    EXPECT_EQ(player->hitbox.z, 3.0f);
    const char* globals[] = {"x", "y", "cx", "cy", "l", "t", "r", "b", "px", "py"};
    const double values[] = {10, 20, 17.5, 31, 10, 20, 25, 42, 17.5, 31};
    for (int i = 0; i < 10; i++) EXPECT_EQ(Number(globals[i]), values[i]) << globals[i];

    // Its own message, never muted; the player stays where it was.
    ScriptSilenceFlag = true;
    for (const char* call : {"Player_SetPosition(1, 2)", "Player_SetPosition(1, 'a', 2)",
                             "Player_SetPosition(1, 2, 3, 4)"})
        EXPECT_EQ(RunCapturing(call), "Player_SetPosition:  Failed, invalid argument lmIst\n") << call;
    EXPECT_EQ(player->hitbox.left, 10.0f);
}

TEST_F(PlayerScriptTest, PositionThatIsNoFiniteNumberLeavesTheBoxAsItWas)
{
    PlayerTarrow* player = GetPlayer();
    RunCapturing("Player_SetPosition(10, 20, 3)");
    // Once the box stood at an infinite place, the next move made it of no
    // size, and its contacts then scanned a column of billions of pixels.
    for (const char* call : {"Player_SetPosition(0, -math.huge, 0)", "Player_SetPosition(math.huge, 0, 0)",
                             "Player_SetPosition(0, 0, 0/0)", "Player_SetPosition(1e300, 0, 0)"})
    {
        RunCapturing(call);
        EXPECT_EQ(player->hitbox.left, 10.0f) << call;
        EXPECT_EQ(player->hitbox.top, 20.0f) << call;
        EXPECT_EQ(player->hitbox.z, 3.0f) << call;
    }
    RunCapturing("Player_SetPosition(30, 40, 0)");
    EXPECT_EQ(player->hitbox.left, 30.0f);
    EXPECT_EQ(player->hitbox.right, 45.0f);
    EXPECT_EQ(player->hitbox.top, 40.0f);
    EXPECT_EQ(player->hitbox.bottom, 62.0f);
}

TEST_F(PlayerScriptTest, EnableDisablePushSelfLocksAndCameraVars)
{
    PlayerTarrow* player = GetPlayer();
    Run("Player_Disable()");
    EXPECT_FALSE(player->IsEnabled());
    Run("Player_Enable(1, 2)");
    EXPECT_TRUE(player->IsEnabled());

    DataLibrary* library = GetDataLibrary();
    ASSERT_TRUE(Run("Player_PushSelf() t = DL_GetActiveObjectType()"));
    EXPECT_EQ(Number("t"), 10);
    EXPECT_EQ(library->GetActiveObject(), player);
    Run("DL_PopActiveEntity()");
    EXPECT_EQ(library->GetActiveObject(), nullptr);

    Run("Player_AddControlLock('Cutscene', 'ignored') Player_AddControlLock(5)");
    EXPECT_EQ(player->controlLocks->GetCount(), 2);
    Run("Player_RemControlLock('Cutscene') Player_RemControlLock('5')");
    EXPECT_FALSE(player->IsControlLocked());

    player->leadX = 7;
    player->leadY = 4;
    Run("Player_SetCameraVars(-3, 1.5, 30, 1, -5, 5)");
    EXPECT_EQ(player->followModeX, 3);
    EXPECT_EQ(player->leadX, 7.0f);
    EXPECT_EQ(player->followAX, 1.5f);
    EXPECT_EQ(player->followBX, 30.0f);
    EXPECT_EQ(player->followModeY, 1);
    EXPECT_EQ(player->leadY, 0.0f);
    EXPECT_EQ(player->followAY, -5.0f);
    EXPECT_EQ(player->followBY, 5.0f);
}

TEST_F(PlayerScriptTest, AnimationSlotsTakeOnlyAnimationsAndEmptyWhenOneIsDestroyed)
{
    PlayerTarrow* player = GetPlayer();
    ASSERT_EQ(RunCapturing("DL_AddPath('Root/Anims/Pellu/All/')\n"
                           "Anim_Create('Root/Anims/Pellu/All/Walk') DL_PopActiveEntity()\n"
                           "Anim_Create('Root/Anims/Pellu/All/Air') DL_PopActiveEntity()\n"
                           "VM_SetVar('Root/Vars/A/B/Number', 'N', 3)\n"),
              "");
    DataLibrary* library = GetDataLibrary();
    void* walk = library->GetEntry("Root/Anims/Pellu/All/Walk");
    void* air = library->GetEntry("Root/Anims/Pellu/All/Air");
    EXPECT_EQ(RunCapturing("Player_SetProperty('Animation', 2, 'Root/Anims/Pellu/All/Walk')\n"
                           "Player_SetProperty('Animation', 3, 'Root/Anims/Pellu/All/Air')\n"
                           "Player_SetProperty('Animation', 4, 'Root/Anims/Pellu/All/Air')\n"
                           "Player_SetProperty('Animation', 7, 'Root/Anims/Pellu/All/Walk')\n"),
              "");
    EXPECT_EQ(player->GetAnimationSlot(2), walk);
    EXPECT_EQ(player->GetAnimationSlot(3), air);

    // Anything but an animation: the error line, never muted, and the slot
    // as it was.
    ScriptSilenceFlag = true;
    struct Case
    {
        const char* path;
        const char* shown;
    } cases[] = {
        {"'Root/Vars/A/B/Number'", "Root/Vars/A/B/Number"},
        {"'Root/Anims/Pellu/All/Missing'", "Root/Anims/Pellu/All/Missing"},
        {"{}", "NULL"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RunCapturing(std::string("Player_SetProperty('Animation', 2, ") + c.path + ")"),
                  std::string("Player_SetProperty:  Error setting Animation ") + c.shown + "\n");
        EXPECT_EQ(player->GetAnimationSlot(2), walk) << c.path;
    }
    ScriptSilenceFlag = false;

    Run("Player_SetProperty('Animation', 2, 'NULL')");
    EXPECT_EQ(player->GetAnimationSlot(2), nullptr);
    // Destroyed by a script: both slots that held it are emptied.
    Run("DL_Purge('Root/Anims/Pellu/All/Air', false)");
    ASSERT_EQ(library->GetEntryDeleter("Root/Anims/Pellu/All/Air"), nullptr);
    EXPECT_EQ(player->GetAnimationSlot(3), nullptr);
    EXPECT_EQ(player->GetAnimationSlot(4), nullptr);

    Run("Player_SetProperty('IsCarryingPimbrella', true)");
    EXPECT_TRUE(player->carryingPimbrella);
    Run("Player_SetProperty('IsCarryingPimbrella', nil)");
    EXPECT_FALSE(player->carryingPimbrella);
    player->SetPositionAutoCenter(5, 6, 0);
    Run("Player_SetProperty('XPush', 4) Player_SetProperty('YPush', 4) Player_SetProperty('ZPush', 4)");
    EXPECT_EQ(player->hitbox.left, 5.0f);
    EXPECT_EQ(player->hitbox.top, 6.0f);
}

TEST_F(UnlockFileTest, UnlockingWritesTheTwoBytesEveryTime)
{
    mkdir(dir.File("Saves").c_str(), 0755);
    PlayerTarrow* player = GetPlayer();
    EXPECT_EQ(RunCapturing("Player_UnlockLevel(3)"), "");
    EXPECT_EQ(player->unlockMask, 0x0009);
    EXPECT_EQ(Bytes(kUnlockPath), std::string("\x09\x00", 2));
    // No bit for 16 or -1, but the file is written all the same.
    remove(dir.File(kUnlockPath).c_str());
    Run("Player_UnlockLevel(16) Player_UnlockLevel(-1)");
    EXPECT_EQ(player->unlockMask, 0x0009);
    EXPECT_EQ(Bytes(kUnlockPath), std::string("\x09\x00", 2));
    Run("Player_UnlockLevel(15) Player_UnlockLevel(8)");
    EXPECT_EQ(Bytes(kUnlockPath), std::string("\x09\x81", 2));
    // The temporary files are gone.
    EXPECT_EQ(Listing("Saves"), std::vector<std::string>({"Unlocks.vkf"}));

    struct Row
    {
        int level;
        bool open;
    };
    const Row rows[] = {{-1, false}, {0, true}, {1, false}, {3, true}, {8, true}, {15, true}, {16, false}};
    for (const Row& row : rows) EXPECT_EQ(player->IsLevelUnlocked(row.level), row.open) << row.level;
}

TEST_F(UnlockFileTest, ReadingTakesTheFirstTwoBytesForcesTheFirstLevelAndRefusesAShortFile)
{
    mkdir(dir.File("Saves").c_str(), 0755);
    PlayerTarrow* player = GetPlayer();
    struct Case
    {
        const char* what;
        std::string bytes;  // "missing": no file
        int maskAfter;
        const char* message;
    };
    const std::string refused =
        "Player::ReadUnlocks:  Saves/Unlocks.vkf is not 2 bytes long, the unlocks stay as they were\n";
    const Case cases[] = {
        {"nothing open", std::string("\x00\x00", 2), 0x0001, ""},
        {"little-endian", std::string("\x24\x80", 2), 0x8025, ""},
        {"missing: kept, silently", "missing", 0x0029, ""},
        {"short", std::string("\x07", 1), 0x0029, refused.c_str()},
        {"empty", "", 0x0029, refused.c_str()},
        {"long: the first two bytes", std::string("\x06\x01\xff\xff", 4), 0x0107, ""},
    };
    for (const Case& c : cases)
    {
        player->unlockMask = 0x0029;
        remove(dir.File(kUnlockPath).c_str());
        if (c.bytes != "missing") dir.Write(kUnlockPath, c.bytes);
        EXPECT_EQ(RunCapturing("Player_ReadUnlocks('ignored')"), c.message) << c.what;
        EXPECT_EQ(player->unlockMask, c.maskAfter) << c.what;
    }
    // A folder in its place opens but cannot be read.
    player->unlockMask = 0x0029;
    remove(dir.File(kUnlockPath).c_str());
    mkdir(dir.File(kUnlockPath).c_str(), 0755);
    EXPECT_EQ(RunCapturing("Player_ReadUnlocks()"),
              "Player::ReadUnlocks:  Cannot read Saves/Unlocks.vkf (Is a directory), the unlocks stay as they were\n");
    EXPECT_EQ(player->unlockMask, 0x0029);
    player->ReadUnlocks(nullptr);
    player->WriteUnlocks(nullptr);
}

// A longer file was refused, and the next unlock then wrote the mask the
// game started with over the progress it held.
TEST_F(UnlockFileTest, ALongerSaveKeepsItsProgressThroughTheNextUnlock)
{
    mkdir(dir.File("Saves").c_str(), 0755);
    struct Case
    {
        std::string bytes;
        int level;
        std::string after;
    };
    const Case cases[] = {
        {std::string("\x03\x80\x0a", 3), 5, std::string("\x23\x80", 2)},
        {std::string("\x04\x00\x07", 3), 16, std::string("\x05\x00", 2)},
    };
    for (const Case& c : cases)
    {
        GetPlayer()->unlockMask = 1;
        dir.Write(kUnlockPath, c.bytes);
        EXPECT_EQ(RunCapturing("Player_ReadUnlocks() Player_UnlockLevel(" + std::to_string(c.level) + ")"), "");
        EXPECT_EQ(Bytes(kUnlockPath), c.after) << c.level;
    }
}

TEST_F(UnlockFileTest, AFailedWriteKeepsWhatWasThereAndSaysWhy)
{
    PlayerTarrow* player = GetPlayer();
    // No folder "Saves": a file of that name blocks it.
    dir.Write("Saves", "not a folder");
    EXPECT_EQ(RunCapturing("Player_UnlockLevel(2)"),
              "Player::WriteUnlocks:  Cannot write Saves/Unlocks.vkf (create: Not a directory)\n");
    EXPECT_EQ(player->unlockMask, 0x0005);
    EXPECT_EQ(Bytes("Saves"), "not a folder");
    remove(dir.File("Saves").c_str());
    EXPECT_EQ(RunCapturing("Player_UnlockLevel(2)"),
              "Player::WriteUnlocks:  Cannot write Saves/Unlocks.vkf (create: No such file or directory)\n");

    // The last step fails: what stood there stays, and the temporary file
    // goes.
    dir.Write("Saves/Unlocks.vkf/kept", "old");
    EXPECT_EQ(RunCapturing("Player_UnlockLevel(4)"),
              "Player::WriteUnlocks:  Cannot write Saves/Unlocks.vkf (rename: Is a directory), the old file "
              "stays\n");
    EXPECT_EQ(Bytes("Saves/Unlocks.vkf/kept"), "old");
    EXPECT_EQ(Listing("Saves"), std::vector<std::string>({"Unlocks.vkf"}));
}

// A folder left at the temporary file's name blocked every later save
// ("create: File exists"). Whatever stands there, the save goes through,
// and the old save is whole until the rename: a save killed at its first
// written byte leaves it as it was.
TEST_F(UnlockFileTest, WhateverStandsAtTheTemporaryNameDoesNotBlockTheSave)
{
    const std::string temporary = kUnlockPath + ".tmp";
    struct Case
    {
        const char* what;
        std::function<void()> make;
        std::vector<std::string> listing;  // Saves afterwards
        std::string kept;                  // a file of someone else's there, "" for none
    } cases[] = {
        {"an empty folder", [&] { mkdir(dir.File(temporary).c_str(), 0755); }, {"Unlocks.vkf"}, ""},
        {"a folder with a file in it", [&] { dir.Write(temporary + "/Kept.txt", "someone's"); },
         {"Unlocks.vkf", "Unlocks.vkf.tmp"}, temporary + "/Kept.txt"},
        {"a file without write permission",
         [&] {
             dir.Write(temporary, "stale");
             chmod(dir.File(temporary).c_str(), 0444);
         },
         {"Unlocks.vkf"}, ""},
        {"a link to another file",
         [&] {
             dir.Write("Saves/Other", "other's");
             symlink("Other", dir.File(temporary).c_str());
         },
         {"Other", "Unlocks.vkf"}, "Saves/Other"},
        {"a link to nothing", [&] { symlink("Nowhere", dir.File(temporary).c_str()); }, {"Unlocks.vkf"}, ""},
        {"a pipe", [&] { mkfifo(dir.File(temporary).c_str(), 0644); }, {"Unlocks.vkf"}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.File("Saves"));
        dir.Write(kUnlockPath, std::string("\x05\x00", 2));
        c.make();
        GetPlayer()->unlockMask = 0x0005;

        EXPECT_TRUE(KilledAtItsFirstByte([] { GetPlayer()->UnlockLevel(3); })) << "the save was not killed";
        EXPECT_EQ(Bytes(kUnlockPath), std::string("\x05\x00", 2));

        EXPECT_EQ(RunCapturing("Player_UnlockLevel(3)"), "");
        EXPECT_EQ(Bytes(kUnlockPath), std::string("\x0d\x00", 2));
        EXPECT_EQ(Listing("Saves"), c.listing);
        if (!c.kept.empty())
        {
            EXPECT_EQ(Bytes(c.kept), c.kept == "Saves/Other" ? "other's" : "someone's");
        }
    }
}

// A saved game is made with the mode a plain fopen gives it: 0666 under the
// umask. Written through a private temporary file, it was 0600 whatever the
// umask allowed.
TEST_F(UnlockFileTest, TheSaveTakesTheModeTheUmaskGivesANewFile)
{
    mkdir(dir.File("Saves").c_str(), 0755);
    for (mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}})
    {
        mode_t before = umask(mask);
        remove(dir.File(kUnlockPath).c_str());
        GetPlayer()->UnlockLevel(1);
        umask(before);
        struct stat status;
        ASSERT_EQ(stat(dir.File(kUnlockPath).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0666 & ~mask) << std::oct << mask;
    }
}

// Each save killed while it wrote left a temporary file of its own behind
// for good.
TEST_F(UnlockFileTest, SavesKilledWhileWritingLeaveNoFilesThatPileUp)
{
    mkdir(dir.File("Saves").c_str(), 0755);
    dir.Write(kUnlockPath, std::string("\x05\x00", 2));
    GetPlayer()->unlockMask = 0x0007;
    for (int kill = 0; kill < 3; kill++)
    {
        ASSERT_TRUE(KilledAtItsFirstByte([] { GetPlayer()->WriteUnlocks(kUnlockPath.c_str()); })) << "kill " << kill;
    }
    // The old save is whole, and at most one leftover stands beside it.
    EXPECT_EQ(Bytes(kUnlockPath), std::string("\x05\x00", 2));
    EXPECT_LE(Listing("Saves").size(), 2u);
    // The next save that runs to its end replaces it.
    StderrCapture err;
    GetPlayer()->WriteUnlocks(kUnlockPath.c_str());
    EXPECT_EQ(err.Text(), "");
    EXPECT_EQ(Bytes(kUnlockPath), std::string("\x07\x00", 2));
    EXPECT_EQ(Listing("Saves"), std::vector<std::string>({"Unlocks.vkf"}));
}
