/*
 * Builds lump files for tests by running the vlfmake tool and inspects their bytes. RunVlfMake
 * runs the tool named by PELLU_VLF_TOOL through the shell; MakeFixtureFile first writes its input
 * pictures, palette and scripts into the working directory and then calls it. ReadWholeFile, the
 * Put helpers and WriteWholeFile let a test load a file, patch bytes and write it back.
 * DirectoryEntryOffset and LumpOffset walk the directory that starts at byte 20, with its entry
 * count at byte 16.
 */
#include "support/LumpFixtures.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

int RunVlfMake(const std::string& arguments, std::string* output)
{
    // The 2>&1 merges the tool's error stream into the captured output.
    std::string command = std::string(PELLU_VLF_TOOL) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    char block[512];
    size_t got;
    while ((got = fread(block, 1, sizeof(block), pipe)) > 0) text.append(block, got);
    int status = pclose(pipe);
    if (output) *output = text;
    // The tool's exit status; -1 when popen fails or the tool did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return bytes;
    uint8_t block[4096];
    size_t got;
    while ((got = fread(block, 1, sizeof(block), file)) > 0) bytes.insert(bytes.end(), block, block + got);
    fclose(file);
    return bytes;
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    // An empty vector still creates or truncates the file; fclose is checked because a buffered
    // write can fail only there.
    bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && ok;
}

void WriteTextFile(const std::string& path, const std::string& text)
{
    WriteWholeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

namespace
{
// Little-endian; four bytes must exist at at.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
}

// Returns the offset of the entry's length byte; -1 for a file under 20 bytes or an index outside
// the directory.
long DirectoryEntryOffset(const std::vector<uint8_t>& file, int index)
{
    if (file.size() < 20) return -1;
    uint32_t count = U32At(file, 16);
    size_t at = 20;
    for (uint32_t i = 0; i < count && at < file.size(); i++)
    {
        if (static_cast<int>(i) == index) return static_cast<long>(at);
        // Each entry is a length byte, the name, then 8 bytes, e.g. "Back" spans 1 + 4 + 8 = 13
        // bytes.
        at += 1 + file[at] + 8;
    }
    return -1;
}

long LumpOffset(const std::vector<uint8_t>& file, const std::string& name)
{
    if (file.size() < 20) return -1;
    uint32_t count = U32At(file, 16);
    size_t at = 20;
    for (uint32_t i = 0; i < count && at < file.size(); i++)
    {
        size_t length = file[at];
        std::string entry(reinterpret_cast<const char*>(&file[at + 1]), length);
        // The entry's first 4 bytes after the name hold the lump's offset in the file.
        uint32_t offset = U32At(file, at + 1 + length);
        if (entry == name) return offset;
        at += 1 + length + 8;
    }
    return -1;
}

void PutU32At(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; i++) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutU16At(std::vector<uint8_t>& bytes, size_t at, uint16_t value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Rows 10 and 11 are solid, plus the diagonal x == y and the single pixel (19, 0).
bool FixtureSolid(int x, int y)
{
    return y >= 10 || x == y || (x == 19 && y == 0);
}

bool MakeFixtureFile(const std::string& path, std::string* output)
{
    FixturePixel red{255, 0, 0, 255}, blue{0, 0, 255, 255}, clear{0, 0, 0, 0};
    // Relative names, so the inputs land in the working directory next to the output.
    bool ok = WritePng("fixture-back.png", 20, 12, [](int x, int y) {
        return FixturePixel{static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 20), 100, 255};
    });
    // Red covers x 8 to 15 and y 0 to 7; the rest of the front layer is transparent.
    ok = ok && WritePng("fixture-front.png", 20, 12, [&](int x, int y) { return (x >= 8 && x < 16 && y < 8) ? red : clear; });
    ok = ok && WritePng("fixture-clip.png", 20, 12, [](int x, int y) {
        return FixtureSolid(x, y) ? FixturePixel{0, 0, 0, 255} : FixturePixel{255, 255, 255, 255};
    });
    // A 4 by 4 picture, red in its top two rows and blue below.
    ok = ok && WritePng("fixture-pic.png", 4, 4, [&](int, int y) { return y < 2 ? red : blue; });
    if (!ok) return false;
    WriteTextFile("fixture-pal.txt", "ff0000 00ff00 0000ff\nDark 110000 001100 000011\nPale ffeeee eeffee eeeeff\n");
    mkdir("fixture-scripts", 0755);
    mkdir("fixture-scripts/Sub", 0755);
    WriteTextFile("fixture-scripts/Hello.lua", "hello = 'from the tarball'\n");
    WriteTextFile("fixture-scripts/Sub/Set.lua", "set = (set or 0) + 1\n");
    return RunVlfMake(path + " --map-back fixture-back.png --map-front fixture-front.png --map-clip fixture-clip.png"
                             " --chunk 8x8 --names Back Front Clip --extra 7 Forest"
                             " --image Pic fixture-pic.png --image-dxt1 PicD fixture-pic.png"
                             " --palette Pal fixture-pal.txt --scripts fixture-scripts",
                      output) == 0;
}
