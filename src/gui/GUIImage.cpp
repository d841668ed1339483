/*
 * Shows a library texture at the object's corner. A forget listener is registered for the object's
 * whole lifetime, so a texture the library frees is cleared from every pointer held here. Events
 * count down the pending-swap delay and step the frame animation, which writes the chosen frame
 * into image. Drawing performs the pending swap once the delay reaches zero, then draws image and
 * the children. The object's size follows the last texture unless it is fixed, and a set frame
 * size keeps the stored image size.
 */
#include "gui/GUIImage.h"

#include "core/Truncate.h"
#include "graphics/Projection.h"
#include "graphics/Texture.h"
#include "gui/GUILibraryLookup.h"
#include "scripting/DataLibrary.h"

#include <GL/gl.h>
#include <cstdlib>
#include <cstring>

GUIImage::GUIImage()
    : imageWidth(0), imageHeight(0), swapDelay(0), pendingImage(nullptr), image(nullptr), frameTick(0),
      ticksPerFrame(1), frameCount(0), frames(nullptr), useSubRect(false), subX(0), subY(0), keepSize(false),
      frameWidth(0), frameHeight(0), fixedSize(false), fixedWidth(0), fixedHeight(0)
{
    typeCode = kTypeCode;
    SetName("Unnamed GUI Image");
    AddForgetListener(ForgetImage, this);
}

GUIImage::~GUIImage()
{
    RemoveForgetListener(ForgetImage, this);
    free(frames);
}

void GUIImage::ForgetImage(const void* object, void* context)
{
    GUIImage* self = static_cast<GUIImage*>(context);
    // Every stored pointer equal to the freed object is cleared, frame slots included, so a later
    // animation step can yield a NULL image.
    if (self->image == object) self->image = nullptr;
    if (self->pendingImage == object) self->pendingImage = nullptr;
    for (int i = 0; i < self->frameCount; i++)
        if (self->frames[i] == object) self->frames[i] = nullptr;
}

void GUIImage::SetImage(const char* path)
{
    if (!path) return;
    if (strcmp(path, "NULL") == 0)
    {
        image = nullptr;
        return;
    }
    image = FindLibraryTexture(path);
    // An unknown path, or one naming something other than a texture, leaves the current image and
    // size.
    if (!image) return;
    imageWidth = image->GetWidth();
    imageHeight = image->GetHeight();
    if (!fixedSize) SetSize(static_cast<float>(imageWidth), static_cast<float>(imageHeight));
}

void GUIImage::SetImagePtr(Texture* texture)
{
    image = texture;
    if (!texture) return;
    // With a frame size set, the stored image size stays as it was, so the object's size does not
    // follow the new texture.
    if (!keepSize)
    {
        imageWidth = texture->GetWidth();
        imageHeight = texture->GetHeight();
    }
    if (!fixedSize) SetSize(static_cast<float>(imageWidth), static_cast<float>(imageHeight));
}

void GUIImage::SetPendingImage(Texture* texture, int ticks)
{
    pendingImage = texture;
    swapDelay = ticks;
}

void GUIImage::SetFixedSize(int w, int h)
{
    fixedSize = true;
    fixedWidth = w;
    fixedHeight = h;
    SetSize(static_cast<float>(w), static_cast<float>(h));
}

void GUIImage::SetFrameSize(int w, int h)
{
    if (w <= 0 || h <= 0)
    {
        // A zero or negative side resets the frame size to the whole image's size, or leaves the
        // old frame size when there is no image.
        keepSize = false;
        if (image)
        {
            frameWidth = image->GetWidth();
            frameHeight = image->GetHeight();
        }
        return;
    }
    keepSize = true;
    frameWidth = w;
    frameHeight = h;
}

void GUIImage::SetSubRect(int x, int y)
{
    useSubRect = true;
    subX = x;
    subY = y;
}

void GUIImage::SetSubRectFraction(float fx, float fy)
{
    useSubRect = true;
    // For example, a frame width of 64 and fx 0.5 give subX 32; a fraction outside 0 to 1 leaves
    // that coordinate unchanged.
    if (fx >= 0.0f && fx <= 1.0f) subX = TruncateToInt(fx * static_cast<float>(frameWidth));
    if (fy >= 0.0f && fy <= 1.0f) subY = TruncateToInt(fy * static_cast<float>(frameHeight));
}

void GUIImage::GetSubRect(int* x, int* y) const
{
    if (x) *x = subX;
    if (y) *y = subY;
}

void GUIImage::SetFrameCount(int n)
{
    frameTick = 0;
    ticksPerFrame = 1;
    free(frames);
    frames = nullptr;
    frameCount = 0;
    if (n <= 0) return;
    // calloc leaves every slot NULL; if allocation fails the image has no frames and the animation
    // is off.
    frames = static_cast<Texture**>(calloc(static_cast<size_t>(n), sizeof(Texture*)));
    if (frames) frameCount = n;
}

void GUIImage::SetTicksPerFrame(int ticks)
{
    frameTick = 0;
    // Zero or negative becomes 1, so the division in OnEvent never divides by zero.
    ticksPerFrame = ticks > 0 ? ticks : 1;
}

void GUIImage::SetFrame(int index, Texture* texture)
{
    if (texture && index >= 0 && index < frameCount) frames[index] = texture;
}

bool GUIImage::OnEvent(int, int, int)
{
    if (swapDelay > 0) swapDelay--;
    if (frameCount > 0)
    {
        // A hidden image starts again from frame 0.
        if (!IsVisible()) frameTick = -1;
        frameTick++;
        // The product is taken in long long so that ticksPerFrame times frameCount cannot overflow
        // int. With 3 ticks per frame and 4 frames, frameTick runs 0 to 11, showing frames
        // 0,0,0,1,1,1 and so on, and wraps to 0 at 12.
        if (static_cast<long long>(frameTick) >= static_cast<long long>(ticksPerFrame) * frameCount) frameTick = 0;
        image = frames[frameTick / ticksPerFrame];
    }
    return false;
}

void GUIImage::DrawContents()
{
    // The swap runs before the visibility check, so a hidden image still takes its pending
    // texture.
    if (swapDelay == 0 && pendingImage)
    {
        SetImagePtr(pendingImage);
        pendingImage = nullptr;
    }
    if (!IsVisible()) return;
    PushModelView();
    glTranslatef(x1, y1, 0.0f);
    if (image) image->DrawFlipped(0, 0, 0);
    DrawChildren();
    PopModelView();
}
