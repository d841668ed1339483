/*
 * Holds one chunk's decoded back and front images, the GL textures and display lists made from
 * them, and a packed one-bit-per-pixel collision mask. SetImages and SetClipMask install the data.
 * LoadTextures uploads images to textures, optionally freeing the images afterwards. Render draws
 * the layers through display lists compiled on first draw, and UnloadTextures drops textures and
 * lists so the next Render recompiles. The mask either shares the caller's buffer or is a padded
 * copy when lent or short.
 */
#include "world/LineartChunk.h"

#include "core/OptionsManager.h"
#include "core/ProcessReset.h"
#include "graphics/FillCuts.h"
#include "graphics/ImageData.h"
#include "graphics/LumpFormat.h"
#include "graphics/Texture.h"
#include "graphics/TextureUpload.h"

#include <GL/gl.h>

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

// Starts true; the ProcessReset entry's lambda sets it back to true.
bool LineartChunk::defaultKeepImages = true;

namespace
{
const ProcessReset kReset("world", "chunk images kept", [] { LineartChunk::defaultKeepImages = true; });
}

// keepImages copies the static default at construction, so changing the default later affects only
// chunks created afterwards.
LineartChunk::LineartChunk()
    : idleTicks(0), keepImages(defaultKeepImages), maskWidth(0), maskHeight(0), backList(0), backImage(nullptr),
      backTexture(nullptr), frontList(0), frontImage(nullptr), frontTexture(nullptr), maskRowBytes(0)
{
}

LineartChunk::~LineartChunk()
{
    // Textures and lists are freed before the images and mask.
    UnloadTextures();
    delete backImage;
    delete frontImage;
    FreeMask();
}

void LineartChunk::SetImages(ImageData* back, ImageData* front)
{
    // The current images are deleted before the new pointers are taken.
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
    mask.reset();
    maskRowBytes = 0;
    maskWidth = 0;
    maskHeight = 0;
}

void LineartChunk::SetClipMask(unsigned width, unsigned height, const SharedBytes& bits, size_t byteCount)
{
    // The needed size is height rows of ClipRowBytes(width) bytes each; for example, 4 rows of 32
    // bytes need 128.
    size_t needed = static_cast<size_t>(height) * ClipRowBytes(width);
    // Bits too short for the rows are copied, padded with clear pixels.
    if (byteCount < needed)
    {
        SetClipMask(width, height, bits.get(), byteCount);
        return;
    }
    // FreeMask runs before the checks, so a zero size or null bits leaves the chunk with no mask.
    FreeMask();
    if (width == 0 || height == 0 || !bits) return;
    // The shared handle is stored, not its bytes.
    mask = bits;
    maskRowBytes = ClipRowBytes(width);
    maskWidth = width;
    maskHeight = height;
}

void LineartChunk::SetClipMask(unsigned width, unsigned height, const uint8_t* bits, size_t byteCount)
{
    FreeMask();
    if (width == 0 || height == 0 || !bits) return;
    size_t needed = static_cast<size_t>(height) * ClipRowBytes(width);
    // CopyToSharedBytes receives both the lent length and the needed length. A failed copy leaves
    // every mask field at zero.
    mask = CopyToSharedBytes(bits, byteCount, needed);
    if (!mask) return;
    maskRowBytes = ClipRowBytes(width);
    maskWidth = width;
    maskHeight = height;
}

bool LineartChunk::IsSolidAt(unsigned x, unsigned y) const
{
    if (!mask || x >= maskWidth || y >= maskHeight) return false;
    // Bit x % 8 of byte y * maskRowBytes + x / 8; for example, x = 10, y = 2 with 32-byte rows
    // reads bit 2 of byte 65.
    return (mask[y * maskRowBytes + x / 8] >> (x % 8)) & 1;
}

