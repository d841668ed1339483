/*
 * Loads a font either as a TrueType face through FreeType or as a bitmap image of 128 cells, and
 * draws text with immediate-mode GL. For a TrueType face, BuildAtlas renders codes 0 to 255, packs
 * them into one texture and compiles a display list for each glyph. DrawText uses those when the
 * atlas exists, and otherwise uploads each glyph into a temporary texture as it draws. Each draw
 * moves the model-view matrix along the pen and undoes the move afterwards; the global switches
 * decide whether DrawText pushes and pops the matrix, and whether it binds the atlas itself. Every
 * load starts with Reset, so a Font can be loaded again.
 */
#include "graphics/Font.h"

#include "core/ProcessReset.h"
#include "graphics/Projection.h"
#include "graphics/Texture.h"
#include "graphics/TextureSettings.h"
#include "platform/DataFile.h"

#include <GL/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The process-wide FreeType handle, which only BootFreeType creates. Until it exists, LoadTrueType
// leaves the font unloaded.
FT_LibraryRec_* gFreeTypeLibrary = nullptr;
bool gFontAtlasBound = false;
bool gFontForceBracket = false;
bool gFontSuppressBracket = false;

namespace
{
// The FreeType library stays: like Allegro, it is started once per process
// and holds nothing of a boot.
const ProcessReset kReset("graphics", "text switches",
                          [] { gFontAtlasBound = gFontForceBracket = gFontSuppressBracket = false; });

// A null text is measured and drawn as this string.
const char* const kNullText = "NULL";

// Bytes are taken as signed character codes, so 128 to 255 have no glyph.
int CharCode(char c)
{
    // On the signed cast, 'A' stays 65, while a byte such as 0xE9 becomes -23. Callers then skip
    // it, since RenderGlyph refuses negative codes.
    return static_cast<signed char>(c);
}

// The vertex order runs round the quad so that tTop lands on y1 and tBottom on y0.
void GlyphQuad(float x0, float y0, float x1, float y1, float s0, float s1, float tTop, float tBottom)
{
    // (x0, y0) is the corner paired with tBottom, (x0, y1) with tTop.
    glBegin(GL_QUADS);
    glTexCoord2f(s0, tBottom);
    glVertex2f(x0, y0);
    glTexCoord2f(s0, tTop);
    glVertex2f(x0, y1);
    glTexCoord2f(s1, tTop);
    glVertex2f(x1, y1);
    glTexCoord2f(s1, tBottom);
    glVertex2f(x1, y0);
    glEnd();
}
}

void BootFreeType()
{
    // Only the first call initialises the library; later calls keep the existing handle.
    if (!gFreeTypeLibrary) FT_Init_FreeType(&gFreeTypeLibrary);
}

// alignMode 1 means DrawText makes no baseline shift, and scales of 1 mean no glScalef.
Font::Font()
    : loaded(false), trueType(false), face(nullptr), glyphListsStale(false), useAtlas(true), atlasTexture(0),
      glyphs(nullptr), atlasWidth(0), atlasHeight(0), offsetX(0), offsetY(0), alignMode(1.0f), nextScale(1.0f),
      persistentScale(1.0f), bitmapFont(false), image(nullptr), glyphWidths{}
{
}

// The argument is ignored.
Font::Font(int) : Font()
{
}

Font::~Font()
{
    delete image;
    FreeAtlas();
    if (face) FT_Done_Face(face);
}

// Takes an untyped pointer, which must be a Font made with new.
void DeleteFont(void* font)
{
    delete static_cast<Font*>(font);
}

// FreeAtlas does nothing when useAtlas is off, so the atlas fields are zeroed here as well. Every
// field returns to the constructor's value.
void Font::Reset()
{
    // A font loaded a second time starts from nothing.
    FreeAtlas();
    if (face) FT_Done_Face(face);
    face = nullptr;
    delete image;
    image = nullptr;
    loaded = false;
    trueType = false;
    glyphListsStale = false;
    useAtlas = true;
    atlasTexture = 0;
    glyphs = nullptr;
    atlasWidth = 0;
    atlasHeight = 0;
    offsetX = 0;
    offsetY = 0;
    alignMode = 1.0f;
    nextScale = 1.0f;
    persistentScale = 1.0f;
    bitmapFont = false;
    memset(glyphWidths, 0, sizeof glyphWidths);
}

