#pragma once

#include "graphics/FontGlyph.h"

#include <cstdint>

class Texture;
struct FT_FaceRec_;
struct FT_LibraryRec_;

// The FreeType library every face is opened with; BootFreeType creates it
// once at start-up.
extern FT_LibraryRec_* gFreeTypeLibrary;
void BootFreeType();

// Process-wide text switches. The console sets the first while it binds the
// atlas itself; nothing in the game sets the other two.
extern bool gFontAtlasBound;
extern bool gFontForceBracket;
extern bool gFontSuppressBracket;

// Draws one line of text in the current model-view space: either a
// FreeType face rendered at 60 pixels with its glyphs for codes 0 to 255
// packed into a 1024-pixel-wide atlas (a display list per glyph), or a
// bitmap font cut from one image of 128 equal cells.
class Font
{
public:
    static const int kAtlasWidth = 1024;
    static const int kPixelSize = 60;
    // DrawText flags.
    static const int kCentre = 8;
    static const int kFlipRows = 0x20;

    Font();
    explicit Font(int ignored);
    ~Font();

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The two ints are not used.
    void LoadTrueType(const char* path, int, int);
    // The flag is not used.
    void LoadBitmapFont(const char* path, bool);
    void BuildAtlas();
    void FreeAtlas();

    void SetScale(float scale) { persistentScale = scale; }
    void SetNextScale(float scale) { nextScale = scale; }
    // A new value marks the glyph lists stale (recompiled at the next draw).
    void SetAlignMode(float mode);
    void SetOffset(int x, int y);
    void GetOffset(int* x, int* y) const;
    bool IsLoaded() const { return loaded; }
    bool IsNotLoaded() const { return !loaded; }
    bool IsBitmapFont() const { return bitmapFont; }

    // Unscaled pixels; 1 while not loaded.
    int GetTextWidth(const char* text);
    int BitmapTextWidth(const char* text) const;
    // Rightmost column holding a visible pixel in cell k of a bitmap font.
    int GetGlyphWidth(int k) const { return (k >= 0 && k < 128) ? glyphWidths[k] : 0; }
    const FontGlyph* GetGlyph(int code) const;
    unsigned GetAtlasTexture() const { return atlasTexture; }
    float GetAtlasHeight() const { return atlasHeight; }

    // Flag 8 centres on x; flag 0x20 exchanges the glyphs' top and bottom rows.
    void DrawText(float x, float y, int flags, const char* text);
    void DrawTextAt(float x, float y, const char* text) { DrawText(x, y, 0, text); }
    // Glyph lists only, at the current origin; the caller binds the atlas.
    void DrawTextCached(const char* text, int flags);
    void BindAtlas();
    void DrawBitmapText(float x, float y, const char* text);

private:
    void Reset();
    void DeleteGlyphLists();
    bool HasAtlas() const { return useAtlas && glyphs; }
    // Renders code's glyph into the face's slot; false when it has none.
    bool RenderGlyph(int code);
    void MeasureBitmapGlyphs();

    bool loaded;
    bool trueType;
    FT_FaceRec_* face;
    bool glyphListsStale;
    bool useAtlas;
    unsigned atlasTexture;
    FontGlyph* glyphs;
    float atlasWidth;
    float atlasHeight;
    int16_t offsetX;
    int16_t offsetY;
    float alignMode;
    float nextScale;
    float persistentScale;
    bool bitmapFont;
    Texture* image;
    int glyphWidths[128];
};

// DataLibrary entry deleter.
void DeleteFont(void* font);
