/*
 * Tests VeskoLumpManager and the readers that run over a lump file built by the vlfmake tool. One
 * fixture file is built once per process, kept in memory, and written into each test's temporary
 * folder. Damage is made by changing bytes at the data offset of a named lump and reopening the
 * file. The tests cover the map info and chunk reading with solidity, image, palette and script
 * lumps, messages for damaged or truncated files, and LuaManager's tarball script mode. They also
 * cover the data-library script bindings that store extracted assets.
 */
#include "core/DebugPrint.h"
#include "engine/EngineRecord.h"
#include "graphics/DataLibraryAssetScript.h"
#include "graphics/DrawFixture.h"
#include "graphics/ImageData.h"
#include "graphics/PaletteSwap.h"
#include "graphics/Texture.h"
#include "graphics/VeskoLumpManager.h"
#include "graphics/VeskoLumpManagerScript.h"
#include "scripting/DataLibrary.h"
#include "scripting/DataLibraryScript.h"
#include "scripting/LuaManager.h"
#include "support/LumpFixtures.h"
#include "support/ScriptFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "world/LineartChunk.h"
#include "world/LineartLevel.h"
#include "world/LumpMapReader.h"
#include "world/MapManager.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace
{
// Runs every reader over every lump of the open file, as a damaged file
// might reach them; everything they make is thrown away.
void ReadEverything(VeskoLumpManager& lumps)
{
    // Every reader is called on every index, whatever the lump's kind, so each reader also meets
    // lumps that are not its own.
    int count = static_cast<int>(lumps.GetLumpCount());
    for (int i = 0; i < count; i++)
    {
        TarballScript* script = lumps.LoadTarballScript(i);
        // A null script is how the reader refuses, so only scripts it actually made are deleted.
        if (script) DeleteTarballScript(script);
        const char* name = lumps.GetLumpName(i);
        // Deleting a null pointer does nothing, so a refused image needs no check.
        delete lumps.LoadImageData(name);
        lumps.GetMapType(name);
        LineartLevel* level = GetLineartLevel(&lumps, name);
        // PrecacheLevel gets whatever GetLineartLevel returned, null included.
        PrecacheLevel(&lumps, level);
        delete level;
    }
}

struct FixtureFile
{
    std::vector<uint8_t> bytes;
    // Gives the offset of a lump's data, just past its tag. A name that is not found is reported
    // through the EXPECT.
    size_t Lump(const char* name) const
    {
        long at = LumpOffset(bytes, name);
        EXPECT_GE(at, 0) << name;
        return static_cast<size_t>(at) + kLumpTagSize;
    }
};

const FixtureFile& Fixture()
{
    // The bytes are built with vlfmake on the first call only and are kept for the rest of the
    // process.
    static FixtureFile fixture;
    if (fixture.bytes.empty())
    {
        std::string output;
        EXPECT_TRUE(MakeFixtureFile("fixture.vlf", &output)) << output;
        fixture.bytes = ReadWholeFile("fixture.vlf");
    }
    // Tests that share a process each work in their own folder.
    else if (ReadWholeFile("fixture.vlf").empty())
    {
        WriteWholeFile("fixture.vlf", fixture.bytes);
    }
    return fixture;
}

// The solidity the fixture's level must answer, from its collision picture.
bool ExpectedSolid(int x, int y, bool openSky)
{
    // With open sky, a cell above the top answers like the top row: (5, -1) is checked as (5, 0).
    if (openSky && y < 0) y = 0;
    // The grid is 3 by 2 chunks of 8, which makes 24 by 16 cells. Anything outside it is solid.
    if (x < 0 || y < 0 || x >= 24 || y >= 16) return true;
    // The collision picture is only 20 by 12, so grid cells past it are open.
    if (x >= 20 || y >= 12) return false;  // inside the grid, outside the picture
    return FixtureSolid(x, y);
}
}

