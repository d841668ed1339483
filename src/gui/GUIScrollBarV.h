#pragma once

#include "gui/GUIScrollBarH.h"

// The vertical slider. A drag moves the value by the mouse's vertical travel
// since the press, scaled by the logical height over the window width plus
// 0.2; it draws without the stencil by default.
class GUIScrollBarV : public GUIScrollBarH
{
public:
    GUIScrollBarV();

    bool OnEvent(int event, int x, int y) override;
    void DrawContents() override;
    void DrawMasked() override;
};

// The vertical drag's factor from the engine record's sizes: 180 / 800 +
// 0.2 = 0.425 for the default window.
float ScrollBarDragFactor(int logicalHeight, int windowWidth);
// The vertical bar's value for a drag from startY (with startValue) to y over
// a bar of the given height; a bar of no height gives 0.
float ScrollBarValueV(int y, int startY, float startValue, float height, float factor);
