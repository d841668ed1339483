#pragma once

#include "graphics/Color.h"

class NamedList;

// Source colours and any number of named palettes of destination colours
// (one per source colour), uploaded to the "XPaletteSwap" program.
class PaletteSwap
{
public:
    PaletteSwap();
    ~PaletteSwap();

    PaletteSwap(const PaletteSwap&) = delete;
    PaletteSwap& operator=(const PaletteSwap&) = delete;

    void Clear();
    void SetColorCount(int n);
    void SetSourceColor(int i, Color c);
    // Appends a palette of n colours and makes it current.
    void AddPalette(const char* name);
    void SetPaletteColor(const char* name, int k, Color c);
    // Makes "XPaletteSwap" current with this palette's pairs (at most 32).
    void Apply(const char* paletteName);
    void EndApply();

    int GetColorCount() const { return count; }
    Color GetSourceColor(int i) const;
    const char* GetCurrentPaletteName() const { return currentName; }
    // Colour k of the first palette of that name; opaque black otherwise.
    Color GetPaletteColor(const char* name, int k) const;
    NamedList* GetPalettes() const { return palettes; }

private:
    int count;
    Color* sources;
    char* currentName;
    Color* current;
    NamedList* palettes;
};

// DataLibrary entry deleter.
void DeletePaletteSwap(void* palette);

// The program's uniforms, for a program already current.
void SetPaletteSwapColorCount(unsigned program, int n);
void SetPaletteSwapColor(unsigned program, int i, Color source, Color destination);
