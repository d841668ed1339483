/*
 * Tests directory listings: VeskoFileSystem scans, and the FS_ script functions that open, walk,
 * reset and close listings on a stack kept in the engine record. The fixture enters a temporary
 * folder, lays out Maps with two files and a subfolder plus Other with one file, and registers the
 * functions on a fresh Lua state. Each listing starts with a relative parent entry followed by
 * sorted absolute paths, folders ending in a slash, and FS_Iterate returns the string NULL once a
 * listing is used up. TearDown clears the stack so a listing left open cannot reach the next test.
 */
#include "graphics/VeskoFileSystem.h"
#include "graphics/VeskoFileSystemScript.h"

#include "core/NamedList.h"
#include "engine/EngineRecord.h"
#include "support/EngineFixture.h"
#include "support/LumpFixtures.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <lua.hpp>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class FileSystemScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureAllegroSystem());
        dir.Enter();
        InitEngineRecord();
        state = luaL_newstate();
        RegisterFileSystemScriptFunctions(state);
        mkdir("Maps", 0755);
        mkdir("Maps/x", 0755);
        // b is written before a, so a sorted result cannot come from creation order.
        WriteTextFile("Maps/b.vlf", "b");
        WriteTextFile("Maps/a.vlf", "a");
        WriteTextFile("Maps/x/inner.vlf", "i");
        mkdir("Other", 0755);
        WriteTextFile("Other/o.txt", "o");
    }
    void TearDown() override
    {
        lua_close(state);
        GetEngineRecord()->fileSystemStack->Clear();
    }
    std::string Iterate()
    {
        lua_getglobal(state, "FS_Iterate");
        lua_call(state, 0, 1);
        // The string is copied before the pop, since the pointer from lua_tostring belongs to the
        // stack slot.
        std::string path = lua_tostring(state, -1);
        lua_pop(state, 1);
        return path;
    }
    // The part of an absolute listing path from the test's folder on.
    std::string Tail(const std::string& path, const char* folder)
    {
        // rfind cuts at the last match, so a temporary folder whose path also holds the name still
        // yields the listed part; a path without it comes back unchanged.
        size_t at = path.rfind(folder);
        return at == std::string::npos ? path : path.substr(at);
    }
    TempDir dir;
    lua_State* state = nullptr;
};

TEST_F(FileSystemScriptTest, ListsSortedWithParentFirst)
{
    // With false the subfolder x is listed but not entered, so inner.vlf never appears here.
    ASSERT_EQ(luaL_dostring(state, "FS_Open('Maps/', false)"), 0);
    EXPECT_EQ(Iterate(), "Maps/..");
    EXPECT_EQ(Tail(Iterate(), "Maps/"), "Maps/a.vlf");
    EXPECT_EQ(Tail(Iterate(), "Maps/"), "Maps/b.vlf");
    EXPECT_EQ(Tail(Iterate(), "Maps/"), "Maps/x/");
    EXPECT_EQ(Iterate(), "NULL");
    EXPECT_EQ(Iterate(), "NULL");
    ASSERT_EQ(luaL_dostring(state, "FS_Reset()"), 0);
    EXPECT_EQ(Iterate(), "Maps/..");

    // A nested listing is walked until it closes; then the first goes on.
    ASSERT_EQ(luaL_dostring(state, "FS_Open('Other/')"), 0);
    EXPECT_EQ(Iterate(), "Other/..");
    EXPECT_EQ(Tail(Iterate(), "Other/"), "Other/o.txt");
    // Closing pops Other, and Maps resumes after its parent entry, where the reset left it.
    ASSERT_EQ(luaL_dostring(state, "FS_Close()"), 0);
    EXPECT_EQ(Tail(Iterate(), "Maps/"), "Maps/a.vlf");
}

TEST_F(FileSystemScriptTest, RecursiveListingAndMissingListing)
{
    VeskoFileSystem listing;
    // A direct Scan enters subfolders: parent, a.vlf, b.vlf, x/ and x/inner.vlf make five entries.
    listing.Scan("Maps/");
    ASSERT_EQ(listing.GetCount(), 5);
    EXPECT_EQ(Tail(listing.GetEntry(3)->path, "Maps/"), "Maps/x/");
    EXPECT_EQ(Tail(listing.GetEntry(4)->path, "Maps/"), "Maps/x/inner.vlf");
    EXPECT_TRUE(listing.GetEntry(4)->isFileOrDirectory);
    EXPECT_FALSE(listing.GetEntry(0)->isFileOrDirectory);
    EXPECT_EQ(listing.GetEntry(5), nullptr);
    EXPECT_EQ(Tail(listing.GetBasePath(), "Maps/"), "Maps/");

    // A directory that cannot be opened yields only its parent entry.
    listing.Scan("Nowhere/");
    // Rescanning replaces the earlier entries, so the count is 1, not 6.
    EXPECT_EQ(listing.GetCount(), 1);

    // Both backslash and slash count as separators, and the result is an allocated copy released
    // with free.
    char* name = ExtractFileName("Data\\Maps/Forest1.vlf");
    EXPECT_STREQ(name, "Forest1.vlf");
    free(name);
    name = ExtractFileName("plain");
    EXPECT_STREQ(name, "plain");
    free(name);

    StderrCapture capture;
    ASSERT_EQ(luaL_dostring(state, "FS_Reset() r = FS_Iterate() FS_Close() FS_Open()"), 0);
    // The expected text is exact, so an extra or missing line from any of the four calls fails the
    // test.
    EXPECT_EQ(capture.Text(), "FS_Reset:  Failed, no open VeskoFileSystem.\n"
                              "FS_Reset:  Failed, no open VeskoFileSystem.\n"
                              "FS_Open: Failed, invalid argument list\n");
    lua_getglobal(state, "r");
    EXPECT_STREQ(lua_tostring(state, -1), "NULL");
}

// Links that lead back to a folder being listed would make the listing go
// on without end; every other linked folder is listed as usual.
TEST_F(FileSystemScriptTest, LinkedFoldersAreNotEnteredTwiceOnOnePath)
{
    mkdir("Loops", 0755);
    mkdir("Loops/sub", 0755);
    WriteTextFile("Loops/a.vlf", "a");
    // here leads to Loops itself, other to the Other folder, self to sub, and up back to Loops.
    ASSERT_EQ(symlink(".", "Loops/here"), 0);
    ASSERT_EQ(symlink("../Other", "Loops/other"), 0);
    ASSERT_EQ(symlink(".", "Loops/sub/self"), 0);
    ASSERT_EQ(symlink("..", "Loops/sub/up"), 0);

    VeskoFileSystem listing;
    listing.Scan("Loops/");
    const char* expected[] = {"Loops/..",         "Loops/a.vlf", "Loops/here/",      "Loops/other/",
                              "Loops/other/o.txt", "Loops/sub/",  "Loops/sub/self/", "Loops/sub/up/"};
    // here, self and up lead to folders already on the path being listed, so they are listed but
    // not entered; other is entered and shows o.txt.
    ASSERT_EQ(listing.GetCount(), 8);
    for (int i = 0; i < 8; i++) EXPECT_EQ(Tail(listing.GetEntry(i)->path, "Loops/"), expected[i]) << i;
}