// The size arguments are ignored; glyphs are rendered at kPixelSize.
void Font::LoadTrueType(const char* path, int, int)
{
    Reset();
    if (!path) return;
    // A missing font leaves the font empty without a word; one that is
    // there but unusable is named, with the reason.
    DataFileError error;
    if (!CheckDataFile(path, &error))
    {
        if (!error.missing) fprintf(stderr, "Cannot load the font %s: %s\n", path, error.reason);
        return;
    }
    // Set before the library check, so a font file that exists can be marked trueType and still
    // not be loaded.
    trueType = true;
    FT_Face opened = nullptr;
    if (!gFreeTypeLibrary) return;
    FT_Error failure = FT_New_Face(gFreeTypeLibrary, path, 0, &opened);
    if (failure != 0)
    {
        fprintf(stderr, "Cannot load the font %s: FreeType cannot read it as a font (error %i)\n", path,
                static_cast<int>(failure));
        return;
    }
    face = opened;
    // A width of 0 tells FreeType to use the same size as the height.
    FT_Set_Pixel_Sizes(face, 0, kPixelSize);
    fprintf(stderr, "Booted font with %li glyphs\n", static_cast<long>(face->num_glyphs));
    loaded = true;
    if (useAtlas) BuildAtlas();
}

// The flag argument is ignored. The font counts as loaded even if the image did not load, in which
// case MeasureBitmapGlyphs leaves every width at 0.
void Font::LoadBitmapFont(const char* path, bool)
{
    Reset();
    if (!path) return;
    bitmapFont = true;
    image = new Texture();
    image->LoadFromFile(path);
    loaded = true;
    if (useAtlas) BuildAtlas();
    MeasureBitmapGlyphs();
}

// Each of the 128 cells is w / 128 columns wide. A glyph's width is the index of the rightmost
// column in its cell with any non-zero alpha: in a cell 8 wide whose last inked column is 5, the
// width is 5. An empty cell keeps 0.
void Font::MeasureBitmapGlyphs()
{
    memset(glyphWidths, 0, sizeof glyphWidths);
    if (!image || image->GetGLTexture() == 0) return;
    int w = image->GetWidth(), h = image->GetHeight();
    if (w <= 0 || h <= 0) return;
    unsigned char* texels = static_cast<unsigned char*>(malloc(static_cast<size_t>(w) * h * 4));
    if (!texels)
    {
        fprintf(stderr, "Cannot measure the glyphs of a %ix%i bitmap font: out of memory\n", w, h);
        return;
    }
    image->Bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads the texture back from GL, so the image must be bound first. A pack alignment of 1
    // keeps the rows at exactly w × 4 bytes, the size allocated.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // An image narrower than 128 pixels gives a cell of 0, and nothing is measured.
    int cell = w / 128;
    for (int k = 0; k < 128 && cell > 0; k++)
    {
        for (int j = cell - 1; j >= 0 && glyphWidths[k] == 0; j--)
        {
            int column = k * cell + j;
            for (int row = 0; row < h; row++)
            {
                if (texels[(static_cast<size_t>(row) * w + column) * 4 + 3] != 0)
                {
                    glyphWidths[k] = j;
                    break;
                }
            }
        }
    }
    free(texels);
}

// Index 0 is FreeType's missing glyph and is treated as absent. A success leaves the bitmap and
// metrics in face->glyph until the next call replaces them.
bool Font::RenderGlyph(int code)
{
    if (!face || code < 0) return false;
    FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
    if (index == 0) return false;
    return FT_Load_Glyph(face, index, FT_LOAD_RENDER) == 0;
}

