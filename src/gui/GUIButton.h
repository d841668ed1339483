#pragma once

#include "core/Geometry.h"
#include "gui/GUIBaseObject.h"

class RootExecutor;
class Texture;
class VeskoAnimation;

// Frame range of one look in sheet mode: frames first..last of the sheet
// (inclusive), ticksPerFrame dispatches each (0 means 1); with hold the
// last frame stays instead of looping.
struct ButtonFrameRange
{
    int first;
    int last;
    float ticksPerFrame;
    bool hold;
};

// A GUI object with four looks (0 idle, 1 hover, 2 pressed, 3 disabled),
// from separate textures or from frame ranges of one animation sheet, that
// runs its executors when clicked: pressed and released with the mouse over
// it, with no one else taking the release in between. A picture or sheet
// the library lets go of leaves its look empty.
class GUIButton : public GUIBaseObject
{
public:
    static const int kTypeCode = 3010;
    enum Look
    {
        LOOK_IDLE = 0,
        LOOK_HOVER = 1,
        LOOK_PRESSED = 2,
        LOOK_DISABLED = 3,
    };

    GUIButton();
    ~GUIButton() override;

    // The rectangle widened or narrowed by the hit offsets.
    bool ContainsPoint(int x, int y) override;
    void SetRect(float left, float top, float right, float bottom) override;
    bool OnEvent(int event, int x, int y) override;
    void DrawContents() override;

    void SetImages(Texture* idle, Texture* hover, Texture* pressed, Texture* disabled);
    void SetImagePaths(const char* idle, const char* hover, const char* pressed, const char* disabled);
    // prefix + "Idle", "Hover", "Press" and, with withDisabled, "Disabled".
    void SetImagePrefix(const char* prefix, bool withDisabled);
    void SetSheet(const char* path);
    void SetStateFrames(int look, int first, int last, float ticksPerFrame, bool hold);
    void SetToggle(bool mode, bool state);
    void SetDisabled(bool on) { disabled = on; }
    void SetHitOffsets(float left, float top, float right, float bottom);
    // 3 or more points make a polygon hit area (the points follow through
    // SetPolygonPoint, in the button's own coordinates); fewer drop it.
    void SetPolygonPointCount(int n);
    void SetPolygonPoint(int index, float x, float y);

    // Borrowed executors are never deleted by the button; owned ones go with
    // it or when the list is cleared.
    void AddExecutor(RootExecutor* executor, bool borrowed);
    RootExecutor* GetExecutor(int index) const;
    int GetExecutorCount() const;
    void ClearExecutors();
    // Exec on each, first attached first.
    void RunExecutors();

    // The look chosen for drawing now (see DrawContents); -1 for none.
    int GetCurrentLook() const;
    Texture* GetStateImage(int look) const;
    int GetFrameTicks() const { return frameTicks; }
    bool IsPressedInside() const { return pressedInside; }
    bool IsHover() const { return hover; }
    bool GetToggleState() const { return toggleState; }
    bool IsDisabled() const { return disabled; }

private:
    static void ForgetImage(const void* object, void* context);

    bool pressedInside;
    bool hover;
    bool releasedInside;
    bool disabled;
    Texture* hoverImage;
    Texture* idleImage;
    Texture* pressedImage;
    Texture* disabledImage;
    bool useSheet;
    int frameTicks;
    VeskoAnimation* sheet;
    ButtonFrameRange frameRanges[4];
    bool toggleMode;
    bool toggleState;
    float hitLeft, hitTop, hitRight, hitBottom;
    NamedList* executors;
    bool hasPolygon;
    ConvexPolygon* polygon;
};

// The frame of a sheet range that a look shows after ticks dispatches:
// stepping by ticksPerFrame from first, holding on or looping back from last.
// A range whose last frame is below its first shows only one frame.
int ButtonSheetFrame(const ButtonFrameRange& range, int ticks);