TEST(LumpReaders, ToolRefusesBadRequestsClearly)
{
    TempDir dir;
    dir.Enter();
    std::string output;
    // Help exits with 0, the input problems shown here exit with 1, and malformed options exit
    // with 2.
    EXPECT_EQ(RunVlfMake("--help", &output), 0);
    EXPECT_NE(output.find("Usage: vlfmake OUTPUT.vlf"), std::string::npos);
    EXPECT_EQ(RunVlfMake("out.vlf --image A missing.png", &output), 1);
    EXPECT_NE(output.find("cannot read the picture missing.png"), std::string::npos) << output;
    EXPECT_EQ(RunVlfMake("out.vlf --map-back missing.png", &output), 1);
    EXPECT_NE(output.find("needs both --map-back and --map-clip"), std::string::npos) << output;
    EXPECT_EQ(RunVlfMake("out.vlf --chunk 0x5 --scripts .", &output), 2);
    EXPECT_EQ(RunVlfMake("out.vlf --bogus", &output), 2);
    EXPECT_NE(output.find("unknown option --bogus"), std::string::npos) << output;
    // A script folder without a single .lua file below it.
    mkdir("no-scripts", 0755);
    mkdir("no-scripts/Sub", 0755);
    WriteTextFile("no-scripts/Sub/Notes.txt", "not a script\n");
    EXPECT_EQ(RunVlfMake("out.vlf --scripts no-scripts", &output), 1);
    EXPECT_NE(output.find("vlfmake: the script folder no-scripts holds no .lua files"), std::string::npos) << output;
    // No refused run, this one or an earlier one, leaves out.vlf behind.
    struct stat info;
    EXPECT_NE(stat("out.vlf", &info), 0);
}

TEST(LumpReaders, MapChunksAnswerSolidity)
{
    TempDir dir;
    dir.Enter();
    // Fixture() is called after entering the folder, so fixture.vlf is written here.
    ASSERT_FALSE(Fixture().bytes.empty());
    VeskoLumpManager lumps;
    lumps.Open("fixture.vlf");
    ASSERT_TRUE(lumps.IsFileOpen());
    // The map info lump is type 1, and a picture lump is not a map, so it gives -1.
    EXPECT_EQ(lumps.GetMapType("AMapInfo"), 1);
    EXPECT_EQ(lumps.GetMapType("Pic"), -1);

    StderrCapture capture;
    std::unique_ptr<LineartLevel> level(GetLineartLevel(&lumps, "AMapInfo"));
    ASSERT_TRUE(level);
    PrecacheLevel(&lumps, level.get());
    // Every chunk has its back layer and mask; the missing front layers are
    // optional and not reported.
    EXPECT_EQ(capture.Text(), "");

    unsigned columns = 0, rows = 0, cw = 0, ch = 0;
    level->GetSizeInChunks(&columns, &rows);
    level->GetChunkSize(&cw, &ch);
    EXPECT_EQ(columns, 3u);
    EXPECT_EQ(rows, 2u);
    EXPECT_EQ(cw, 8u);
    const char *back, *front, *clip;
    level->GetNames(&back, &front, &clip);
    EXPECT_STREQ(back, "Back");
    EXPECT_STREQ(clip, "Clip");
    // The extra value and text are read from the map info along with the grid.
    EXPECT_EQ(level->GetExtraValue(), 7);
    EXPECT_STREQ(level->GetExtraText(), "Forest");

    // The open-sky rule is the MapManager's flag; it is lent for the loop.
    MapManager map;
    // The local map is removed right after the loop, because the record must not keep it once the
    // test ends.
    GetEngineRecord()->mapManager = &map;
    for (int sky = 0; sky < 2; sky++)
    {
        map.openSky = sky != 0;
        // The ranges reach past each edge of the 24 by 16 grid, so the outside and open-sky rules
        // are checked as well as the picture.
        for (int y = -3; y < 19; y++)
            for (int x = -2; x < 27; x++)
                EXPECT_EQ(level->IsSolidAt(x, y), ExpectedSolid(x, y, sky)) << x << "," << y << " sky " << sky;
    }
    GetEngineRecord()->mapManager = nullptr;

    // Layer images keep bottom row first; the edge chunk is cut short.
    LineartChunk* first = level->GetChunk(0, 0);
    ASSERT_TRUE(first && first->GetBackImage());
    ImageData* image = first->GetBackImage();
    EXPECT_EQ(image->compression, 1);
    EXPECT_EQ(image->width, 8);
    EXPECT_EQ(image->fullWidth, 8);
    // Texel 0 is the bottom-left pixel (0, 7): red 10 * 0 = 0 and green 20 * 7 = 140.
    EXPECT_EQ(image->data[0], 0);
    EXPECT_EQ(image->data[1], 7 * 20);
    EXPECT_EQ(first->GetFrontImage(), nullptr);
    // Chunk (1, 0) carries a front layer, while chunk (0, 0) has none.
    EXPECT_NE(level->GetChunk(1, 0)->GetFrontImage(), nullptr);
    LineartChunk* corner = level->GetChunk(2, 1);
    // The corner chunk would cover x 16 to 23 and y 8 to 15, but the picture ends at 20 and 12, so
    // it is cut to 4 by 4.
    EXPECT_EQ(corner->GetBackImage()->width, 4);
    EXPECT_EQ(corner->GetBackImage()->height, 4);
    EXPECT_EQ(corner->GetMaskWidth(), 4u);
}