const FontGlyph* Font::GetGlyph(int code) const
{
    // The table has 256 entries, one per code.
    if (!glyphs || code < 0 || code > 255) return nullptr;
    return &glyphs[code];
}

// Renders every code twice: once to measure and place it, and once, after the atlas height is
// known, to copy its bitmap. calloc leaves absent glyphs with present false and no list.
void Font::BuildAtlas()
{
    FreeAtlas();
    glyphs = static_cast<FontGlyph*>(calloc(256, sizeof(FontGlyph)));
    if (!glyphs) return;
    glEnable(GL_TEXTURE_2D);
    atlasWidth = static_cast<float>(kAtlasWidth);
    atlasHeight = 0;
    // A bitmap font has no face, so its table stays all absent and atlasHeight stays 0.
    if (!face) return;

    AtlasPacker packer(atlasWidth);
    for (int c = 0; c < 256; c++)
    {
        if (!RenderGlyph(c)) continue;
        FT_GlyphSlot slot = face->glyph;
        FontGlyph& g = glyphs[c];
        int w = static_cast<int>(slot->bitmap.width), r = static_cast<int>(slot->bitmap.rows);
        packer.Place(w, r, &g.x, &g.y);
        g.width = static_cast<float>(w);
        g.height = static_cast<float>(r);
        g.list = 0;
        g.present = true;
        g.bearingX = slot->metrics.horiBearingX / 64.0f;
        g.bearingY = slot->metrics.horiBearingY / 64.0f;
        g.metricHeight = slot->metrics.height / 64.0f;
        // FreeType metrics are in 26.6 fixed point, so dividing by 64 gives pixels: an advance of
        // 640 is 10 pixels.
        g.advance = static_cast<int>(slot->advance.x / 64);
    }
    int height = static_cast<int>(packer.Height());
    atlasHeight = static_cast<float>(height);
    if (height <= 0) return;
    // Glyphs thousands of pixels high (a damaged font's) would ask for an
    // atlas of gigabytes that no texture could take: without an atlas the
    // glyphs are drawn one by one.
    if (height > gMaxTextureSize)
    {
        fprintf(stderr, "Cannot build a glyph atlas of %ix%i pixels: it is higher than the largest texture the "
                "graphics driver holds (%i)\n", kAtlasWidth, height, gMaxTextureSize);
        return;
    }

    unsigned char* texels = static_cast<unsigned char*>(calloc(static_cast<size_t>(kAtlasWidth) * height, 4));
    if (!texels)
    {
        fprintf(stderr, "Cannot build a glyph atlas of %ix%i pixels: out of memory\n", kAtlasWidth, height);
        return;
    }
    for (int c = 0; c < 256; c++)
    {
        if (!glyphs[c].present || !RenderGlyph(c)) continue;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        int gx = static_cast<int>(glyphs[c].x), gy = static_cast<int>(glyphs[c].y);
        for (unsigned j = 0; j < bitmap.rows; j++)
        {
            const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(j) * bitmap.pitch;
            for (unsigned i = 0; i < bitmap.width; i++)
            {
                int ax = gx + static_cast<int>(i), ay = gy + static_cast<int>(j);
                if (ax >= kAtlasWidth || ay >= height) continue;
                unsigned char v = src[i];
                // Only strongly covered pixels are visible; the alpha test
                // discards the rest.
                unsigned char* t = texels + (static_cast<size_t>(ay) * kAtlasWidth + ax) * 4;
                t[0] = t[1] = t[2] = v;
                // Coverage of 200 keeps alpha 200, while 150 gets alpha 0. The colour channels
                // keep the coverage either way.
                t[3] = v > 191 ? v : 0;
            }
        }
    }
    glGenTextures(1, &atlasTexture);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Nearest sampling takes each texel as it is, so neighbouring glyphs in the atlas are not
    // mixed in at a glyph's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Rows of this buffer are kAtlasWidth × 4 bytes with no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kAtlasWidth, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    free(texels);

    for (int c = 0; c < 256; c++)
    {
        FontGlyph& g = glyphs[c];
        if (!g.present) continue;
        float s0 = g.x / atlasWidth, s1 = (g.x + g.width) / atlasWidth;
        // Pixel placement becomes texture coordinates. A glyph at y 16, 12 high, in an atlas 64
        // high runs from t 0.25 to 0.4375.
        float tTop = g.y / atlasHeight, tBottom = (g.y + g.height) / atlasHeight;
        g.list = glGenLists(1);
        glNewList(g.list, GL_COMPILE);
        // Upright on the baseline y = 0 of a y-up space.
        GlyphQuad(g.bearingX, g.bearingY - g.height, g.bearingX + g.width, g.bearingY, s0, s1, tTop, tBottom);
        glEndList();
    }
}

