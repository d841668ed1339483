// Bytes as a picture or a font, in the game started in a scratch folder
// (under an X server; -blockaudio), each drawn into a frame. The first byte
// picks what the rest is:
//   0  a picture file (a PNG, or anything Allegro decodes): loaded as a
//      texture (split into tiles when it is wide or high) and as the
//      bitmap menu font, both drawn;
//   1  the payload of an IMAGE lump, in a lump file made around it:
//      extracted through the lump manager, uploaded to GL and drawn;
//   2  a TrueType or OpenType font: loaded with its glyph atlas, drawn as
//      the dialogue box and the credits draw theirs, measured, and its
//      atlas built again.

#include "engine/EngineRecord.h"
#include "engine/Startup.h"
#include "graphics/Font.h"
#include "graphics/LumpFormat.h"
#include "graphics/Projection.h"
#include "graphics/Texture.h"
#include "graphics/VeskoLumpManager.h"

#include <GL/gl.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char kText[] = "Pellu, 42 letters! ~\x7f\xc8";

bool WriteFile(const char* path, const void* data, size_t size)
{
    FILE* file = fopen(path, "wb");
    if (!file) return false;
    bool ok = size == 0 || fwrite(data, 1, size, file) == size;
    return fclose(file) == 0 && ok;
}

void PutU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; i++) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A lump file of one IMAGE lump named "Pic" whose payload is the bytes.
std::string ImageLumpFile(const uint8_t* payload, size_t size)
{
    std::string file = "Picture fuzzing.";
    file.resize(kLumpHeaderSize, ' ');
    PutU32(file, 1);
    const std::string name = "Pic";
    file += static_cast<char>(name.size());
    file += name;
    PutU32(file, static_cast<uint32_t>(file.size() + kLumpOffsetSize));
    PutU32(file, 0);
    std::string tag = kLumpTagImage;
    tag.resize(kLumpTagSize, '\0');
    file += tag;
    file.append(reinterpret_cast<const char*>(payload), size);
    return file;
}

void DrawTexture(Texture* texture)
{
    if (!texture) return;
    glEnable(GL_TEXTURE_2D);
    for (int flags = 0; flags < 4; flags++) texture->DrawFlipped(10 * flags, 20, flags);
}

void Picture(const uint8_t* data, size_t size)
{
    if (!WriteFile("Fuzz.png", data, size)) return;
    Texture texture;
    texture.LoadFromFile("Fuzz.png");
    DrawTexture(&texture);
    Font font;
    font.LoadBitmapFont("Fuzz.png", false);
    font.DrawText(4, 100, 0, kText);
    font.GetTextWidth(kText);
}

void ImageLump(const uint8_t* data, size_t size)
{
    std::string file = ImageLumpFile(data, size);
    if (!WriteFile("Fuzz.vlf", file.data(), file.size())) return;
    VeskoLumpManager* lumps = GetVeskoLumpManager();
    // Opening the path already open would keep the last input's file.
    lumps->Close();
    lumps->Open("Fuzz.vlf");
    Texture* texture = lumps->ExtractBitmap("Pic");
    DrawTexture(texture);
    delete texture;
    lumps->Close();
}

void TrueTypeFont(const uint8_t* data, size_t size)
{
    if (!WriteFile("Fuzz.ttf", data, size)) return;
    Font font;
    font.LoadTrueType("Fuzz.ttf", 0, 0);
    font.DrawText(4, 60, 0, kText);
    font.DrawText(120, 60, 8, kText);
    font.BindAtlas();
    font.DrawTextCached(kText, 0x20);
    // As the dialogue box and the credits set theirs up.
    font.SetScale(0.2f);
    font.SetAlignMode(-1.0f);
    font.FreeAtlas();
    font.BuildAtlas();
    font.DrawText(4, 150, 0x20, kText);
    font.GetTextWidth(kText);
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/pellu-fuzz-pictures-XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0) abort();
    // No start-up scripts, shaders or data: only the window, GL and
    // FreeType are wanted.
    static char program[] = "pellu", block[] = "-blockaudio";
    char* argv[] = {program, block, nullptr};
    if (!BootEngine(2, argv)) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    EngineRecord* e = GetEngineRecord();
    PushLogicalProjection();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    switch (data[0] % 3)
    {
    case 0: Picture(data + 1, size - 1); break;
    case 1: ImageLump(data + 1, size - 1); break;
    default: TrueTypeFont(data + 1, size - 1); break;
    }
    // The software renderer draws what was queued when the frame ends.
    if (e->display) al_flip_display();
    PopProjection();
    return 0;
}
