#pragma once

#include "graphics/RowBands.h"
#include "graphics/TextureRegion.h"
#include "graphics/TextureSettings.h"

#include <cstdint>
#include <vector>

class DataLibrary;

// One OpenGL texture with the size of the quad it draws, a trim offset
// inside a larger frame and four display lists, one per mirror combination,
// compiled on first use. An image larger than the maximum texture size is
// held as a grid of tile textures instead.
//
// DrawFlipped and DrawQuad put t = 1 on the quad's top edge, so data stored
// bottom row first shows upright; DrawTiled puts t = 0 on the top edge.
class Texture
{
public:
    Texture();
    ~Texture();

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Adopts name (owned); its level-0 size becomes width/height and full size.
    void InitWithGLTexture(unsigned name);
    // Loads an image file (top row first); takes over the tiles of an
    // oversize image. Stays empty when the file cannot be loaded.
    void LoadFromFile(const char* path);
    void InitWithPixels(const void* rgba, int width, int height);

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetFullWidth() const { return fullWidth; }
    int GetFullHeight() const { return fullHeight; }
    int GetOffsetX() const { return offsetX; }
    int GetOffsetY() const { return offsetY; }
    unsigned GetGLTexture() const { return glName; }
    bool IsTiled() const { return tiled; }
    int GetTileColumns() const { return tileColumns; }
    int GetTileRows() const { return tileRows; }
    // The compiled display list of a mirror combination (0 = none yet).
    unsigned GetDisplayList(int index) const { return (index >= 0 && index < 4) ? lists[index] : 0; }

    void Bind() const;
    void SetSize(int w, int h);
    void SetOffset(int x, int y);
    void SetFullSize(int w, int h);
    void SetFlipT(bool flip) { flipT = flip; }
    // Replaces the GL texture; a non-zero name drops the compiled lists.
    void SetGLTexture(unsigned name, bool owns);

    // What the texture's rows hold and how it was set to be sampled, for
    // the fill cuts. Given at the upload of a picture whose texels are at
    // hand (a chunk layer), or read back from GL the first time they are
    // asked for once the sampling is known (SetSampling: the pictures of
    // lump files, of which only the few drawn as background packs are ever
    // asked); empty when unknown or compressed. A new GL texture forgets
    // them.
    void SetRowBands(std::vector<RowBand> bands, const TextureSettings& settings);
    void SetSampling(const TextureSettings& settings);
    const std::vector<RowBand>& GetRowBands() const;
    const TextureSettings& GetSampling() const { return sampling; }

    void SetRegionCount(int n);
    // Region i from two packed pairs of 16-bit values, low half first.
    void SetRegionFromPairs(int i, uint32_t first, uint32_t second);
    void SetRegion(int i, int16_t a, int16_t b, int16_t c, int16_t d);
    int GetRegionCount() const { return regionCount; }
    // A copy of region i; all zero outside the range.
    TextureRegion GetRegion(int i) const;

    void Draw() { DrawFlipped(0, 0, 0); }
    void DrawAt(int x, int y) { DrawFlipped(x, y, 0); }
    // Flag 1 mirrors horizontally, flag 2 vertically, inside the full frame.
    void DrawFlipped(int x, int y, int flags);
    // One quad from (0,0) to (width,height); the caller binds.
    void DrawQuad() const;
    void DrawTiled(int x, int y) const;
    void PushOffset() const;
    void PopOffset() const;
    void RotateAboutCentre(float angle) const;
    void RotateAboutCentreNegative(float angle) const;

private:
    void ReadSizeFromGL();
    void DeleteLists();
    void DeleteTiles();

    bool flipT;
    int offsetX;
    int offsetY;
    int width;
    int height;
    int fullWidth;
    int fullHeight;
    bool ownsGLName;
    unsigned glName;
    unsigned lists[4];
    bool tiled;
    int tileColumns;
    int tileRows;
    int tileSize;
    unsigned** tiles;
    int regionCount;
    TextureRegion* regions;
    // Read back on first use when only the sampling was given.
    mutable std::vector<RowBand> rowBands;
    mutable bool rowBandsPending;
    TextureSettings sampling;
};

// DataLibrary entry deleter.
void DeleteTexture(void* texture);

// The texture stored at a library path, or NULL when nothing, or something
// that is not a texture, is stored there: the entry's deleter is the only
// record of what kind of object it is.
Texture* FindLibraryTexture(DataLibrary* library, const char* path);