// Zeroing each list lets later draws rebuild it on first use.
void Font::DeleteGlyphLists()
{
    if (!glyphs) return;
    for (int c = 0; c < 256; c++)
    {
        if (glyphs[c].list != 0) glDeleteLists(glyphs[c].list, 1);
        glyphs[c].list = 0;
    }
}

void Font::FreeAtlas()
{
    // With the atlas off, this does nothing, so glyphs and atlasTexture are kept as they are.
    if (!useAtlas || !glyphs) return;
    if (atlasTexture != 0) glDeleteTextures(1, &atlasTexture);
    atlasTexture = 0;
    DeleteGlyphLists();
    free(glyphs);
    glyphs = nullptr;
}

void Font::SetAlignMode(float mode)
{
    // Marks the lists stale, and the next draw deletes them so they are compiled again.
    if (mode != alignMode) glyphListsStale = true;
    alignMode = mode;
}

void Font::SetOffset(int x, int y)
{
    // Stored as int16_t, so values outside that range do not survive.
    offsetX = static_cast<int16_t>(x);
    offsetY = static_cast<int16_t>(y);
}

void Font::GetOffset(int* x, int* y) const
{
    if (x) *x = offsetX;
    if (y) *y = offsetY;
}

int Font::BitmapTextWidth(const char* text) const
{
    if (!image) return 1;
    if (!text) text = kNullText;
    // Codes outside the 128 cells are not drawn, so they take no room.
    int count = 0;
    for (const char* p = text; *p; p++)
        if (static_cast<unsigned char>(*p) < 128) count++;
    // Each code below 128 takes a cell width plus 1. With an image 1024 wide, "Hi" gives 2 × 9 =
    // 18.
    return static_cast<int>(count * (image->GetWidth() / 128.0f + 1.0f));
}

int Font::GetTextWidth(const char* text)
{
    // An unloaded font measures 1, not 0.
    if (!loaded) return 1;
    if (!text) text = kNullText;
    if (bitmapFont) return BitmapTextWidth(text);
    int width = 0;
    for (const char* p = text; *p; p++)
    {
        int code = CharCode(*p);
        if (code < 0) continue;
        // With an atlas, the stored advance is used and absent glyphs add nothing. Without one,
        // each glyph is rendered again just to read its advance.
        if (glyphs && glyphs[code].present) width += glyphs[code].advance;
        else if (!glyphs && RenderGlyph(code)) width += static_cast<int>(face->glyph->advance.x / 64);
    }
    return width;
}

void Font::BindAtlas()
{
    if (useAtlas && atlasTexture != 0) glBindTexture(GL_TEXTURE_2D, atlasTexture);
}