namespace
{
// Chunks are filtered smoothly when scaled and never bleed across edges.
Texture* UploadLayer(ImageData* image)
{
    // Linear minification and nearest magnification; clamping keeps samples from wrapping to the
    // opposite edge.
    image->settings.minFilter = GL_LINEAR;
    image->settings.magFilter = GL_NEAREST;
    image->settings.wrapS = GL_CLAMP_TO_EDGE;
    image->settings.wrapT = GL_CLAMP_TO_EDGE;
    unsigned name = UploadImageData(image);
    // A texture name of 0 means the upload failed, and no Texture is made.
    if (!name) return nullptr;
    Texture* texture = new Texture();
    texture->SetGLTexture(name, true);
    texture->SetOffset(image->offsetX, image->offsetY);
    texture->SetFullSize(image->fullWidth, image->fullHeight);
    texture->SetSize(image->width, image->height);
    NoteRowBands(texture, *image);
    return texture;
}
}

void LineartChunk::LoadTextures()
{
    // Returns if the chunk is already loaded or has no back image to upload.
    if (backTexture || !backImage) return;
    backTexture = UploadLayer(backImage);
    if (!backTexture) return;
    if (frontImage)
    {
        frontTexture = UploadLayer(frontImage);
        // If the front upload fails, the back texture stays loaded and the images are kept.
        if (!frontTexture) return;
    }
    // Images are freed only after every layer has uploaded. After that, UnloadTextures followed by
    // LoadTextures finds no back image and does nothing.
    if (!keepImages) SetImages(nullptr, nullptr);
}

void LineartChunk::UnloadTextures()
{
    // The lists recorded binds of these textures, so they are deleted together. Zeroing them makes
    // the next Render compile new lists.
    if (backList) glDeleteLists(backList, 1);
    backList = 0;
    delete backTexture;
    backTexture = nullptr;
    if (frontList) glDeleteLists(frontList, 1);
    frontList = 0;
    delete frontTexture;
    frontTexture = nullptr;
}

namespace
{
// Replays the layer's list, or compiles it while drawing it the first time.
void CompileOrCall(unsigned* list, const Texture* texture)
{
    if (*list)
    {
        glCallList(*list);
        return;
    }
    *list = glGenLists(1);
    if (*list) glNewList(*list, GL_COMPILE_AND_EXECUTE);
    texture->Bind();
    texture->PushOffset();
    texture->DrawQuad();
    texture->PopOffset();
    if (*list) glEndList();
}

// Only the rows of the layer that show are drawn (the line art leaves most
// of a chunk's rows clear, and its ground is opaque).
void DrawLayer(unsigned* list, const Texture* texture)
{
    QuadCuts cuts;
    float x = static_cast<float>(texture->GetOffsetX()), y = static_cast<float>(texture->GetOffsetY());
    float right = x + static_cast<float>(texture->GetWidth()), bottom = y + static_cast<float>(texture->GetHeight());
    // ObserveQuad and Plan receive the same rectangle, from the texture offset to offset plus
    // size, and the same texture coordinates.
    ObserveQuad(*texture, x, y, right, bottom, 0.0f, 1.0f, 1.0f, 0.0f);
    cuts.Plan(*texture, x, y, right, bottom, 0.0f, 1.0f, 1.0f, 0.0f);
    cuts.Draw([&] { CompileOrCall(list, texture); });
}
}

void LineartChunk::Render()
{
    // Nothing is drawn until the back texture is loaded.
    if (!backTexture) return;
    DrawLayer(&backList, backTexture);
    if (frontTexture)
    {
        // The front layer is drawn half a unit further along z, and the shift is undone
        // afterwards.
        glTranslatef(0.0f, 0.0f, 0.5f);
        DrawLayer(&frontList, frontTexture);
        glTranslatef(0.0f, 0.0f, -0.5f);
    }
    OptionsManager* options = GetOptionsManager();
    if (!options || !options->GetBool("ShowHitboxes") || !mask) return;
    // The overlay draws one one-unit quad per solid pixel in chunk pixel coordinates, with
    // texturing off so the colour is flat. White and texturing are restored afterwards.
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.0f, 0.0f, 1.0f, 0.25f);
    glBegin(GL_QUADS);
    for (unsigned y = 0; y < maskHeight; y++)
    {
        for (unsigned x = 0; x < maskWidth; x++)
        {
            if (!IsSolidAt(x, y)) continue;
            float left = static_cast<float>(x), top = static_cast<float>(y);
            glVertex2f(left, top);
            glVertex2f(left + 1.0f, top);
            glVertex2f(left + 1.0f, top + 1.0f);
            glVertex2f(left, top + 1.0f);
        }
    }
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
}