TEST(LumpReaders, ACollisionPixelIsSolidWhereOpaqueAndDark)
{
    TempDir dir;
    dir.Enter();
    struct Row
    {
        FixturePixel colour;
        bool solid;
    };
    // Opaque means alpha 128 or more; dark means red + green + blue below 384.
    const Row rows[] = {
        {{0, 0, 0, 255}, true},        {{255, 255, 255, 255}, false}, {{127, 128, 128, 255}, true},
        {{128, 128, 128, 255}, false}, {{255, 0, 0, 255}, true},      {{0, 0, 0, 128}, true},
        {{0, 0, 0, 127}, false},       {{0, 0, 0, 0}, false},
    };
    const int n = static_cast<int>(sizeof rows / sizeof rows[0]);
    // The back picture is a flat grey. Only the clip picture varies, one column per row of the
    // table, n by 1.
    ASSERT_TRUE(WritePng("back.png", n, 1, [](int, int) { return FixturePixel{90, 90, 90, 255}; }));
    ASSERT_TRUE(WritePng("clip.png", n, 1, [&](int x, int) { return rows[x].colour; }));
    std::string output;
    ASSERT_EQ(RunVlfMake("map.vlf --map-back back.png --map-clip clip.png", &output), 0) << output;

    VeskoLumpManager lumps;
    lumps.Open("map.vlf");
    std::unique_ptr<LineartLevel> level(GetLineartLevel(&lumps, "AMapInfo"));
    ASSERT_TRUE(level);
    PrecacheLevel(&lumps, level.get());
    for (int x = 0; x < n; x++)
    {
        const FixturePixel& c = rows[x].colour;
        // For example, (127, 128, 128) sums to 383 and is solid, while (128, 128, 128) sums to 384
        // and is open. Alpha 128 counts as opaque and alpha 127 does not.
        EXPECT_EQ(level->IsSolidAt(x, 0), rows[x].solid)
            << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", alpha " << int(c.a);
    }
}

TEST(LumpReaders, MissingChunkLumpsAreReported)
{
    TempDir dir;
    dir.Enter();
    // A copy of the kept bytes, which this test may change freely.
    FixtureFile file = Fixture();
    // Renamed past the lookups while the directory stays sorted.
    for (const char* name : {"Back002001", "Clip002001"})
    {
        long entry = -1;
        // A directory entry holds a length byte followed by the name. Every entry is scanned, and
        // the last match is kept.
        for (int i = 0; DirectoryEntryOffset(file.bytes, i) >= 0; i++)
        {
            long at = DirectoryEntryOffset(file.bytes, i);
            if (std::string(reinterpret_cast<const char*>(&file.bytes[at + 1]), file.bytes[at]) == name) entry = at;
        }
        ASSERT_GE(entry, 0);
        // Byte 10 of the entry is the last character of the name, so "Back002001" becomes
        // "Back002009" and "Clip002001" becomes "Clip002009". The lookups for chunk (2, 1) then
        // miss.
        file.bytes[entry + 10] = '9';
    }
    WriteWholeFile("missing.vlf", file.bytes);
    VeskoLumpManager lumps;
    lumps.Open("missing.vlf");
    std::unique_ptr<LineartLevel> level(GetLineartLevel(&lumps, "AMapInfo"));
    ASSERT_TRUE(level);
    StderrCapture capture;
    PrecacheLevel(&lumps, level.get());
    // Only the missing clip lump is printed. The missing back layer leaves GetBackImage null
    // without a message.
    EXPECT_EQ(capture.Text(), "Error in VLF file\n[Fail ClipLump] Clip002001 Not found.\n");
    LineartChunk* chunk = level->GetChunk(2, 1);
    ASSERT_TRUE(chunk);
    EXPECT_EQ(chunk->GetBackImage(), nullptr);
    EXPECT_EQ(chunk->GetMaskWidth(), 0u);
    // With no mask, a cell inside the corner chunk answers open.
    EXPECT_FALSE(level->IsSolidAt(16, 10));

    // Loaded inside an enabled print level, the readers' progress texts
    // stay hidden, the forced lines are indented by that level, and the
    // print stack is left as it was.
    int stackSize = DebugStackSize();
    StderrCapture nested;
    DebugPushPrint(true, "Loading the map\n");
    std::unique_ptr<LineartLevel> again(GetLineartLevel(&lumps, "AMapInfo"));
    PrecacheLevel(&lumps, again.get());
    DebugPopState();
    // The forced lines carry one space of indent under the pushed level, and the readers' other
    // progress text does not appear.
    EXPECT_EQ(nested.Text(), "Loading the map\n Error in VLF file\n [Fail ClipLump] Clip002001 Not found.\n");
    EXPECT_EQ(DebugStackSize(), stackSize);
}

