/*
 * Tests VeskoLumpManager, which opens a lump file, reads its directory of named lumps and seeks
 * into a lump once its tag is checked, along with the VLF_ script functions that use the manager
 * held in the engine record. HandMadeFile builds each file byte by byte: a 16-byte header, a
 * 32-bit lump count, then per lump a length byte, the name and an 8-byte offset, then every
 * payload in order. Tagged puts a 10-byte, zero-padded tag before each payload for SeekToLump to
 * compare. Damaged copies of one good file check that Open refuses each bad directory and leaves
 * nothing open.
 */
#include "graphics/VeskoLumpManager.h"
#include "graphics/VeskoLumpManagerScript.h"

#include "engine/EngineRecord.h"
#include "support/LumpFixtures.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <lua.hpp>

namespace
{
// A lump file with a text payload per lump, written by hand so that the
// tests can place lumps and damage fields exactly.
std::vector<uint8_t> HandMadeFile(const std::vector<std::pair<std::string, std::string>>& lumps)
{
    // The array holds 17 bytes with its terminator; only the first 16 are copied.
    const char header[] = "0123456789abcdef";
    std::vector<uint8_t> out(header, header + 16);
    // Bytes 16 to 19 are reserved for the lump count written next.
    out.resize(20);
    PutU32At(out, 16, static_cast<uint32_t>(lumps.size()));
    size_t directory = 0;
    // Each entry takes 1 + name length + 8 bytes; for names A, B and C that is 30, so the first
    // payload starts at 20 + 30 = 50.
    for (const auto& lump : lumps) directory += 1 + lump.first.size() + 8;
    uint64_t offset = out.size() + directory;
    for (const auto& lump : lumps)
    {
        out.push_back(static_cast<uint8_t>(lump.first.size()));
        out.insert(out.end(), lump.first.begin(), lump.first.end());
        // The offset is written low byte first across all 8 bytes.
        for (int i = 0; i < 8; i++) out.push_back(static_cast<uint8_t>(offset >> (8 * i)));
        offset += lump.second.size();
    }
    for (const auto& lump : lumps) out.insert(out.end(), lump.second.begin(), lump.second.end());
    return out;
}

std::string Tagged(const char* tag, const std::string& payload)
{
    std::string out(tag);
    // resize pads a short tag with zero bytes and would cut a longer one at 10.
    out.resize(10, '\0');
    return out + payload;
}
}

TEST(VeskoLumpManager, FindsSortedNamesAndChecksTags)
{
    TempDir dir;
    dir.Enter();
    WriteWholeFile("abc.vlf", HandMadeFile({{"A", Tagged("IMAGE", "1")},
                                             {"B", Tagged("CLIPPER", "2")},
                                             {"C", Tagged("PALETTE", "3")}}));
    VeskoLumpManager lumps;
    lumps.Open("abc.vlf");
    ASSERT_TRUE(lumps.IsFileOpen());
    EXPECT_STREQ(lumps.GetOpenPath(), "abc.vlf");
    EXPECT_STREQ(lumps.GetHeader(), "0123456789abcdef");
    ASSERT_EQ(lumps.GetLumpCount(), 3u);
    // The last two arguments bound the indexes searched: 0 to 2 covers all three lumps, while a
    // range whose start is past its end finds nothing.
    EXPECT_EQ(lumps.FindLump("A", 0, 2), 0);
    EXPECT_EQ(lumps.FindLump("B", 0, 2), 1);
    EXPECT_EQ(lumps.FindLump("C", 0, 2), 2);
    EXPECT_EQ(lumps.FindLump("AB", 0, 2), -1);
    EXPECT_EQ(lumps.FindLump("A", 1, 0), -1);

    EXPECT_TRUE(lumps.SeekToLump("A", "IMAGE"));
    // A stored tag that goes on with other letters is accepted too.
    EXPECT_TRUE(lumps.SeekToLump("B", "CLIP"));
    EXPECT_FALSE(lumps.SeekToLump("C", "IMAGE"));
    EXPECT_FALSE(lumps.SeekToLump("D", "IMAGE"));
    EXPECT_FALSE(lumps.SeekToLump(nullptr, "IMAGE"));
    // A tag longer than the 10 stored bytes can never match.
    EXPECT_FALSE(lumps.SeekToLump("A", "AVERYLONGTAGNAME"));
    // Seeking by index checks no tag; only indexes 0 to count minus 1 succeed.
    EXPECT_TRUE(lumps.SeekToLumpByIndex(2));
    EXPECT_FALSE(lumps.SeekToLumpByIndex(3));
    EXPECT_FALSE(lumps.SeekToLumpByIndex(-1));

    lumps.Close();
    EXPECT_FALSE(lumps.IsFileOpen());
    EXPECT_EQ(lumps.GetOpenPath(), nullptr);
    EXPECT_FALSE(lumps.SeekToLump("A", "IMAGE"));
}

TEST(VeskoLumpManager, EmptyDirectoryFindsNothing)
{
    TempDir dir;
    dir.Enter();
    WriteWholeFile("empty.vlf", HandMadeFile({}));
    VeskoLumpManager lumps;
    lumps.Open("empty.vlf");
    ASSERT_TRUE(lumps.IsFileOpen());
    EXPECT_EQ(lumps.GetLumpCount(), 0u);
    // With no lumps even the range 0 to -1 finds nothing, and every seek fails.
    EXPECT_EQ(lumps.FindLump("A", 0, -1), -1);
    EXPECT_FALSE(lumps.SeekToLump("A", "IMAGE"));
    EXPECT_FALSE(lumps.SeekToLumpByIndex(0));
}

