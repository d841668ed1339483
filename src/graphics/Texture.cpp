/*
 * Wraps one GL texture, or a grid of tile textures taken from LoadFromFile. Alongside it are its
 * trimmed size, full size and trim offset, its regions, one display list for each flip
 * combination, and row bands. The bands are read back from GL on the first GetRowBands after
 * SetSampling. The GL name is deleted only when owned. SetGLTexture and InitWithGLTexture read the
 * size back from GL and drop the lists, so size and offset setters must come after them.
 */
#include "graphics/Texture.h"

#include "graphics/FillCuts.h"
#include "graphics/TextureSettings.h"
#include "graphics/TextureUpload.h"
#include "scripting/DataLibrary.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <utility>

Texture::Texture()
    : flipT(false), offsetX(0), offsetY(0), width(0), height(0), fullWidth(0), fullHeight(0), ownsGLName(true),
      glName(0), lists{0, 0, 0, 0}, tiled(false), tileColumns(0), tileRows(0), tileSize(0), tiles(nullptr),
      regionCount(0), regions(nullptr), rowBandsPending(false), sampling{}
{
}

Texture::~Texture()
{
    if (ownsGLName && glName != 0) glDeleteTextures(1, &glName);
    DeleteTiles();
    DeleteLists();
    free(regions);
}

void DeleteTexture(void* texture)
{
    delete static_cast<Texture*>(texture);
}

// The entry is returned only when its deleter is DeleteTexture, which is what marks it as a
// Texture before the cast.
Texture* FindLibraryTexture(DataLibrary* library, const char* path)
{
    if (!library || !path) return nullptr;
    void* entry = library->GetEntry(path);
    if (!entry || library->GetEntryDeleter(path) != DeleteTexture) return nullptr;
    return static_cast<Texture*>(entry);
}

void Texture::DeleteLists()
{
    for (unsigned& list : lists)
    {
        // A slot reset to 0 is compiled again on the next DrawFlipped of that flip.
        if (list != 0) glDeleteLists(list, 1);
        list = 0;
    }
}

void Texture::DeleteTiles()
{
    if (tiles)
    {
        for (int i = 0; i < tileColumns; i++)
        {
            if (!tiles[i]) continue;
            // Each column holds tileRows GL names.
            glDeleteTextures(tileRows, tiles[i]);
            free(tiles[i]);
        }
        free(tiles);
    }
    tiles = nullptr;
    tiled = false;
    tileColumns = tileRows = tileSize = 0;
}

// Leaves the texture bound and sets both the trimmed and full sizes to the size of level 0.
void Texture::ReadSizeFromGL()
{
    glBindTexture(GL_TEXTURE_2D, glName);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    width = fullWidth = w;
    height = fullHeight = h;
}

// Resets everything except the regions and sampling, and takes ownership of name; a name of 0
// leaves all sizes at 0.
void Texture::InitWithGLTexture(unsigned name)
{
    if (ownsGLName && glName != 0) glDeleteTextures(1, &glName);
    DeleteTiles();
    DeleteLists();
    flipT = false;
    offsetX = offsetY = width = height = fullWidth = fullHeight = 0;
    ownsGLName = true;
    glName = name;
    rowBands.clear();
    rowBandsPending = false;
    if (glName != 0) ReadSizeFromGL();
}

void Texture::SetRowBands(std::vector<RowBand> bands, const TextureSettings& settings)
{
    rowBands = std::move(bands);
    rowBandsPending = false;
    sampling = settings;
}

// Bands are marked pending only when there is a GL name; they are then computed on the first
// GetRowBands.
void Texture::SetSampling(const TextureSettings& settings)
{
    rowBands.clear();
    rowBandsPending = glName != 0;
    sampling = settings;
}

// Computes the bands once, then keeps the result. The pending flag is cleared before the readback,
// so a texture that is not 8-bit RGBA, or whose GL height differs from height, keeps empty bands
// and is not read again. The binding that was current on entry is restored.
const std::vector<RowBand>& Texture::GetRowBands() const
{
    if (!rowBandsPending) return rowBands;
    rowBandsPending = false;
    GLint bound = 0, format = 0, w = 0, h = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, glName);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    // Only texels as they were uploaded: 8-bit RGBA.
    if ((format == GL_RGBA8 || format == GL_RGBA) && w > 0 && h > 0 && h == height)
    {
        std::vector<uint8_t> texels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        // Alignment 1 makes the rows tightly packed, as FindRowBands expects; it is then set back
        // to 4, the GL default.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        rowBands = FindRowBands(texels.data(), w, h);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return rowBands;
}