// A level keeps its images and masks where the file's one read put them;
// they stay with the level after the lump file closes, as does an image
// record read on its own.
TEST(LumpReaders, RecordsKeepTheirDataAfterTheFileCloses)
{
    TempDir dir;
    dir.Enter();
    ASSERT_FALSE(Fixture().bytes.empty());
    VeskoLumpManager lumps;
    lumps.Open("fixture.vlf");
    std::unique_ptr<LineartLevel> level(GetLineartLevel(&lumps, "AMapInfo"));
    ASSERT_TRUE(level);
    PrecacheLevel(&lumps, level.get());
    // The image is read while the file is still open. The level's data was read in by
    // PrecacheLevel above.
    std::unique_ptr<ImageData> pic(lumps.LoadImageData("Pic"));
    ASSERT_TRUE(pic);
    lumps.Close();
    // Emptying the file on disk means every check below can pass only on data already held in
    // memory.
    WriteWholeFile("fixture.vlf", {});

    // Back pixel (x, y) is (10x, 20y, 100); rows are stored bottom row
    // first, so a chunk's first texel is its bottom-left pixel and its last
    // the top-right one.
    struct Texel
    {
        int column, row, index;
        uint8_t r, g;
    } texels[] = {
        {0, 0, 0, 0, 140},        // (0, 7)
        {0, 0, 63, 70, 0},        // (7, 0)
        {1, 0, 0, 80, 140},       // (8, 7)
        {2, 1, 0, 160, 220},      // (16, 11): the cut-short corner chunk
        {2, 1, 15, 190, 160},     // (19, 8)
    };
    for (const Texel& t : texels)
    {
        const ImageData* image = level->GetChunk(t.column, t.row)->GetBackImage();
        ASSERT_TRUE(image && image->data);
        const unsigned char* p = &image->data[4 * t.index];
        EXPECT_EQ(p[0], t.r) << t.column << "," << t.row << " texel " << t.index;
        EXPECT_EQ(p[1], t.g) << t.column << "," << t.row << " texel " << t.index;
        EXPECT_EQ(p[2], 100);
        EXPECT_EQ(p[3], 255);
    }
    const ImageData* front = level->GetChunk(1, 0)->GetFrontImage();
    ASSERT_TRUE(front);
    // Texel 63 of the front layer is its top-right pixel, with red and alpha at 255.
    EXPECT_EQ(front->data[4 * 63], 255);
    EXPECT_EQ(front->data[4 * 63 + 3], 255);
    for (int y = 0; y < 12; y++)
        for (int x = 0; x < 20; x++) ASSERT_EQ(level->IsSolidAt(x, y), FixtureSolid(x, y)) << x << "," << y;

    // "Pic": blue bottom rows first, red top rows last.
    ASSERT_EQ(pic->dataSize, 64);
    EXPECT_EQ(pic->data[0], 0);
    EXPECT_EQ(pic->data[2], 255);
    EXPECT_EQ(pic->data[60], 255);
    EXPECT_EQ(pic->data[62], 0);
}

