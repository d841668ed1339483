#pragma once

#include "gui/GUIBaseObject.h"

class GUISmartImage;

typedef void (*GUIRenderCallback)(GUISmartImage* object);

// A GUI object whose drawing is a function its owner supplies: no
// translation, no children, nothing else.
class GUISmartImage : public GUIBaseObject
{
public:
    static const int kTypeCode = 3101;

    GUISmartImage();

    bool OnEvent(int event, int x, int y) override;
    void DrawContents() override;

    void SetRenderCallback(GUIRenderCallback callback) { renderCallback = callback; }

private:
    GUIRenderCallback renderCallback;
};
