/*
 * Implements the vertical slider on top of the horizontal one: the press records the mouse's y and
 * the value, and each tick of the drag moves the value by the vertical travel since then, scaled
 * by a factor from the screen record. Drawing shifts the knob down by the value, without the
 * stencil unless it is turned on.
 */
#include "gui/GUIScrollBarV.h"

#include "core/ControlManager.h"
#include "core/Truncate.h"
#include "graphics/Projection.h"
#include "graphics/ScreenRecord.h"
#include "graphics/Texture.h"
#include "gui/GUIManager.h"

#include <GL/gl.h>

float ScrollBarDragFactor(int logicalHeight, int windowWidth)
{
    // A real quotient: integer division would leave only the 0.2.
    if (windowWidth == 0) return 0.2f;
    // Example: a logical height of 180 and a window width of 800 give 0.225 + 0.2 = 0.425.
    return static_cast<float>(logicalHeight) / static_cast<float>(windowWidth) + 0.2f;
}

float ScrollBarValueV(int y, int startY, float startValue, float height, float factor)
{
    // Example: starting at y 100 with 0.3, a tick at y 140 with factor 0.425 gives 17; over a bar
    // 170 high that is 0.1, so 0.4.
    int delta = TruncateToInt(static_cast<float>(y - startY) * factor);
    if (delta < -startY) return 0.0f;
    if (static_cast<float>(delta) > height) return 1.0f;
    if (height == 0.0f) return 0.0f;
    // The sum can pass 1 here; SetValue clamps it.
    return static_cast<float>(delta) / height + startValue;
}

GUIScrollBarV::GUIScrollBarV()
{
    useStencil = false;
    SetName("Unnamed GUI ScrollBarV");
}

bool GUIScrollBarV::OnEvent(int event, int, int y)
{
    GUIManager* gui = GetGUIManager();
    if (gui && gui->IsInputBlocked()) return false;
    if (event == GUI_EVENT_MOUSE_DOWN)
    {
        if (mouseOver)
        {
            dragging = true;
            Trigger(onPress);
            // The drag's start comes from the control manager's mouse position, not from the
            // event's y.
            dragStartValue = value;
            int mouseX = 0, mouseY = 0, mouseZ = 0;
            if (ControlManager* controls = GetControlManager()) controls->GetMousePosition(&mouseX, &mouseY, &mouseZ);
            dragStartY = mouseY;
        }
    }
    else if (event == GUI_EVENT_MOUSE_UP)
    {
        if (dragging) Trigger(onRelease);
        dragging = false;
    }
    else if (event == GUI_EVENT_TICK && dragging && y != 0)
    {
        ScreenRecord* screen = GetScreenRecord();
        SetValue(ScrollBarValueV(y, dragStartY, dragStartValue, y2 - y1,
                                 ScrollBarDragFactor(screen->logicalHeight, screen->windowWidth)));
    }
    return false;
}

void GUIScrollBarV::DrawContents()
{
    PushModelView();
    glTranslatef(x1, y1, 0.0f);
    if (useStencil)
    {
        DrawMasked();
    }
    else
    {
        if (track) track->DrawAt(0, 0);
        if (Texture* k = CurrentKnob())
        {
            // Here the knob travels the bar's truncated height less its own, while the stencil
            // path uses the track's height.
            float dy = static_cast<float>(TruncateToInt(y2 - y1) - k->GetHeight()) * value;
            glTranslatef(0.0f, dy, 0.0f);
            k->DrawAt(0, 0);
            glTranslatef(0.0f, -dy, 0.0f);
        }
    }
    DrawChildren();
    PopModelView();
}

void GUIScrollBarV::DrawMasked()
{
    Texture* k = CurrentKnob();
    if (!track || !k) return;
    glEnable(GL_STENCIL_TEST);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    // Every pixel the knob draws marks the stencil with 1, and the track then draws only where it
    // is still 0, so the knob stays in front.
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    float dy = static_cast<float>(track->GetHeight() - k->GetHeight()) * value;
    glTranslatef(0.0f, dy, 0.0f);
    k->DrawAt(0, 0);
    glTranslatef(0.0f, -dy, 0.0f);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    track->DrawAt(0, 0);
}