// Each damaged field is refused with a message naming the file and the
// lump, and the reader hands nothing over.
TEST(LumpReaders, DamagedFieldsAreRefused)
{
    TempDir dir;
    dir.Enter();
    const FixtureFile& good = Fixture();
    // These are the data offsets, past each tag. The offsets in the cases below count from them.
    size_t map = good.Lump("AMapInfo"), clip = good.Lump("Clip000000"), pic = good.Lump("Pic");
    size_t picd = good.Lump("PicD"), script = good.Lump("Hello.lua");
    struct Case
    {
        const char* lump;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* expected;
    } cases[] = {
        {"AMapInfo", [&](std::vector<uint8_t>& f) { PutU32At(f, map + 1, 0xFFFFFFFFu); }, "grid of -1 by 2 chunks"},
        {"AMapInfo", [&](std::vector<uint8_t>& f) { PutU32At(f, map + 5, 0); }, "grid of 3 by 0 chunks"},
        {"AMapInfo", [&](std::vector<uint8_t>& f) { PutU32At(f, map + 1, 70000); }, "out of range"},
        {"AMapInfo", [&](std::vector<uint8_t>& f) { PutU32At(f, map + 5, 1000000); }, "out of range"},
        {"AMapInfo", [&](std::vector<uint8_t>& f) { PutU32At(f, map + 5, 100); }, "more than the 19 lumps"},
        {"AMapInfo", [&](std::vector<uint8_t>& f) { PutU32At(f, map + 13, 0); }, "chunk size of 0 by 8"},
        {"AMapInfo", [&](std::vector<uint8_t>& f) { PutU32At(f, map + 17, 0x80000000u); }, "chunk size of 8 by"},
{"AMapInfo", [&](std::vector<uint8_t>& f) { PutU32At(f, map + 17, 70000); }, "chunk size of 8 by 70000"},
        {"Clip000000", [&](std::vector<uint8_t>& f) { PutU32At(f, clip + 5, 0x7FFFFFF0u); }, "more than the"},
        {"Clip000000", [&](std::vector<uint8_t>& f) { PutU32At(f, clip + 5, 7); }, "shorter than its 8 rows"},
        {"Clip000000", [&](std::vector<uint8_t>& f) { PutU16At(f, clip + 1, 9); }, "shorter than its 8 rows of 9"},
        {"Pic", [&](std::vector<uint8_t>& f) { PutU32At(f, pic + 25, 0x7FFFFFFFu); }, "more than the"},
        {"Pic", [&](std::vector<uint8_t>& f) { PutU32At(f, pic + 25, 0xFFFFFFF0u); }, "data size of -16 bytes"},
        {"Pic", [&](std::vector<uint8_t>& f) { PutU32At(f, pic + 25, 60); }, "too few for a 4x4 image"},
        {"Pic", [&](std::vector<uint8_t>& f) { PutU32At(f, pic + 17, 5); }, "too few for a 5x4 image"},
        {"Pic", [&](std::vector<uint8_t>& f) { PutU32At(f, pic + 21, 0xFFFFFFFFu); }, "a negative size"},
        {"Pic", [&](std::vector<uint8_t>& f) { PutU32At(f, pic + 17, 0x7FFFFFFFu); }, "beyond any texture"},
        {"PicD", [&](std::vector<uint8_t>& f) { f[picd + 29 + 8] = 255; }, "region list is cut off"},
        {"Hello.lua", [&](std::vector<uint8_t>& f) { PutU32At(f, script, 100000); }, "script size of 100000"},
    };
    for (const Case& c : cases)
    {
        // Each case damages a fresh copy of the good bytes, so the damage never builds up from
        // case to case.
        std::vector<uint8_t> bytes = good.bytes;
        c.damage(bytes);
        WriteWholeFile("damaged.vlf", bytes);
        VeskoLumpManager lumps;
        lumps.Open("damaged.vlf");
        ASSERT_TRUE(lumps.IsFileOpen());
        StderrCapture capture;
        bool handedOver = false;
        // Each lump goes to the reader that owns it. "Handed over" means that reader gave back a
        // level, a mask with a width, a script or an image.
        if (std::string(c.lump) == "AMapInfo")
        {
            LineartLevel* level = GetLineartLevel(&lumps, c.lump);
            handedOver = level != nullptr;
            delete level;
        }
        else if (std::string(c.lump) == "Clip000000")
        {
            LineartChunk chunk;
            LoadClipLump(&lumps, &chunk, c.lump);
            handedOver = chunk.GetMaskWidth() != 0;
        }
        else if (std::string(c.lump) == "Hello.lua")
        {
            TarballScript* loaded = lumps.LoadTarballScript(lumps.FindLump(c.lump, 0, lumps.GetLumpCount() - 1));
            handedOver = loaded != nullptr;
            if (loaded) DeleteTarballScript(loaded);
        }
        else
        {
            ImageData* image = lumps.LoadImageData(c.lump);
            handedOver = image != nullptr;
            delete image;
        }
        std::string text = capture.Text();
        EXPECT_FALSE(handedOver) << c.expected;
        // Every message names the file and the lump, followed by a colon, before the detail.
        EXPECT_NE(text.find(std::string("damaged lump file damaged.vlf, lump ") + c.lump + ":"), std::string::npos)
            << c.expected << ": " << text;
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.expected << ": " << text;
    }
}