TEST(VeskoLumpManager, ReopeningTheOpenFileKeepsItsCursor)
{
    TempDir dir;
    dir.Enter();
    WriteWholeFile("one.vlf", HandMadeFile({{"A", Tagged("CLIP", "xyz")}}));
    WriteWholeFile("two.vlf", HandMadeFile({{"B", Tagged("CLIP", "xyz")}}));
    VeskoLumpManager lumps;
    lumps.Open("one.vlf");
    ASSERT_TRUE(lumps.SeekToLump("A", "CLIP"));
    uint8_t first = 0;
    ASSERT_TRUE(lumps.ReadU8(&first));
    int remaining = lumps.GetRemaining();
    StderrCapture capture;
    // Reopening the path already open prints nothing and keeps the read position, so the remaining
    // count is unchanged.
    lumps.Open("one.vlf");
    EXPECT_EQ(capture.Text(), "");
    EXPECT_EQ(lumps.GetRemaining(), remaining);

    // Opening another closes the first; a missing file leaves nothing open.
    lumps.Open("two.vlf");
    EXPECT_STREQ(lumps.GetOpenPath(), "two.vlf");
    // two.vlf holds only B, so the directory of one.vlf is gone.
    EXPECT_EQ(lumps.FindLump("A", 0, 0), -1);
    StderrCapture missing;
    lumps.Open("missing.vlf");
    EXPECT_EQ(missing.Text(), "VeskoLumpManager:  Error, could not find missing.vlf\n");
    EXPECT_FALSE(lumps.IsFileOpen());
}

// Each damaged directory is refused with a message naming the file and the
// entry, and nothing stays open.
TEST(VeskoLumpManager, RefusesDirectoriesThatDoNotFit)
{
    TempDir dir;
    dir.Enter();
    // The damage lambdas treat second as the position of Beta's length byte, so second + 5 is its
    // offset field; here that is 20 + 1 + 5 + 8 = 34.
    std::vector<uint8_t> good = HandMadeFile({{"Alpha", Tagged("CLIP", "1234")}, {"Beta", Tagged("CLIP", "5678")}});
    long second = DirectoryEntryOffset(good, 1);
    struct Case
    {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* expected;
    } cases[] = {
        {"shorter than the header", [](std::vector<uint8_t>& f) { f.resize(19); }, "lump (header)"},
        {"absurd lump count", [](std::vector<uint8_t>& f) { PutU32At(f, 16, 0xFFFFFFFFu); }, "lump (directory)"},
        {"count one too many", [](std::vector<uint8_t>& f) { PutU32At(f, 16, 3); }, "entry 2 runs past"},
        {"name past the end", [](std::vector<uint8_t>& f) { f.resize(22); }, "lump (directory)"},
        {"offset cut off", [second](std::vector<uint8_t>& f) { f.resize(second + 1 + 4 + 3); }, "lump Alpha"},
        {"offset past the end", [second](std::vector<uint8_t>& f) { PutU32At(f, second + 5, 100000); }, "lump Beta"},
        {"tag past the end", [second](std::vector<uint8_t>& f) { PutU32At(f, second + 5, f.size() - 9); }, "lump Beta"},
        {"name longer than the data", [second](std::vector<uint8_t>& f) { f[second] = 255; }, "lump (directory)"},
    };
    for (const Case& c : cases)
    {
        // Each case damages a fresh copy of the good bytes.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        WriteWholeFile("damaged.vlf", bytes);
        // A new manager per case means no file opened by an earlier case can hide a refusal.
        VeskoLumpManager lumps;
        StderrCapture capture;
        lumps.Open("damaged.vlf");
        std::string text = capture.Text();
        EXPECT_FALSE(lumps.IsFileOpen()) << c.what;
        EXPECT_NE(text.find("damaged lump file damaged.vlf"), std::string::npos) << c.what << ": " << text;
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.what << ": " << text;
    }
}

class LumpScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir.Enter();
        InitEngineRecord();
        // A manager is created only when the record lacks one; TearDown deletes it and resets the
        // pointer so each test starts with a new manager.
        if (!GetEngineRecord()->lumpManager) GetEngineRecord()->lumpManager = new VeskoLumpManager();
        state = luaL_newstate();
        // The standard libraries provide tostring, which the checks below use.
        luaL_openlibs(state);
        RegisterLumpFileScriptFunctions(state);
    }
    void TearDown() override
    {
        lua_close(state);
        delete GetEngineRecord()->lumpManager;
        GetEngineRecord()->lumpManager = nullptr;
    }
    std::string Run(const char* code)
    {
        StderrCapture capture;
        // On failure the Lua error message is still on the stack and is printed with the
        // expectation.
        EXPECT_EQ(luaL_dostring(state, code), 0) << lua_tostring(state, -1);
        return capture.Text();
    }
    TempDir dir;
    lua_State* state = nullptr;
};

TEST_F(LumpScriptTest, OpenCloseAndPath)
{
    WriteWholeFile("script.vlf", HandMadeFile({{"A", Tagged("CLIP", "")}}));
    // Before any open, the path reads as the string NULL and IsFileOpen as false.
    Run("r1 = VLF_GetOpenPath() r2 = VLF_IsFileOpen()");
    Run("VLF_Open('script.vlf') r3 = VLF_GetOpenPath() r4 = VLF_IsFileOpen()");
    // A call with no arguments reports under the manager's name, not the function's.
    EXPECT_EQ(Run("VLF_Open()"), "VeskoLumpManager: Failed, invalid argument list\n");
    Run("VLF_Close() r5 = VLF_IsFileOpen()");
    // All five results are joined into one string, so a single comparison checks every step.
    Run("r = r1 .. tostring(r2) .. r3 .. tostring(r4) .. tostring(r5)");
    lua_getglobal(state, "r");
    EXPECT_STREQ(lua_tostring(state, -1), "NULLfalsescript.vlftruefalse");
}
