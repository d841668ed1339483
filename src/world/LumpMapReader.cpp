// The map readers over the VeskoLumpManager's open file: MAPINFO into a
// LineartLevel with its chunk grid, and the CLIP lumps into the chunks'
// collision masks.
#include "world/LumpMapReader.h"

#include "core/DebugPrint.h"
#include "graphics/ImageData.h"
#include "graphics/LumpFormat.h"
#include "graphics/QuietPrintLevel.h"
#include "graphics/VeskoLumpManager.h"
#include "world/LineartChunk.h"
#include "world/LineartLevel.h"

#include <climits>
#include <cstdlib>
#include <string>

namespace
{
// Bounds on a map's grid: enough for any real level, small enough that the
// grid and the pixel sizes of a damaged file cannot exhaust memory or
// overflow an int.
const int32_t kMaxGridSide = 65535;
// The product cap is stricter than the two side caps: 1024 by 1024 chunks is the largest square
// grid that passes, and 65535 by 17 (1,114,095 chunks) already fails.
const long long kMaxChunks = 1 << 20;
const int32_t kMaxChunkSide = 65535;
}

// The fields are read in this order: columns, rows, an ignored int, chunk width, chunk height,
// another ignored int, three short texts (the back, front and clip prefixes), one byte and a
// fourth text that SetExtra takes with the byte.
LineartLevel* GetLineartLevel(VeskoLumpManager* lumps, const char* name)
{
    QuietPrintLevel printLevel;
    DebugPrint("[Begin GetLineartLevel] %s\n", name ? name : "NULL");
    if (!lumps || !lumps->IsFileOpen() || !name)
    {
        DebugPrint("[Fail GetLineartLevel] Error in VLF file\n");
        return nullptr;
    }
    if (lumps->GetMapType(name) != kMapTypeLineart)
    {
        DebugPrint("[Fail GetLineartLevel] Map is the wrong type\n");
        return nullptr;
    }
    int32_t columns = 0, rows = 0, unused = 0, chunkWidth = 0, chunkHeight = 0;
    bool ok = lumps->ReadI32(&columns) && lumps->ReadI32(&rows) && lumps->ReadI32(&unused) &&
              lumps->ReadI32(&chunkWidth) && lumps->ReadI32(&chunkHeight) && lumps->ReadI32(&unused);
    // The slots start as null so that the free loop below can run after any failure: free on a
    // null pointer does nothing.
    char* texts[4] = {nullptr, nullptr, nullptr, nullptr};
    uint8_t extraValue = 0;
    // The loop stops at the first failed read, and every slot after that one stays null.
    for (int i = 0; i < 3 && ok; i++) ok = (texts[i] = lumps->ReadShortText()) != nullptr;
    ok = ok && lumps->ReadU8(&extraValue) && (texts[3] = lumps->ReadShortText()) != nullptr;

    LineartLevel* level = nullptr;
    // The checks run in order and only the first failure is reported. Each product is taken in
    // long long so that it cannot overflow before it is compared: for example, 40000 columns of
    // 60000 pixels make 2,400,000,000, which is above INT_MAX and rejected, where an int product
    // would wrap.
    if (!ok)
        lumps->ReportDamage(name, "the MAPINFO is cut off by the end of the file");
    else if (columns < 1 || rows < 1 || columns > kMaxGridSide || rows > kMaxGridSide ||
             static_cast<long long>(columns) * rows > kMaxChunks)
        lumps->ReportDamage(name, "a grid of %i by %i chunks is out of range (1 to %i a side, at most %lli chunks)",
                            columns, rows, kMaxGridSide, kMaxChunks);
    else if (static_cast<long long>(columns) * rows > lumps->GetLumpCount())
        // Every chunk has at least its back layer in the file.
        lumps->ReportDamage(name, "a grid of %i by %i chunks is more than the %u lumps of the file hold", columns, rows,
                            lumps->GetLumpCount());
    else if (chunkWidth < 1 || chunkHeight < 1 || chunkWidth > kMaxChunkSide || chunkHeight > kMaxChunkSide)
        lumps->ReportDamage(name, "a chunk size of %i by %i pixels is out of range (1 to %i)", chunkWidth, chunkHeight,
                            kMaxChunkSide);
    else if (static_cast<long long>(columns) * chunkWidth > INT_MAX ||
             static_cast<long long>(rows) * chunkHeight > INT_MAX)
        lumps->ReportDamage(name, "a level of %i by %i chunks of %i by %i pixels is too large", columns, rows,
                            chunkWidth, chunkHeight);
    else
    {
        // The grid is sized here but holds no chunks; PrecacheLevel fills it.
        level = new LineartLevel();
        level->AllocateGrid(static_cast<unsigned>(columns), static_cast<unsigned>(rows));
        level->SetChunkSize(static_cast<unsigned>(chunkWidth), static_cast<unsigned>(chunkHeight));
        level->SetNames(texts[0], texts[1], texts[2]);
        level->SetExtra(extraValue, texts[3]);
    }
    // Each text read is freed here, whether a level was built or not.
    for (char* text : texts) free(text);
    if (level) DebugPrint("[Complete GetLineartLevel]\n");
    return level;
}