// The fixture cut short at every length: each cut is refused or read
// within its bytes (the sanitizers watch every read).
TEST(LumpReaders, TruncatedAtEveryLength)
{
    TempDir dir;
    dir.Enter();
    const FixtureFile& good = Fixture();
    StderrCapture quiet;
    int opened = 0;
    // Every proper prefix is tried, from the empty file up to one byte short.
    for (size_t length = 0; length < good.bytes.size(); length++)
    {
        std::vector<uint8_t> bytes(good.bytes.begin(), good.bytes.begin() + length);
        WriteWholeFile("cut.vlf", bytes);
        VeskoLumpManager lumps;
        lumps.Open("cut.vlf");
        // Cuts that Open refuses are skipped. Those it accepts go through every reader.
        if (!lumps.IsFileOpen()) continue;
        opened++;
        ReadEverything(lumps);
    }
    // Reading the capture empties it, and the text is thrown away.
    quiet.Text();
    // Only cuts inside the last lump leave the directory whole.
    EXPECT_GT(opened, 0);
    EXPECT_LT(opened, 40);
}

class LumpImageDrawTest : public DrawTest
{
protected:
    void SetUp() override
    {
        // The folder is entered before the base set-up, and Fixture() later writes fixture.vlf
        // into it.
        dir.Enter();
        DrawTest::SetUp();
    }
    TempDir dir;
};

TEST_F(LumpImageDrawTest, ImageLumpsDrawUpright)
{
    ASSERT_FALSE(Fixture().bytes.empty());
    VeskoLumpManager lumps;
    lumps.Open("fixture.vlf");
    int x = 100;
    for (const char* name : {"Pic", "PicD"})
    {
        // The plain "Pic" and "PicD", which carries a region list, must both give a 4 by 4
        // texture. It is stored bottom row first and drawn with its red rows on top.
        std::unique_ptr<Texture> texture(lumps.ExtractBitmap(name));
        ASSERT_TRUE(texture) << name;
        EXPECT_EQ(texture->GetWidth(), 4);
        EXPECT_EQ(texture->GetFullHeight(), 4);
        glEnable(GL_TEXTURE_2D);
        texture->DrawAt(x, 100);
        EXPECT_TRUE(PixelIs(x, 100, 255, 0, 0)) << name;
        EXPECT_TRUE(PixelIs(x + 3, 101, 255, 0, 0)) << name;
        EXPECT_TRUE(PixelIs(x, 102, 0, 0, 255)) << name;
        EXPECT_TRUE(PixelIs(x + 3, 103, 0, 0, 255)) << name;
        x += 20;
    }

    // A compression flag of 0 gives a record without texels, which fails
    // its upload.
    std::vector<uint8_t> bytes = Fixture().bytes;
    // The first data byte of Pic is its compression flag.
    bytes[Fixture().Lump("Pic")] = 0;
    WriteWholeFile("flag0.vlf", bytes);
    lumps.Open("flag0.vlf");
    StderrCapture capture;
    EXPECT_EQ(lumps.ExtractBitmap("Pic"), nullptr);
    // The flag error and the failed upload are each reported, and no texture comes back.
    EXPECT_EQ(capture.Text(), "Compression error in Pic\nFailed, error uploading the data\n");
}

class TarballTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        dir.Enter();
        ScriptTest::SetUp();
        // A lump manager is created on the record only if none exists, since the tarball boot and
        // GetVeskoLumpManager use that one.
        if (!GetEngineRecord()->lumpManager) GetEngineRecord()->lumpManager = new VeskoLumpManager();
    }
    TempDir dir;
};

