#pragma once

#include "graphics/FileBuffer.h"

#include <cstddef>
#include <cstdint>

class Texture;
struct ImageData;

// One cell of a line-art level: the decoded back and front images of its
// part of the picture, their textures while the chunk is near the view, and
// its collision mask.
class LineartChunk
{
public:
    // The default for keepImages of every new chunk.
    static bool defaultKeepImages;

    LineartChunk();
    ~LineartChunk();

    LineartChunk(const LineartChunk&) = delete;
    LineartChunk& operator=(const LineartChunk&) = delete;

    // Frees both current images; takes back and front (front may be NULL)
    // when back is given, else both stay empty.
    void SetImages(ImageData* back, ImageData* front);
    // Takes a mask of width x height pixels as a CLIP lump stores it: rows
    // from the top, each starting on a fresh byte, bit 0 the leftmost pixel
    // of its byte. The shared bits are kept where they lie (the lump file's
    // buffer); the chunk copies bits it is lent. Bytes past byteCount read
    // as clear, so short data cannot be overread.
    void SetClipMask(unsigned width, unsigned height, const SharedBytes& bits, size_t byteCount);
    void SetClipMask(unsigned width, unsigned height, const uint8_t* bits, size_t byteCount = SIZE_MAX);
    // A pixel outside the mask (or with no mask) is free.
    bool IsSolidAt(unsigned x, unsigned y) const;

    // Uploads the images (back first) when not loaded; UnloadTextures drops
    // the textures and their lists and keeps the images.
    void LoadTextures();
    void UnloadTextures();
    bool IsLoaded() const { return backTexture != nullptr; }
    // Draws at the current origin (the chunk's top-left corner): the back
    // layer, the front layer half a unit nearer, and with the option
    // "ShowHitboxes" the solid pixels in translucent blue. Each layer is one
    // display list, compiled while it is first drawn.
    void Render();
    unsigned GetBackList() const { return backList; }
    unsigned GetFrontList() const { return frontList; }

    void SetKeepImages(bool keep) { keepImages = keep; }
    unsigned GetMaskWidth() const { return maskWidth; }
    unsigned GetMaskHeight() const { return maskHeight; }
    ImageData* GetBackImage() const { return backImage; }
    ImageData* GetFrontImage() const { return frontImage; }
    Texture* GetBackTexture() const { return backTexture; }
    Texture* GetFrontTexture() const { return frontTexture; }

    int idleTicks;

private:
    void FreeMask();

    bool keepImages;
    unsigned maskWidth;
    unsigned maskHeight;
    unsigned backList;
    ImageData* backImage;
    Texture* backTexture;
    unsigned frontList;
    ImageData* frontImage;
    Texture* frontTexture;
    // Packed as stored, maskRowBytes a row. Left packed, it costs a load
    // nothing (unpacking every chunk's mask to a byte a pixel touched more
    // fresh memory than the whole file of a compressed map), and the test
    // stays a multiply, a shift and an index.
    SharedBytes mask;
    size_t maskRowBytes;
};