void Font::DrawText(float x, float y, int flags, const char* text)
{
    if (!loaded) return;
    if (!text) text = kNullText;
    // The matrix is pushed only when this call moves it or gFontForceBracket asks;
    // gFontSuppressBracket overrides both.
    bool bracket = (x != 0 || y != 0 || flags != 0 || offsetX != 0 || offsetY != 0 || gFontForceBracket) &&
                   !gFontSuppressBracket;
    if (bracket) PushModelView();
    // Integer division: a width of 25 moves the text left by 12.
    if (flags & kCentre) x -= GetTextWidth(text) / 2;
    float px = x + offsetX, py = y + offsetY;
    glTranslatef(px, py, 0);
    // nextScale applies to this call only and is reset below; otherwise persistentScale holds.
    float scale = nextScale != 1.0f ? nextScale : persistentScale;
    // z is left alone, so that the scale can be undone exactly.
    if (scale != 1.0f) glScalef(scale, scale, 1);

    if (bitmapFont)
    {
        DrawBitmapText(0, 0, text);
    }
    else
    {
        if (glyphListsStale && useAtlas)
        {
            glyphListsStale = false;
            DeleteGlyphLists();
        }
        glEnable(GL_TEXTURE_2D);
        bool atlas = HasAtlas() && atlasTexture != 0;
        unsigned temporary = 0;
        if (atlas)
        {
            // gFontAtlasBound lets a caller bind the atlas once, through BindAtlas, for a run of
            // draws.
            if (!gFontAtlasBound) glBindTexture(GL_TEXTURE_2D, atlasTexture);
        }
        else
        {
            // Without an atlas, one temporary texture receives each glyph's bitmap in turn and is
            // deleted after the text.
            glGenTextures(1, &temporary);
            glBindTexture(GL_TEXTURE_2D, temporary);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        }
        int pen = 0;
        for (const char* p = text; *p; p++)
        {
            int code = CharCode(*p);
            // The glyph is rendered even on the atlas path, because its metrics and advance are
            // read from face->glyph.
            if (!RenderGlyph(code)) continue;
            FT_GlyphSlot slot = face->glyph;
            float w = static_cast<float>(slot->bitmap.width), r = static_cast<float>(slot->bitmap.rows);
            float bx = slot->metrics.horiBearingX / 64.0f;
            float s0 = 0, s1 = 1, tTop = 0, tBottom = 1;
            if (atlas)
            {
                const FontGlyph& g = glyphs[code];
                s0 = g.x / atlasWidth;
                s1 = (g.x + g.width) / atlasWidth;
                tTop = g.y / atlasHeight;
                tBottom = (g.y + g.height) / atlasHeight;
            }
            else
            {
                // The row length follows the bitmap's pitch, so padded rows are read correctly. It
                // is reset afterwards so that later uploads are not affected.
                glPixelStorei(GL_UNPACK_ROW_LENGTH, slot->bitmap.pitch);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, slot->bitmap.width, slot->bitmap.rows, 0, GL_LUMINANCE,
                             GL_UNSIGNED_BYTE, slot->bitmap.buffer);
                glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            }
            if (flags & kFlipRows)
            {
                float swap = tTop;
                tTop = tBottom;
                tBottom = swap;
            }
            float dy = 0;
            if (alignMode != 1.0f)
            {
                // Moves the glyph down by the part below its baseline. A height of 14 with a
                // bearing of 10 gives dy = 4.
                dy = slot->metrics.height / 64.0f - slot->metrics.horiBearingY / 64.0f;
                alignMode = -1.0f;
            }
            glTranslatef(0, dy, 0);
            if (atlas)
            {
                FontGlyph& g = glyphs[code];
                if (g.list != 0)
                {
                    glCallList(g.list);
                }
                else
                {
                    g.list = glGenLists(1);
                    // The list is compiled on first use and runs at the same time, so the glyph is
                    // drawn either way.
                    glNewList(g.list, GL_COMPILE_AND_EXECUTE);
                    GlyphQuad(bx, -r, bx + w, 0, s0, s1, tTop, tBottom);
                    glEndList();
                }
            }
            else
            {
                GlyphQuad(bx, -r, bx + w, 0, s0, s1, tTop, tBottom);
            }
            glTranslatef(0, -dy, 0);
            int advance = static_cast<int>(slot->advance.x / 64);
            glTranslatef(static_cast<float>(advance), 0, 0);
            pen += advance;
        }
        if (temporary != 0) glDeleteTextures(1, &temporary);
        // Returns the pen to the text's start. With gFontSuppressBracket set, the matrix is left
        // at the pen's end.
        if (!gFontSuppressBracket) glTranslatef(static_cast<float>(-pen), 0, 0);
    }

    // Undone in the reverse order of the moves above. Because z was never scaled, the inverse is
    // exact.
    if (scale != 1.0f) glScalef(1 / scale, 1 / scale, 1);
    glTranslatef(-px, -py, 0);
    nextScale = 1.0f;
    if (bracket) PopModelView();
}