TEST_F(TarballTest, ScriptsComeFromTheTarballFirst)
{
    mkdir("fixture-scripts", 0755);
    mkdir("fixture-scripts/Sub", 0755);
    WriteTextFile("fixture-scripts/Hello.lua", "hello = 'from the tarball'\n");
    WriteTextFile("fixture-scripts/Sub/Set.lua", "set = (set or 0) + 1\n");
    mkdir("Data", 0755);
    mkdir("Data/Scripts", 0755);
    WriteTextFile("Data/Scripts/Hello.lua", "hello = 'from the disk'\n");
    WriteTextFile("Data/Scripts/Disk.lua", "disk = 'only on disk'\n");

    // The scripts are stored under Data/Scripts/ followed by their path inside the folder, as the
    // compile warning in the next test shows.
    ASSERT_EQ(RunVlfMake("scripts.vlf --scripts fixture-scripts"), 0);
    StderrCapture boot;
    ASSERT_TRUE(Run("LM_BootTarballMode('scripts.vlf')"));
    EXPECT_EQ(boot.Text(), "LuaManager:  Tarball is open!  scripts.vlf\n");
    LuaManager* lm = GetLuaManager();
    ASSERT_TRUE(lm->IsTarballMode());

    // Another lump file taking the tarball's place changes nothing.
    WriteWholeFile("other.vlf", ReadWholeFile("scripts.vlf"));
    GetVeskoLumpManager()->Open("other.vlf");
    ASSERT_STREQ(GetVeskoLumpManager()->GetOpenPath(), "other.vlf");

    lm->ExecuteScript("Data/Scripts/Hello.lua");
    EXPECT_EQ(Text("hello"), "from the tarball");
    // The path containing ".." resolves to the same tarball script, so the two runs bring set to
    // 2.
    lm->ExecuteScript("Data/Scripts/Sub/../Sub/Set.lua");
    lm->ExecuteScript("Data/Scripts/Sub/Set.lua");
    EXPECT_EQ(Number("set"), 2);

    StderrCapture fallback;
    // A script that is not in the tarball is reported and then run from the disk.
    lm->ExecuteScript("Data/Scripts/Disk.lua");
    EXPECT_EQ(fallback.Text(), "Could not load file in tarball Data/Scripts/Disk.lua\n");
    EXPECT_EQ(Text("disk"), "only on disk");
}

TEST_F(TarballTest, DamagedAndMissingTarballs)
{
    // A missing file leaves tarball mode off without a word.
    StderrCapture missing;
    ASSERT_TRUE(Run("LM_BootTarballMode('nothing.vlf')"));
    EXPECT_EQ(missing.Text(), "");
    EXPECT_FALSE(GetLuaManager()->IsTarballMode());

    // A file whose directory does not fit is invalid.
    WriteTextFile("junk.vlf", "not a lump file at all");
    StderrCapture junk;
    ASSERT_TRUE(Run("LM_BootTarballMode('junk.vlf')"));
    EXPECT_NE(junk.Text().find("LuaManager:  File exists but tarball was invalid: junk.vlf\n"), std::string::npos);
    EXPECT_FALSE(GetLuaManager()->IsTarballMode());

    // A damaged script is left out; one that does not compile stays, with a
    // warning naming it.
    mkdir("broken", 0755);
    WriteTextFile("broken/A.lua", "a = 1\n");
    WriteTextFile("broken/B.lua", "this is not lua\n");
    WriteTextFile("broken/C.lua", "c = 3\n");
    ASSERT_EQ(RunVlfMake("broken.vlf --scripts broken"), 0);
    std::vector<uint8_t> bytes = ReadWholeFile("broken.vlf");
    // C.lua's script size is set to 1000, which is more than its bytes, so that lump is refused
    // when the tarball boots.
    PutU32At(bytes, LumpOffset(bytes, "C.lua") + kLumpTagSize, 1000);
    WriteWholeFile("broken.vlf", bytes);
    StderrCapture damaged;
    ASSERT_TRUE(Run("LM_BootTarballMode('broken.vlf')"));
    std::string text = damaged.Text();
    EXPECT_NE(text.find("damaged lump file broken.vlf, lump C.lua: its script size of 1000 bytes"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Warning:  There was an error in compilation of 1 Data/Scripts/B.lua\n"), std::string::npos)
        << text;
    // Tarball mode stays on despite the refused lump, and the sound script A still runs.
    EXPECT_TRUE(GetLuaManager()->IsTarballMode());
    GetLuaManager()->ExecuteScript("Data/Scripts/A.lua");
    EXPECT_EQ(Number("a"), 1);
}

TEST(LumpReaders, PalettesAndTheirDamage)
{
    TempDir dir;
    dir.Enter();
    const FixtureFile& good = Fixture();
    VeskoLumpManager lumps;
    lumps.Open("fixture.vlf");
    StderrCapture capture;
    std::unique_ptr<PaletteSwap> swap(lumps.ExtractPalette("Pal"));
    ASSERT_TRUE(swap);
    EXPECT_EQ(capture.Text(), "Loading Palette Data Pal\n");
    // Three source colours, and palettes named Dark and Pale, each with one colour per source.
    ASSERT_EQ(swap->GetColorCount(), 3);
    EXPECT_FLOAT_EQ(swap->GetSourceColor(1).g, 1.0f);
    EXPECT_FLOAT_EQ(swap->GetPaletteColor("Dark", 0).r, 0x11 / 255.0f);
    EXPECT_FLOAT_EQ(swap->GetPaletteColor("Pale", 2).b, 1.0f);
    EXPECT_EQ(lumps.ExtractPalette("Pic"), nullptr);

    size_t pal = good.Lump("Pal");
    // The colour count takes 4 bytes and each source colour 3, so the palette count sits at pal +
    // 4 + 3 * 3.
    size_t count = pal + 4 + 9;  // the palette count after three source colours
    struct Case
    {
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* expected;
    } cases[] = {
        {[&](std::vector<uint8_t>& f) { PutU32At(f, pal, 0x7FFFFFFF); }, "2147483647 colours need more than"},
        {[&](std::vector<uint8_t>& f) { PutU32At(f, pal, 0xFFFFFFFF); }, "colour count -1 is negative"},
        {[&](std::vector<uint8_t>& f) { PutU32At(f, count, 1000000); }, "1000000 palettes of 3 colours"},
        {[&](std::vector<uint8_t>& f) { PutU32At(f, count, 0x80000000u); }, "palette count -2147483648"},
        {[&](std::vector<uint8_t>& f) { f[count + 4] = 64; }, "palette 0 has a name of 64 bytes, longer than 63"},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = good.bytes;
        c.damage(bytes);
        WriteWholeFile("damaged.vlf", bytes);
        // The file is closed before the damaged one is opened on the same manager.
        lumps.Close();
        lumps.Open("damaged.vlf");
        StderrCapture damaged;
        EXPECT_EQ(lumps.ExtractPalette("Pal"), nullptr) << c.expected;
        std::string text = damaged.Text();
        EXPECT_NE(text.find("damaged lump file damaged.vlf, lump Pal: "), std::string::npos) << text;
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    }
}

class LumpLibraryTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        dir.Enter();
        ScriptTest::SetUp();
        if (!GetEngineRecord()->lumpManager) GetEngineRecord()->lumpManager = new VeskoLumpManager();
        RegisterLumpFileScriptFunctions(L());
        RegisterDataLibraryScriptFunctions(L());
        RegisterDataLibraryAssetScriptFunctions(L());
    }
    TempDir dir;
};

