/*
 * Implements the horizontal slider: a press over the bar starts a drag, each tick of the drag
 * turns the event's x into a value between the bar's edges, and the release ends it, each step
 * triggering its executor. Drawing places the knob along the track by the value, either plainly or
 * through the stencil. The forget listener registered at construction clears any image pointer the
 * library lets go of, so drawing skips a bar whose track or current knob is gone.
 */
#include "gui/GUIScrollBarH.h"

#include "core/Truncate.h"
#include "graphics/Projection.h"
#include "graphics/Texture.h"
#include "gui/GUILibraryLookup.h"
#include "gui/GUIManager.h"
#include "scripting/DataLibrary.h"
#include "world/RootExecutor.h"

#include <GL/gl.h>

namespace
{
// An executor given as unowned is never deleted by the bar, neither here nor in the destructor.
void ReplaceExecutor(RootExecutor** slot, bool* owns, RootExecutor* executor, bool owned)
{
    // Never the one handed in: setting a slot to what it holds keeps it.
    if (*slot && *owns && *slot != executor) delete *slot;
    *slot = executor;
    *owns = owned;
}

float Clamp01(float v)
{
    // Written as a negated test so that NaN, which fails every comparison, also comes out as 0.
    if (!(v >= 0.0f)) return 0.0f;
    return v > 1.0f ? 1.0f : v;
}
}

// Example: left 100, right 300, x 150 gives the truncated offset 50 over the width 200, so 0.25.
float ScrollBarValueH(int x, float left, float right)
{
    if (static_cast<float>(x) < left) return 0.0f;
    if (static_cast<float>(x) > right) return 1.0f;
    float width = right - left;
    // Reached only when x lies within the edges, so a zero width here means left equals right.
    if (width == 0.0f) return 0.0f;
    return static_cast<float>(TruncateToInt(static_cast<float>(x) - left)) / width;
}

GUIScrollBarH::GUIScrollBarH()
    : useStencil(true), track(nullptr), knob(nullptr), knobPressed(nullptr), dragging(false), dragStartY(0),
      dragStartValue(0.0f), value(0.0f), ownsOnChange(false), onChange(nullptr), ownsOnPress(false),
      onPress(nullptr), ownsOnRelease(false), onRelease(nullptr)
{
    typeCode = kTypeCode;
    SetName("Unnamed GUI ScrollBarH");
    // The listener is removed in the destructor, so it never calls back into a freed bar.
    AddForgetListener(ForgetImage, this);
}

GUIScrollBarH::~GUIScrollBarH()
{
    RemoveForgetListener(ForgetImage, this);
    if (ownsOnChange) delete onChange;
    if (ownsOnPress) delete onPress;
    if (ownsOnRelease) delete onRelease;
}

void GUIScrollBarH::ForgetImage(const void* object, void* context)
{
    // One forgotten object may match several slots, so each image is checked on its own.
    GUIScrollBarH* bar = static_cast<GUIScrollBarH*>(context);
    if (bar->track == object) bar->track = nullptr;
    if (bar->knob == object) bar->knob = nullptr;
    if (bar->knobPressed == object) bar->knobPressed = nullptr;
}

void GUIScrollBarH::Trigger(RootExecutor* executor)
{
    if (executor) executor->Trigger(this);
}

// The value is clamped before the executor runs, so the executor always reads a value within 0..1.
void GUIScrollBarH::SetValue(float v)
{
    value = Clamp01(v);
    Trigger(onChange);
}

void GUIScrollBarH::SetValueSilently(float v)
{
    value = Clamp01(v);
}

void GUIScrollBarH::TakeTrack(Texture* texture)
{
    track = texture;
    if (track) SetSize(static_cast<float>(track->GetFullWidth()), static_cast<float>(track->GetFullHeight()));
}

void GUIScrollBarH::SetImages(const char* trackPath, const char* knobPath, const char* knobPressedPath)
{
    // The track is set last because it alone resizes the bar to the track's full size.
    knob = FindLibraryTexture(knobPath);
    knobPressed = FindLibraryTexture(knobPressedPath);
    TakeTrack(FindLibraryTexture(trackPath));
}