// Builds a chunk for each cell, column by column and then row by row. Each lump name comes from a
// prefix plus the cell's column and row, and the level takes ownership of the chunk through
// SetChunk.
void PrecacheLevel(VeskoLumpManager* lumps, LineartLevel* level)
{
    if (!lumps || !level) return;
    const char* names[3];
    level->GetNames(&names[0], &names[1], &names[2]);
    unsigned columns = 0, rows = 0;
    level->GetSizeInChunks(&columns, &rows);
    QuietPrintLevel printLevel;
    DebugPrint("[Begin Level Precache]\n");
    DebugPrint("Names %s %s %s\n", names[0] ? names[0] : "NULL", names[1] ? names[1] : "NULL",
               names[2] ? names[2] : "NULL");
    DebugPrint("Sizes %i %i\n", static_cast<int>(columns), static_cast<int>(rows));
    // A null name becomes an empty prefix, because a std::string cannot be built from a null
    // pointer.
    const std::string prefixes[3] = {names[0] ? names[0] : "", names[1] ? names[1] : "", names[2] ? names[2] : ""};
    for (unsigned c = 0; c < columns; c++)
    {
        for (unsigned r = 0; r < rows; r++)
        {
            // A chunk is stored even when its image or clip lumps fail to load, since neither
            // loader stops the loop.
            LineartChunk* chunk = new LineartChunk();
            std::string back = ChunkLumpName(prefixes[0], c, r);
            std::string front = ChunkLumpName(prefixes[1], c, r);
            std::string clip = ChunkLumpName(prefixes[2], c, r);
            LoadChunkImages(lumps, chunk, back.c_str(), front.c_str());
            LoadClipLump(lumps, chunk, clip.c_str());
            level->SetChunk(static_cast<int>(c), static_cast<int>(r), chunk);
        }
    }
    DebugPrint("[Complete Level Precache]\n");
}

// Only the front layer's load runs with the manager's quiet flag on. The flag is then set back to
// false rather than to the value it had before.
void LoadChunkImages(VeskoLumpManager* lumps, LineartChunk* chunk, const char* backName, const char* frontName)
{
    if (!lumps || !chunk) return;
    QuietPrintLevel printLevel;
    DebugPrint("[Begin ImageLump] %s\n", backName ? backName : "NULL");
    ImageData* back = lumps->LoadImageData(backName);
    lumps->SetQuiet(true);
    ImageData* front = lumps->LoadImageData(frontName);
    lumps->SetQuiet(false);
    chunk->SetImages(back, front);
    DebugPrint("[Complete ImageLump]\n");
}

// Returns without a mask when the lump is missing, its header is cut off or its size fails either
// check. The size is checked against the bytes left in the file before it is checked against the
// rows the width and height need.
void LoadClipLump(VeskoLumpManager* lumps, LineartChunk* chunk, const char* clipName)
{
    if (!lumps || !chunk || !clipName) return;
    QuietPrintLevel printLevel;
    DebugPrint("[Begin ClipLump] %s\n", clipName);
    if (!lumps->SeekToLump(clipName, kLumpTagClip))
    {
        DebugForcePrint("[Fail ClipLump] %s Not found.\n", clipName);
        return;
    }
    const uint8_t* head = lumps->ReadSpan(kClipHeaderSize);
    if (!head)
    {
        lumps->ReportDamage(clipName, "the CLIP header is cut off by the end of the file");
        return;
    }
    // An unused byte, then the width, the height and the data size.
    uint16_t width = LumpU16At(head + 1), height = LumpU16At(head + 3);
    uint32_t size = LumpU32At(head + 5);
    // The product is taken in long long, so a 65535-row mask of wide rows cannot overflow.
    long long rowsNeed = static_cast<long long>(height) * ClipRowBytes(width);
    // Both sides are compared as unsigned 32-bit values.
    if (size > static_cast<uint32_t>(lumps->GetRemaining()))
    {
        lumps->ReportDamage(clipName, "its data size of %u bytes is more than the %i bytes left in the file", size,
                            lumps->GetRemaining());
        return;
    }
    if (static_cast<long long>(size) < rowsNeed)
    {
        lumps->ReportDamage(clipName, "its %u bytes of mask are shorter than its %u rows of %u pixels (%lli bytes)",
                            size, height, width, rowsNeed);
        return;
    }
    // The packed bits stay in the file's buffer, as the texels do.
    chunk->SetClipMask(width, height, lumps->ShareSpan(static_cast<int>(size)), size);
    DebugPrint("[Complete ClipLump]\n");
}
