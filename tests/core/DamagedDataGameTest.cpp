// The whole game over data files that are there but cannot be used: named
// pipes, folders, damaged fonts and pictures, a picture small on disk and
// huge once decoded. Start-up reaches the title, every such file is named
// once with the reason, and nothing waits on a pipe.
#include "engine/EngineRecord.h"
#include "engine/Gears.h"
#include "engine/ProcessState.h"
#include "support/FifoGuard.h"
#include "support/GameFixture.h"
#include "world/MapManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
uint32_t Crc32(const unsigned char* bytes, size_t n)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; i++)
    {
        crc ^= bytes[i];
        for (int k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBigEndian(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// A PNG of a few dozen bytes whose header (with its right checksum) gives
// width by height pixels, followed by far too little image data: a decoder
// makes room for the whole picture before it finds the data short.
std::string HugePng(uint32_t width, uint32_t height)
{
    std::string png("\x89PNG\r\n\x1a\n", 8);
    auto chunk = [&](const char* type, const std::string& data) {
        PutBigEndian(png, static_cast<uint32_t>(data.size()));
        std::string typed = std::string(type, 4) + data;
        png += typed;
        PutBigEndian(png, Crc32(reinterpret_cast<const unsigned char*>(typed.data()), typed.size()));
    };
    std::string header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    chunk("IHDR", header);
    chunk("IDAT", std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9));
    chunk("IEND", "");
    return png;
}

class DamagedDataGameTest : public GameFixture
{
protected:
    void MakeFolder(const std::string& path)
    {
        Write(path + "/Inside.txt", "");
    }

    // The log lines since the mark that hold the text.
    std::vector<std::string> LinesWith(const std::string& text) const
    {
        std::vector<std::string> lines = ErrorLines(), found;
        for (size_t i = mark; i < lines.size(); i++)
            if (lines[i].find(text) != std::string::npos) found.push_back(lines[i]);
        return found;
    }

    void Mark() { mark = ErrorLines().size(); }

    // The line is there once, and it is the only one that names the file
    // (a map load's progress lines name its files too: they are left out).
    void ExpectOneLine(const std::string& file, const std::string& line, bool progressLines = false)
    {
        EXPECT_EQ(LinesWith(line).size(), 1u) << line;
        if (progressLines) return;
        std::vector<std::string> found = LinesWith(file);
        EXPECT_EQ(found.size(), 1u) << file;
    }

    // Start-up went through to the level select's first page, which draws.
    void ExpectTitle()
    {
        EXPECT_EQ(LinesWith("[Post Process] Completed").size(), 1u);
        EXPECT_EQ(GetEngineRecord()->tickHandler, LevelSelectGear_Timer);
        EXPECT_TRUE(Frame());
    }

    size_t mark = 0;
};
}

TEST_F(DamagedDataGameTest, PipesInPlaceOfDataFilesNeverHoldTheGame)
{
    ASSERT_TRUE(MakeSolidMap("Forest2"));
    FifoGuard pipes;
    const char* const startupPipes[] = {
        "Data/Scripts/Startup.lua", "Shaders/PaletteSwap.frag", "Data/ZizurOvoro.ttf",
        "Data/DialogueFont.ttf",    "Data/Graphics/MenuAlphabet.png", "Data/Graphics/Icon.png",
        "Data/Graphics/Loading/MVBackground.png",
    };
    const char* const laterPipes[] = {"Saves/Unlocks.vkf", "Data/Maps/Forest1.vlf", "Data/Scripts/Maps/Forest2.lua",
                                      "Data/Pictures.vlf", "Data/Picture.png",      "Data/Boom.wav",
                                      "Data/Scripts.vlf"};
    for (const char* path : startupPipes) ASSERT_TRUE(pipes.Make(path)) << path;
    for (const char* path : laterPipes) ASSERT_TRUE(pipes.Make(path)) << path;

    ASSERT_TRUE(Boot());
    ExpectTitle();
    ExpectOneLine("Data/Scripts/Startup.lua",
                  "Lua Error during Loading: cannot open Data/Scripts/Startup.lua: not a regular file");
    ExpectOneLine("Shaders/PaletteSwap.frag",
                  "Shader source Shaders/PaletteSwap.frag could not be read (not a regular file)");
    ExpectOneLine("Data/ZizurOvoro.ttf", "Cannot load the font Data/ZizurOvoro.ttf: not a regular file");
    ExpectOneLine("Data/DialogueFont.ttf", "Cannot load the font Data/DialogueFont.ttf: not a regular file");
    ExpectOneLine("Data/Graphics/MenuAlphabet.png",
                  "Cannot load the picture Data/Graphics/MenuAlphabet.png: not a regular file");
    ExpectOneLine("Data/Graphics/Icon.png",
                  "Error, Data/Graphics/Icon.png could not be read (not a regular file), cannot set the Tray Icon.");
    ExpectOneLine("Data/Graphics/Loading/MVBackground.png",
                  "Cannot load the picture Data/Graphics/Loading/MVBackground.png: not a regular file");

    ASSERT_TRUE(RunLua("Player_ReadUnlocks()\n"
                       "VLF_Open('Data/Pictures.vlf')\n"
                       "DL_AddPath('Root/Images/Test/All/')\n"
                       "DL_LoadBitmap('Data/Picture.png', 'Root/Images/Test/All/Picture')\n"
                       "AudioManager_Register('Boom', 'AsSound', 'AsSample', 'Data/Boom.wav')\n"
                       "LM_BootTarballMode('Data/Scripts.vlf')\n"));
    MapManager* maps = GetMapManager();
    EXPECT_FALSE(maps->LoadMapFile("Forest1"));
    // The map is there; only its script is a pipe.
    EXPECT_TRUE(maps->LoadMapFile("Forest2"));
    ExpectOneLine("Saves/Unlocks.vkf", "Player::ReadUnlocks:  Cannot read Saves/Unlocks.vkf (not a regular file), the "
                                       "unlocks stay as they were");
    ExpectOneLine("Data/Pictures.vlf",
                  "VeskoLumpManager:  Error, could not read Data/Pictures.vlf (not a regular file)");
    ExpectOneLine("Data/Picture.png", "Cannot load the picture Data/Picture.png: not a regular file");
    ExpectOneLine("Data/Boom.wav", "AudioManager:  Error loading sample Data/Boom.wav.");
    ExpectOneLine("Data/Scripts.vlf", "VeskoLumpManager:  Error, could not read Data/Scripts.vlf (not a regular file)",
                  true);
    ExpectOneLine("Data/Maps/Forest1.vlf",
                  "VeskoLumpManager:  Error, could not read Data/Maps/Forest1.vlf (not a regular file)", true);
    ExpectOneLine("Data/Scripts/Maps/Forest2.lua",
                  "Cannot read the map script Data/Scripts/Maps/Forest2.lua: not a regular file", true);

    EXPECT_EQ(pipes.ReadersLetGo(), 0) << "the game waited on a pipe";
}

TEST_F(DamagedDataGameTest, FoldersInPlaceOfDataFilesAreNamedWithTheReason)
{
    ASSERT_TRUE(MakeSolidMap("Forest2"));
    // A shader source that is a folder once took start-up down.
    MakeFolder("Shaders/PaletteSwap.vert");
    MakeFolder("Data/Maps/Forest1.vlf");
    MakeFolder("Data/Scripts/Maps/Forest2.lua");
    ASSERT_TRUE(Boot());
    ExpectTitle();
    ExpectOneLine("Shaders/PaletteSwap.vert",
                  "Shader source Shaders/PaletteSwap.vert could not be read (Is a directory); shader PaletteSwapVert "
                  "is not built");

    MapManager* maps = GetMapManager();
    EXPECT_FALSE(maps->LoadMapFile("Forest1"));
    ExpectOneLine("Data/Maps/Forest1.vlf",
                  "VeskoLumpManager:  Error, could not read Data/Maps/Forest1.vlf (Is a directory)", true);
    EXPECT_TRUE(maps->LoadMapFile("Forest2"));
    ExpectOneLine("Data/Scripts/Maps/Forest2.lua",
                  "Cannot read the map script Data/Scripts/Maps/Forest2.lua: Is a directory", true);
    // A map file that is not there is still reported as before.
    EXPECT_FALSE(maps->LoadMapFile("Nowhere"));
    ExpectOneLine("Data/Maps/Nowhere.vlf", "VeskoLumpManager:  Error, could not find Data/Maps/Nowhere.vlf", true);
}

TEST_F(DamagedDataGameTest, DamagedFontsAndPicturesAreNamedOnce)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // path, bytes
        std::vector<std::pair<std::string, std::string>> lines;  // path, what its line says
    } cases[] = {
        {"damaged",
         {{"Data/ZizurOvoro.ttf", "not a font at all"},
          {"Data/DialogueFont.ttf", std::string(300, '\x01')},
          {"Data/Graphics/MenuAlphabet.png", "\x89PNG\r\n\x1a\n but nothing after"}},
         {{"Data/ZizurOvoro.ttf", "Cannot load the font Data/ZizurOvoro.ttf: FreeType cannot read it as a font"},
          {"Data/DialogueFont.ttf", "Cannot load the font Data/DialogueFont.ttf: FreeType cannot read it as a font"},
          {"Data/Graphics/MenuAlphabet.png",
           "Cannot load the picture Data/Graphics/MenuAlphabet.png: it cannot be decoded as a picture"}}},
        // 1.6 GB of pixels once decoded: refused from the header.
        {"huge",
         {{"Data/Graphics/MenuAlphabet.png", HugePng(20000, 20000)}, {"Data/Graphics/Icon.png", HugePng(20000, 20000)}},
         {{"Data/Graphics/MenuAlphabet.png",
           "Cannot load the picture Data/Graphics/MenuAlphabet.png: it is 20000 by 20000 pixels, more than the "},
          {"Data/Graphics/Icon.png", "Error, Data/Graphics/Icon.png could not be read (it is 20000 by 20000 pixels, "
                                     "more than the "}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const auto& file : c.files) Write(file.first, file.second);
        ASSERT_TRUE(Boot());
        ExpectTitle();
        for (const auto& line : c.lines) ExpectOneLine(line.first, line.second);
        Shutdown();
        ResetProcessState();
        for (const auto& file : c.files) remove(file.first.c_str());
        Mark();
    }
}