TEST_F(LumpLibraryTest, ExtractedPalettesAreStoredOrReported)
{
    ASSERT_FALSE(Fixture().bytes.empty());
    // With no file open, extracting a bitmap reports that no bitmap of that name exists.
    GetVeskoLumpManager()->Close();
    StderrCapture none;
    ASSERT_TRUE(Run("DL_ExtractBitmap('Pic', 'Root/Images/A/B/C')"));
    EXPECT_EQ(none.Text(), "DL_ExtractBitmap:  Failed, no Bitmap named Pic found.\n");

    StderrCapture capture;
    // Only Root/Palettes/All/Game/ is added as a path. The second destination lies under a path
    // that was never added, 'Nope' is not in the file, and the one-argument call is refused.
    ASSERT_TRUE(Run("VLF_Open('fixture.vlf') DL_AddPath('Root/Palettes/All/Game/')"
                    "DL_ExtractPalette('Pal', 'Root/Palettes/All/Game/Pal')"
                    "DL_ExtractPalette('Pal', 'Root/Palettes/No/Heading/Pal')"
                    "DL_ExtractPalette('Nope', 'Root/Palettes/All/Game/Nope')"
                    "DL_ExtractPalette('Pal')"));
    std::string text = capture.Text();
    EXPECT_NE(text.find("DL_ExtractPalette:  Failed, no Palette named Nope found.\n"), std::string::npos) << text;
    EXPECT_NE(text.find("DL_ExtractPalette: Failed, invalid argument list\n"), std::string::npos) << text;
    // The palette is stored only under the added path.
    PaletteSwap* stored = static_cast<PaletteSwap*>(GetDataLibrary()->GetEntry("Root/Palettes/All/Game/Pal"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetColorCount(), 3);
    // The palette refused for want of a Heading is destroyed, not leaked
    // (the leak checker watches).
}
