#pragma once

#include "gui/GUIBaseObject.h"

class RootExecutor;
class Texture;

// A horizontal slider: a track image and a knob image, a value from 0 to 1
// set by dragging the knob, and three optional executors triggered on
// change, on press and on release (each owned or borrowed). It never ends
// a dispatch. By default it draws through the stencil, so the knob always
// shows in front of its track. An image the library lets go of is no
// longer drawn.
class GUIScrollBarH : public GUIBaseObject
{
public:
    static const int kTypeCode = 3300;

    GUIScrollBarH();
    ~GUIScrollBarH() override;

    bool OnEvent(int event, int x, int y) override;
    void DrawContents() override;
    virtual void DrawMasked();

    float GetValue() const { return value; }
    // Clamped to 0..1; triggers the change executor.
    void SetValue(float v);
    void SetValueSilently(float v);
    bool IsDragging() const { return dragging; }
    void SetUseStencil(bool on) { useStencil = on; }

    // The bar takes the track's full size when the track exists.
    void SetImages(const char* trackPath, const char* knobPath, const char* knobPressedPath);
    void SetImagesByPrefix(const char* prefix, const char* trackSuffix, const char* knobSuffix,
                           const char* knobPressedSuffix);
    // The executor of a slot is replaced; the one it held is deleted only
    // when it was owned and is not the one handed in.
    void SetOnChange(RootExecutor* executor, bool owned);
    void SetOnPress(RootExecutor* executor, bool owned);
    void SetOnRelease(RootExecutor* executor, bool owned);

protected:
    static void ForgetImage(const void* object, void* context);
    void Trigger(RootExecutor* executor);
    Texture* CurrentKnob() const;
    void DrawUnmaskedH();
    void TakeTrack(Texture* texture);

    bool useStencil;
    Texture* track;
    Texture* knob;
    Texture* knobPressed;
    bool dragging;
    int dragStartY;
    float dragStartValue;
    float value;
    bool ownsOnChange;
    RootExecutor* onChange;
    bool ownsOnPress;
    RootExecutor* onPress;
    bool ownsOnRelease;
    RootExecutor* onRelease;
};

// The horizontal bar's value for a drag at x over the bar's left and right
// edges: 0 left of it, 1 right of it, otherwise the truncated offset over
// the width; a bar of no width gives 0.
float ScrollBarValueH(int x, float left, float right);
