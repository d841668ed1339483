/*
 * Holds count source colours and a NamedList of destination colour arrays, each count long. The
 * most recently added or written palette is cached as currentName and current so that runs of
 * SetPaletteColor on one name skip the lookup. SetColorCount clears everything, so it must come
 * before the source colours and AddPalette. Apply uploads one palette's pairs to the
 * "XPaletteSwap" program, and EndApply unbinds it. The free functions write the same uniforms to a
 * program the caller has already made current.
 */
#include "graphics/PaletteSwap.h"

#include "core/ListDeleters.h"
#include "core/NamedList.h"
#include "core/TextHelpers.h"
#include "graphics/DisplayManager.h"
#include "graphics/GLEntryPoints.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Pairs beyond this count are never uploaded by either Apply or SetPaletteSwapColorCount.
const int kMaxSwapColors = 32;

// Builds an indexed uniform name such as "uSrcColor[3]" in a 32-byte buffer; snprintf cuts a
// longer name short.
void SetUniform4(unsigned program, const char* format, int i, float r, float g, float b, float a)
{
    char name[32];
    snprintf(name, sizeof name, format, i);
    gGL.glUniform4f(gGL.glGetUniformLocation(program, name), r, g, b, a);
}

// Each uniform writer checks this first, so a missing GL entry point is never called.
bool HaveUniformEntryPoints()
{
    return gGL.glGetUniformLocation && gGL.glUniform1i && gGL.glUniform4f;
}
}

PaletteSwap::PaletteSwap() : count(0), sources(nullptr), currentName(nullptr), current(nullptr), palettes(new NamedList(true))
{
}

PaletteSwap::~PaletteSwap()
{
    free(sources);
    free(currentName);
    delete palettes;
}

void DeletePaletteSwap(void* palette)
{
    delete static_cast<PaletteSwap*>(palette);
}

// Also drops the cached palette, so that current cannot point into a palette that has been freed.
void PaletteSwap::Clear()
{
    count = 0;
    free(sources);
    sources = nullptr;
    palettes->Clear();
    ResetString(&currentName, nullptr);
    current = nullptr;
}

void PaletteSwap::SetColorCount(int n)
{
    Clear();
    // A zero or negative count leaves the swap empty, and AddPalette then does nothing.
    if (n <= 0) return;
    count = n;
    sources = static_cast<Color*>(calloc(n, sizeof(Color)));
}

void PaletteSwap::SetSourceColor(int i, Color c)
{
    if (i < 0 || i >= count) return;
    sources[i] = c;
}

Color PaletteSwap::GetSourceColor(int i) const
{
    if (i < 0 || i >= count) return Color{0, 0, 0, 1};
    return sources[i];
}

// A name already present is appended again. The later palette is reached by name only while it
// stays current, since Find and GetPaletteColor return the first match.
void PaletteSwap::AddPalette(const char* name)
{
    if (!name || count <= 0) return;
    // The new palette starts as zeroed colours, one per source colour.
    Color* colors = static_cast<Color*>(calloc(count, sizeof(Color)));
    palettes->PushBack(name, colors, FreeDeleter);
    ResetString(&currentName, name);
    current = colors;
}

void PaletteSwap::SetPaletteColor(const char* name, int k, Color c)
{
    if (!name || k < 0 || k >= count) return;
    // The lookup runs only when the name differs from the cached one; a name that is not found
    // changes nothing.
    if (!(currentName && current && strcmp(currentName, name) == 0))
    {
        Color* found = static_cast<Color*>(palettes->Find(name));
        if (!found) return;
        ResetString(&currentName, name);
        current = found;
    }
    current[k] = c;
}

Color PaletteSwap::GetPaletteColor(const char* name, int k) const
{
    Color* colors = name ? static_cast<Color*>(palettes->Find(name)) : nullptr;
    if (!colors || k < 0 || k >= count) return Color{0, 0, 0, 1};
    return colors[k];
}

// Returns without uploading when the palette is not found or there is no display. When UseProgram
// yields program 0 or an entry point is missing, it also returns before uploading. Alpha is always
// sent as 1. For example 40 colours upload only the first 32 pairs.
void PaletteSwap::Apply(const char* paletteName)
{
    if (!paletteName) return;
    Color* colors = static_cast<Color*>(palettes->Find(paletteName));
    DisplayManager* display = GetDisplayManager();
    if (!colors || !display) return;
    display->UseProgram("XPaletteSwap");
    unsigned program = display->currentProgram;
    if (program == 0 || !HaveUniformEntryPoints()) return;
    int n = count < kMaxSwapColors ? count : kMaxSwapColors;
    gGL.glUniform1i(gGL.glGetUniformLocation(program, "uTotalColors"), n);
    for (int i = 0; i < n; i++)
    {
        SetUniform4(program, "uSrcColor[%i]", i, sources[i].r, sources[i].g, sources[i].b, 1.0f);
        SetUniform4(program, "uDstColor[%i]", i, colors[i].r, colors[i].g, colors[i].b, 1.0f);
    }
}

void PaletteSwap::EndApply()
{
    if (GetDisplayManager()) GetDisplayManager()->UseProgram(nullptr);
}

void SetPaletteSwapColorCount(unsigned program, int n)
{
    if (!HaveUniformEntryPoints()) return;
    gGL.glUniform1i(gGL.glGetUniformLocation(program, "uTotalColors"), n < kMaxSwapColors ? n : kMaxSwapColors);
}

// Unlike Apply, this passes the alpha values through. An index outside 0 to 31 is ignored.
void SetPaletteSwapColor(unsigned program, int i, Color source, Color destination)
{
    if (i < 0 || i >= kMaxSwapColors || !HaveUniformEntryPoints()) return;
    SetUniform4(program, "uSrcColor[%i]", i, source.r, source.g, source.b, source.a);
    SetUniform4(program, "uDstColor[%i]", i, destination.r, destination.g, destination.b, destination.a);
}