void Texture::LoadFromFile(const char* path)
{
    InitWithGLTexture(LoadImageTexture(path));
    // LoadImageTexture yields 0 when the image went into tiles, leaving them in gPendingTiles. A 0
    // with nothing pending leaves the texture empty.
    if (glName != 0 || !gPendingTiles.pending) return;
    PendingTiles taken = TakePendingTiles();
    fprintf(stderr, "Detected multi-texture in %i %s\n", glName, path);
    fprintf(stderr, " Sizes were %ix%i textures\n", taken.columns, taken.rows);
    tiled = true;
    tileColumns = taken.columns;
    tileRows = taken.rows;
    tiles = taken.tiles;
    tileSize = taken.tileSize;
    width = taken.width;
    height = taken.height;
}

void Texture::InitWithPixels(const void* rgba, int w, int h)
{
    InitWithGLTexture(CreateTexture(rgba, w, h));
}

void Texture::Bind() const
{
    glBindTexture(GL_TEXTURE_2D, glName);
}

void Texture::SetSize(int w, int h)
{
    width = w;
    height = h;
}

void Texture::SetOffset(int x, int y)
{
    offsetX = x;
    offsetY = y;
}

void Texture::SetFullSize(int w, int h)
{
    fullWidth = w;
    fullHeight = h;
}

// Deletes the old name only if it was owned. A name of 0 returns before the lists are dropped.
// Otherwise ReadSizeFromGL overwrites all sizes and the lists are deleted, because they bind the
// old name.
void Texture::SetGLTexture(unsigned name, bool owns)
{
    if (ownsGLName && glName != 0)
    {
        glDeleteTextures(1, &glName);
        glName = 0;
        ownsGLName = false;
    }
    if (name == 0) return;
    glName = name;
    ownsGLName = owns;
    rowBands.clear();
    rowBandsPending = false;
    ReadSizeFromGL();
    DeleteLists();
}

void Texture::SetRegionCount(int n)
{
    free(regions);
    regions = nullptr;
    regionCount = 0;
    if (n <= 0) return;
    regions = static_cast<TextureRegion*>(calloc(n, sizeof(TextureRegion)));
    regionCount = n;
}

// The low 16 bits of each value give the first coordinate and the high 16 bits the second. For
// example 0x0002FFFF gives -1 and 2.
void Texture::SetRegionFromPairs(int i, uint32_t first, uint32_t second)
{
    SetRegion(i, static_cast<int16_t>(first & 0xFFFFu), static_cast<int16_t>(first >> 16),
              static_cast<int16_t>(second & 0xFFFFu), static_cast<int16_t>(second >> 16));
}

void Texture::SetRegion(int i, int16_t a, int16_t b, int16_t c, int16_t d)
{
    if (i < 0 || i >= regionCount) return;
    regions[i] = TextureRegion{a, b, c, d};
}

TextureRegion Texture::GetRegion(int i) const
{
    if (i < 0 || i >= regionCount) return TextureRegion{0, 0, 0, 0};
    return regions[i];
}

