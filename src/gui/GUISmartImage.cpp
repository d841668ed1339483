/*
 * A GUI object that ignores every event and draws only through its callback, when one is set.
 */
#include "gui/GUISmartImage.h"

GUISmartImage::GUISmartImage() : renderCallback(nullptr)
{
    typeCode = kTypeCode;
    SetName("Unnamed GUI SmartImage");
}

bool GUISmartImage::OnEvent(int, int, int)
{
    return false;
}

void GUISmartImage::DrawContents()
{
    if (renderCallback) renderCallback(this);
}