void GUIScrollBarH::SetImagesByPrefix(const char* prefix, const char* trackSuffix, const char* knobSuffix,
                                      const char* knobPressedSuffix)
{
    if (!prefix) return;
    // A joined path too long for the buffer finds nothing.
    char path[256];
    // A null suffix leaves that image as it was, while a path that finds nothing clears it.
    if (knobSuffix) knob = JoinPath(path, sizeof path, prefix, knobSuffix) ? FindLibraryTexture(path) : nullptr;
    if (knobPressedSuffix)
        knobPressed = JoinPath(path, sizeof path, prefix, knobPressedSuffix) ? FindLibraryTexture(path) : nullptr;
    if (trackSuffix) TakeTrack(JoinPath(path, sizeof path, prefix, trackSuffix) ? FindLibraryTexture(path) : nullptr);
}

void GUIScrollBarH::SetOnChange(RootExecutor* executor, bool owned)
{
    ReplaceExecutor(&onChange, &ownsOnChange, executor, owned);
}

void GUIScrollBarH::SetOnPress(RootExecutor* executor, bool owned)
{
    ReplaceExecutor(&onPress, &ownsOnPress, executor, owned);
}

void GUIScrollBarH::SetOnRelease(RootExecutor* executor, bool owned)
{
    ReplaceExecutor(&onRelease, &ownsOnRelease, executor, owned);
}

bool GUIScrollBarH::OnEvent(int event, int x, int)
{
    GUIManager* gui = GetGUIManager();
    // While the manager blocks input, a press, a release or a tick changes nothing.
    if (gui && gui->IsInputBlocked()) return false;
    if (event == GUI_EVENT_MOUSE_DOWN)
    {
        // A press starts a drag only over the bar; a release anywhere ends it, but triggers the
        // release executor only if a drag was running.
        if (mouseOver)
        {
            dragging = true;
            Trigger(onPress);
        }
    }
    else if (event == GUI_EVENT_MOUSE_UP)
    {
        if (dragging) Trigger(onRelease);
        dragging = false;
    }
    else if (event == GUI_EVENT_TICK && dragging)
    {
        // Every tick of a drag reports a change, moved or not.
        SetValue(ScrollBarValueH(x, x1, x2));
    }
    // Every event goes on to the other objects.
    return false;
}

Texture* GUIScrollBarH::CurrentKnob() const
{
    return dragging ? knobPressed : knob;
}

void GUIScrollBarH::DrawUnmaskedH()
{
    Texture* k = CurrentKnob();
    if (!track || !k) return;
    track->DrawAt(0, 0);
    // The knob travels the track's width less its own. Example: a track 200 wide, a knob 20 wide
    // and a value of 0.5 put the knob 90 pixels in.
    float dx = static_cast<float>(track->GetWidth() - k->GetWidth()) * value;
    glTranslatef(dx, 0.0f, 0.0f);
    k->DrawAt(0, 0);
    // The shift is undone so later drawing starts from the bar's corner again.
    glTranslatef(-dx, 0.0f, 0.0f);
}

void GUIScrollBarH::DrawContents()
{
    PushModelView();
    // Both drawing paths draw at 0,0, so the bar's corner is moved to the origin first.
    glTranslatef(x1, y1, 0.0f);
    if (useStencil) DrawMasked();
    else DrawUnmaskedH();
    DrawChildren();
    PopModelView();
}

void GUIScrollBarH::DrawMasked()
{
    Texture* k = CurrentKnob();
    if (!track || !k) return;
    glEnable(GL_STENCIL_TEST);
    glClearStencil(0);
    // The stencil is cleared on each draw, so marks from an earlier frame never hide the track.
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_ALPHA_TEST);
    // Only pixels with some alpha pass, so the knob's transparent parts leave no mark.
    glAlphaFunc(GL_GREATER, 0.0f);
    // The knob marks every pixel it draws...
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    float dx = static_cast<float>(track->GetWidth() - k->GetWidth()) * value;
    glTranslatef(dx, 0.0f, 0.0f);
    k->DrawAt(0, 0);
    glTranslatef(-dx, 0.0f, 0.0f);
    // ...and the track shows only where it did not.
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    track->DrawAt(0, 0);
}
