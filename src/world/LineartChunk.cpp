#include "world/LineartChunk.h"

#include "graphics/ImageData.h"
#include "graphics/Texture.h"
#include "graphics/TextureUpload.h"

#include <GL/gl.h>
#include <cstdlib>
#include <cstring>

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

bool LineartChunk::defaultKeepImages = true;

LineartChunk::LineartChunk()
    : idleTicks(0), keepImages(defaultKeepImages), maskWidth(0), maskHeight(0), backList(0), backImage(nullptr),
      backTexture(nullptr), frontList(0), frontImage(nullptr), frontTexture(nullptr), mask(nullptr)
{
}

LineartChunk::~LineartChunk()
{
    UnloadTextures();
    delete backImage;
    delete frontImage;
    FreeMask();
}

void LineartChunk::SetImages(ImageData* back, ImageData* front)
{
    delete backImage;
    delete frontImage;
    backImage = nullptr;
    frontImage = nullptr;
    if (!back)
    {
        // Nothing of a front layer without its back layer is kept.
        delete front;
        return;
    }
    backImage = back;
    frontImage = front;
}

void LineartChunk::FreeMask()
{
    free(mask);
    mask = nullptr;
    maskWidth = 0;
    maskHeight = 0;
}

void LineartChunk::SetClipMask(unsigned width, unsigned height, const uint8_t* bits, size_t byteCount)
{
    FreeMask();
    if (width == 0 || height == 0 || !bits) return;
    mask = static_cast<uint8_t*>(malloc(static_cast<size_t>(width) * height));
    if (!mask) return;
    maskWidth = width;
    maskHeight = height;
    size_t rowBytes = (width + 7) / 8;
    for (unsigned y = 0; y < height; y++)
    {
        size_t rowStart = static_cast<size_t>(y) * rowBytes;
        uint8_t* cell = mask + y;
        for (unsigned x = 0; x < width; x++, cell += height)
        {
            size_t at = rowStart + x / 8;
            *cell = (at < byteCount && (bits[at] >> (x % 8)) & 1) ? 1 : 0;
        }
    }
}

bool LineartChunk::IsSolidAt(unsigned x, unsigned y) const
{
    if (!mask || x >= maskWidth || y >= maskHeight) return false;
    return mask[static_cast<size_t>(x) * maskHeight + y] != 0;
}

namespace
{
// Chunks are filtered smoothly when scaled and never bleed across edges.
Texture* UploadLayer(ImageData* image)
{
    image->settings.minFilter = GL_LINEAR;
    image->settings.magFilter = GL_NEAREST;
    image->settings.wrapS = GL_CLAMP_TO_EDGE;
    image->settings.wrapT = GL_CLAMP_TO_EDGE;
    unsigned name = UploadImageData(image);
    if (!name) return nullptr;
    Texture* texture = new Texture();
    texture->SetGLTexture(name, true);
    texture->SetOffset(image->offsetX, image->offsetY);
    texture->SetFullSize(image->fullWidth, image->fullHeight);
    texture->SetSize(image->width, image->height);
    return texture;
}
}

void LineartChunk::LoadTextures()
{
    if (backTexture || !backImage) return;
    backTexture = UploadLayer(backImage);
    if (!backTexture) return;
    if (frontImage)
    {
        frontTexture = UploadLayer(frontImage);
        if (!frontTexture) return;
    }
    if (!keepImages) SetImages(nullptr, nullptr);
}

void LineartChunk::UnloadTextures()
{
    if (backList) glDeleteLists(backList, 1);
    backList = 0;
    delete backTexture;
    backTexture = nullptr;
    if (frontList) glDeleteLists(frontList, 1);
    frontList = 0;
    delete frontTexture;
    frontTexture = nullptr;
}