// Draws only atlas glyphs and binds nothing itself, so the caller sets up the matrix and the atlas
// texture. Codes outside the table or absent from it are skipped.
void Font::DrawTextCached(const char* text, int flags)
{
    if (!text || !useAtlas || !face || !glyphs) return;
    if (glyphListsStale)
    {
        glyphListsStale = false;
        DeleteGlyphLists();
    }
    int pen = 0;
    for (const char* p = text; *p; p++)
    {
        int code = CharCode(*p);
        if (code < 0 || !glyphs[code].present) continue;
        FontGlyph& g = glyphs[code];
        if (g.list != 0)
        {
            glCallList(g.list);
        }
        else if (atlasHeight > 0)
        {
            float s0 = g.x / atlasWidth, s1 = (g.x + g.width) / atlasWidth;
            float tTop = g.y / atlasHeight, tBottom = (g.y + g.height) / atlasHeight;
            if (flags & kFlipRows)
            {
                float swap = tTop;
                tTop = tBottom;
                tBottom = swap;
            }
            g.list = glGenLists(1);
            glNewList(g.list, GL_COMPILE_AND_EXECUTE);
            GlyphQuad(g.bearingX, g.bearingY - g.height, g.bearingX + g.width, g.bearingY, s0, s1, tTop, tBottom);
            glEndList();
        }
        glTranslatef(static_cast<float>(g.advance), 0, 0);
        pen += g.advance;
    }
    // Undoes the pen's movement, leaving the matrix where the call found it.
    glTranslatef(static_cast<float>(-pen), 0, 0);
}

// Each code below 128 is drawn as a quad one cell wide and as high as the image, taking s from k /
// 128 to (k + 1) / 128.
void Font::DrawBitmapText(float x, float y, const char* text)
{
    if (!text) text = kNullText;
    float w = image ? static_cast<float>(image->GetWidth()) : 0;
    float h = image ? static_cast<float>(image->GetHeight()) : 0;
    float cell = w / 128.0f;
    bool hasImage = image && image->GetGLTexture() != 0;
    glTranslatef(x, y, 0);
    int pen = 0;
    for (const char* p = text; *p; p++)
    {
        int k = static_cast<unsigned char>(*p);
        // The image has 128 cells and the width table 128 entries.
        if (k >= 128) continue;
        if (hasImage)
        {
            glEnable(GL_TEXTURE_2D);
            image->Bind();
            // Text is always drawn white at full alpha, replacing the current colour.
            glColor4f(1, 1, 1, 1);
            float s0 = k / 128.0f, s1 = (k + 1) / 128.0f;
            glBegin(GL_QUADS);
            glTexCoord2f(s0, 1);
            glVertex2f(0, h);
            glTexCoord2f(s0, 0);
            glVertex2f(0, 0);
            glTexCoord2f(s1, 0);
            glVertex2f(cell, 0);
            glTexCoord2f(s1, 1);
            glVertex2f(cell, h);
            glEnd();
        }
        // The advance is the measured width plus 1, or plus 3 for a space. A glyph of width 2
        // advances 3.
        int advance = glyphWidths[k] + (k == ' ' ? 3 : 1);
        glTranslatef(static_cast<float>(advance), 0, 0);
        pen += advance;
    }
    glTranslatef(static_cast<float>(-pen), 0, 0);
    // Undoes the pen and the start offset in turn, so the matrix ends where it began.
    glTranslatef(-x, -y, 0);
    // Ends this call's one-shot scale, as DrawText does.
    nextScale = 1.0f;
}
