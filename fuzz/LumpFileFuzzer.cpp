// Feeds arbitrary bytes to the lump manager as a VLF file: the directory
// check and then every reader over every lump (map information with its
// chunk grid, image, collision mask, palette and script lumps).

#include "engine/EngineRecord.h"
#include "graphics/ImageData.h"
#include "graphics/PaletteSwap.h"
#include "graphics/VeskoLumpManager.h"
#include "scripting/LuaManager.h"
#include "world/LineartChunk.h"
#include "world/LineartLevel.h"
#include "world/LumpMapReader.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
std::string gPath;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gPath = "/tmp/pellu-fuzz-" + std::to_string(getpid()) + ".vlf";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = fopen(gPath.c_str(), "wb");
    if (!file) return 0;
    fwrite(data, 1, size, file);
    fclose(file);

    VeskoLumpManager lumps;
    lumps.Open(gPath.c_str());
    if (!lumps.IsFileOpen()) return 0;
    int count = static_cast<int>(lumps.GetLumpCount());
    for (int i = 0; i < count; i++)
    {
        const char* name = lumps.GetLumpName(i);
        if (TarballScript* script = lumps.LoadTarballScript(i)) DeleteTarballScript(script);
        delete lumps.LoadImageData(name);
        delete lumps.ExtractPalette(name);
        LineartChunk chunk;
        LoadClipLump(&lumps, &chunk, name);
        chunk.IsSolidAt(3, 3);
        lumps.GetMapType(name);
        if (LineartLevel* level = GetLineartLevel(&lumps, name))
        {
            PrecacheLevel(&lumps, level);
            for (int y = -2; y < 40; y += 3)
                for (int x = -2; x < 40; x += 3) level->IsSolidAt(x, y);
            delete level;
        }
    }
    return 0;
}
