// The PALETTE lump reader of the VeskoLumpManager.
#include "graphics/VeskoLumpManager.h"

#include "core/DebugPrint.h"
#include "graphics/PaletteSwap.h"

#include <cstring>

namespace
{
// Takes three consecutive bytes as red, green and blue.
Color ColorFromBytes(const uint8_t* rgb)
{
    Color c;
    c.SetRGB(rgb[0], rgb[1], rgb[2]);
    return c;
}
}

// Reads, in order, an int32 colour count, that many RGB triples of source colours, an int32
// palette count, and then for each palette a length byte, that many name bytes and one RGB triple
// per colour. A failure is either reported at once or recorded in problem and reported at the end.
// An empty problem marks a failure that was already reported. Each return first pops the print
// state pushed on entry.
PaletteSwap* VeskoLumpManager::ExtractPalette(const char* name)
{
    if (!IsFileOpen() || !name) return nullptr;
    DebugPushPrint(true, "Loading Palette Data %s\n", name);
    if (!SeekToLump(name, kLumpTagPalette))
    {
        DebugForcePrint("Error in VLF file\n");
        DebugPopState();
        return nullptr;
    }
    int32_t colours = 0, palettes = 0;
    const uint8_t* sources = nullptr;
    const char* problem = nullptr;
    if (!ReadI32(&colours))
        problem = "the colour count is cut off by the end of the file";
    else if (colours < 0)
        ReportDamage(name, "its colour count %i is negative", colours);
    else if (static_cast<long long>(colours) * 3 > GetRemaining())
        ReportDamage(name, "its %i colours need more than the %i bytes left in the file", colours, GetRemaining());
    else if (!(sources = ReadSpan(colours * 3)) || !ReadI32(&palettes))
        problem = "the palette count is cut off by the end of the file";
    else if (palettes < 0)
        ReportDamage(name, "its palette count %i is negative", palettes);
    else if (static_cast<long long>(palettes) * (1 + 3LL * colours) > GetRemaining())
        ReportDamage(name, "its %i palettes of %i colours need more than the %i bytes left in the file", palettes,
                     colours, GetRemaining());
    else
    {
        PaletteSwap* swap = new PaletteSwap();
        swap->SetColorCount(colours);
        for (int i = 0; i < colours; i++) swap->SetSourceColor(i, ColorFromBytes(sources + 3 * i));
        for (int p = 0; p < palettes && !problem; p++)
        {
            uint8_t length = 0;
            ReadU8(&length);
            const uint8_t* text = ReadSpan(length);
            const uint8_t* rgb = text ? ReadSpan(colours * 3) : nullptr;
            // Must be rejected before the memcpy, because paletteName holds only kPaletteMaxName
            // bytes plus the terminator.
            if (length > kPaletteMaxName)
            {
                ReportDamage(name, "palette %i has a name of %i bytes, longer than %i", p, length, kPaletteMaxName);
                // Ends the loop and stops the final report from printing a second message.
                problem = "";
            }
            else if (!rgb)
                problem = "a palette is cut off by the end of the file";
            else
            {
                char paletteName[kPaletteMaxName + 1];
                memcpy(paletteName, text, length);
                paletteName[length] = '\0';
                // AddPalette makes this palette current, so the SetPaletteColor calls that follow
                // skip the name lookup.
                swap->AddPalette(paletteName);
                for (int k = 0; k < colours; k++) swap->SetPaletteColor(paletteName, k, ColorFromBytes(rgb + 3 * k));
            }
        }
        if (!problem)
        {
            DebugPopState();
            return swap;
        }
        // Any failure inside the loop discards the whole swap, including the palettes already
        // added.
        delete swap;
    }
    if (problem && *problem) ReportDamage(name, "%s", problem);
    DebugPopState();
    return nullptr;
}