// Bit 0 of flags mirrors horizontally and bit 1 vertically. Mirroring moves the trim to the
// opposite side, so fullWidth 64, width 40 and offsetX 10 give left = 64 − 40 − 10 = 14. The
// width, height and texture coordinates are baked into that flip's display list on its first draw.
// A later SetSize therefore keeps drawing the old quad until the lists are deleted.
void Texture::DrawFlipped(int x, int y, int flags)
{
    if (tiled)
    {
        DrawTiled(x, y);
        return;
    }
    if (glName == 0) return;
    int h = flags & 1;
    int v = (flags >> 1) & 1;
    // In 64 bits: an IMAGE lump may give any trim offset and sizes.
    long long left = h ? static_cast<long long>(fullWidth) - width - offsetX : offsetX;
    long long top = v ? static_cast<long long>(fullHeight) - height - offsetY : offsetY;
    float ox = static_cast<float>(x + left);
    float oy = static_cast<float>(y + top);
    glTranslatef(ox, oy, 0);
    int index = h + 2 * v;
    float sLeft = h ? 1.0f : 0.0f;
    float sRight = 1.0f - sLeft;
    // t runs from 1 at the top to 0 at the bottom, unless exactly one of the vertical flip and
    // flipT is set.
    bool swapT = (v != 0) != flipT;
    float tTop = swapT ? 0.0f : 1.0f;
    float tBottom = 1.0f - tTop;
    float w = static_cast<float>(width), hh = static_cast<float>(height);
    ObserveQuad(*this, 0, 0, w, hh, sLeft, sRight, tTop, tBottom);
    if (lists[index] != 0)
    {
        glCallList(lists[index]);
    }
    else
    {
        lists[index] = glGenLists(1);
        // Compile-and-execute draws the quad while the list is first recorded.
        glNewList(lists[index], GL_COMPILE_AND_EXECUTE);
        glBindTexture(GL_TEXTURE_2D, glName);
        glBegin(GL_QUADS);
        glTexCoord2f(sLeft, tTop);
        glVertex2f(0, 0);
        glTexCoord2f(sRight, tTop);
        glVertex2f(w, 0);
        glTexCoord2f(sRight, tBottom);
        glVertex2f(w, hh);
        glTexCoord2f(sLeft, tBottom);
        glVertex2f(0, hh);
        glEnd();
        glEndList();
    }
    glTranslatef(-ox, -oy, 0);
}

// Draws at the current origin with whatever texture is bound, with t = 1 at the top as in an
// unflipped DrawFlipped.
void Texture::DrawQuad() const
{
    float w = static_cast<float>(width), h = static_cast<float>(height);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(0, 0);
    glTexCoord2f(1, 1);
    glVertex2f(w, 0);
    glTexCoord2f(1, 0);
    glVertex2f(w, h);
    glTexCoord2f(0, 0);
    glVertex2f(0, h);
    glEnd();
}

// Tiles are tileSize squares laid out column by column, with the last column and row cut to width
// and height. For example a width of 300 with tileSize 256 gives a second column spanning 256 to
// 300. Here t = 0 is at the top.
void Texture::DrawTiled(int x, int y) const
{
    if (!tiles || tileSize <= 0) return;
    int m = tileSize;
    glTranslatef(static_cast<float>(x), static_cast<float>(y), 0);
    for (int i = 0; i < tileColumns; i++)
    {
        for (int j = 0; j < tileRows; j++)
        {
            float x0 = static_cast<float>(i * m), y0 = static_cast<float>(j * m);
            float x1 = static_cast<float>((i + 1) * m < width ? (i + 1) * m : width);
            float y1 = static_cast<float>((j + 1) * m < height ? (j + 1) * m : height);
            glBindTexture(GL_TEXTURE_2D, tiles[i][j]);
            glBegin(GL_QUADS);
            glTexCoord2f(0, 0);
            glVertex2f(x0, y0);
            glTexCoord2f(1, 0);
            glVertex2f(x1, y0);
            glTexCoord2f(1, 1);
            glVertex2f(x1, y1);
            glTexCoord2f(0, 1);
            glVertex2f(x0, y1);
            glEnd();
        }
    }
    glTranslatef(static_cast<float>(-x), static_cast<float>(-y), 0);
}

void Texture::PushOffset() const
{
    glTranslatef(static_cast<float>(offsetX), static_cast<float>(offsetY), 0);
}

// Undoes PushOffset, so the two must be used in pairs.
void Texture::PopOffset() const
{
    glTranslatef(-static_cast<float>(offsetX), -static_cast<float>(offsetY), 0);
}

// Rotates by angle degrees about the centre of the trimmed size; RotateAboutCentreNegative turns
// the other way by negating the axis.
void Texture::RotateAboutCentre(float angle) const
{
    float cx = width / 2.0f, cy = height / 2.0f;
    glTranslatef(cx, cy, 0);
    glRotatef(angle, 0, 0, 1);
    glTranslatef(-cx, -cy, 0);
}

void Texture::RotateAboutCentreNegative(float angle) const
{
    float cx = width / 2.0f, cy = height / 2.0f;
    glTranslatef(cx, cy, 0);
    glRotatef(angle, 0, 0, -1);
    glTranslatef(-cx, -cy, 0);
}
