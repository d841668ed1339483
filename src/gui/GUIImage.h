#pragma once

#include "gui/GUIBaseObject.h"

class Texture;

// A GUI object that draws one DataLibrary texture at its top-left corner,
// with a delayed swap to a next image and a simple frame animation stepped
// by every event that reaches it. A picture the library lets go of leaves
// an empty place (the size stays): nothing is drawn there.
class GUIImage : public GUIBaseObject
{
public:
    static const int kTypeCode = 3100;

    GUIImage();
    ~GUIImage() override;

    bool OnEvent(int event, int x, int y) override;
    void DrawContents() override;

    // "NULL" clears the image (keeping the size); another path takes the
    // texture there and, unless the size is fixed, its size.
    void SetImage(const char* path);
    void SetImagePtr(Texture* texture);
    void ClearImage() { image = nullptr; }
    Texture* GetImage() const { return image; }
    // Replaces the image at the first draw after ticks events.
    void SetPendingImage(Texture* texture, int ticks);
    void SetFixedSize(int w, int h);
    void SetFrameSize(int w, int h);
    void SetSubRect(int x, int y);
    void SetSubRectFraction(float fx, float fy);
    void ClearSubRect() { useSubRect = false; }
    void GetSubRect(int* x, int* y) const;
    // n empty frames, restarting the animation at frame 0.
    void SetFrameCount(int n);
    void SetTicksPerFrame(int ticks);
    void SetFrame(int index, Texture* texture);
    int GetImageWidth() const { return imageWidth; }
    int GetImageHeight() const { return imageHeight; }

private:
    static void ForgetImage(const void* object, void* context);

    int imageWidth, imageHeight;
    int swapDelay;
    Texture* pendingImage;
    Texture* image;
    int frameTick;
    int ticksPerFrame;
    int frameCount;
    Texture** frames;
    bool useSubRect;
    int subX, subY;
    bool keepSize;
    int frameWidth, frameHeight;
    bool fixedSize;
    int fixedWidth, fixedHeight;
};
