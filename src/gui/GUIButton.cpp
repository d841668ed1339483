/*
 * Implements the clickable button on top of the base routing. RouteEvent sets mouseOver from the
 * widened hit rectangle; OnEvent may replace that with a polygon test, then turns ticks and mouse
 * events into hover, pressed and toggle state. A click is a press and a release both made with the
 * mouse over the button; it flips the toggle state and runs the executors in order. Drawing picks
 * a look from that state and takes its texture either from four separate pictures or from a sheet
 * frame chosen by frameTicks. frameTicks restarts at 0 whenever a state flag changes. A forget
 * listener clears any picture pointer that the library drops.
 */
#include "gui/GUIButton.h"

#include "core/NamedList.h"
#include "core/Truncate.h"
#include "graphics/Projection.h"
#include "graphics/Texture.h"
#include "graphics/VeskoAnimation.h"
#include "gui/GUILibraryLookup.h"
#include "gui/GUIManager.h"
#include "scripting/DataLibrary.h"
#include "world/RootExecutor.h"

#include <GL/gl.h>
#include <cstdlib>
#include <initializer_list>

GUIButton::GUIButton()
    : pressedInside(false), hover(false), releasedInside(false), disabled(false), hoverImage(nullptr),
      idleImage(nullptr), pressedImage(nullptr), disabledImage(nullptr), useSheet(false), frameTicks(0),
      sheet(nullptr), frameRanges{}, toggleMode(false), toggleState(false), hitLeft(0.0f), hitTop(0.0f),
      hitRight(0.0f), hitBottom(0.0f), executors(new NamedList(true)), hasPolygon(false), polygon(nullptr)
{
    typeCode = kTypeCode;
    SetName("Unnamed Button");
    // The listener is registered with this button as context and removed in the destructor, so the
    // callback does not outlive the button.
    AddForgetListener(ForgetImage, this);
}

GUIButton::~GUIButton()
{
    RemoveForgetListener(ForgetImage, this);
    delete executors;
    free(polygon);
}

void GUIButton::ForgetImage(const void* object, void* context)
{
    GUIButton* button = static_cast<GUIButton*>(context);
    // Each of the four picture slots and the sheet is compared with the forgotten object. A match
    // is cleared, so that look draws nothing instead of using a stale pointer.
    for (Texture** image : {&button->idleImage, &button->hoverImage, &button->pressedImage, &button->disabledImage})
        if (*image == object) *image = nullptr;
    if (button->sheet == object) button->sheet = nullptr;
}

bool GUIButton::ContainsPoint(int x, int y)
{
    // Each offset is added to its edge, so negative left and top with positive right and bottom
    // widen the area. For example, hitLeft -4 and hitRight 4 make a 100-wide button hit over 108.
    return IsPointInRectF(x, y, x1 + hitLeft, y1 + hitTop, x2 + hitRight, y2 + hitBottom);
}

void GUIButton::SetRect(float left, float top, float right, float bottom)
{
    GUIBaseObject::SetRect(left, top, right, bottom);
}

bool GUIButton::OnEvent(int event, int x, int y)
{
    // A disabled button handles nothing, and its frame counter stays still.
    if (disabled) return false;
    // Every event that reaches the button counts, blocked ones too.
    frameTicks++;
    GUIManager* gui = GetGUIManager();
    // Blocked input returns before any state changes, so hover and press stay as they were.
    if (gui && gui->IsInputBlocked()) return false;
    // The polygon is tested in the button's own coordinates (the position minus the top-left
    // corner), and its result replaces the rectangle test for this event.
    if (hasPolygon)
        mouseOver = IsPointInConvexPolygon(static_cast<float>(TruncateToInt(static_cast<float>(x) - x1)),
                                           static_cast<float>(TruncateToInt(static_cast<float>(y) - y1)), polygon);

    switch (event)
    {
    case GUI_EVENT_TICK:
        // frameTicks restarts whenever a state flag changes, so a sheet look starts from its first
        // frame.
        if (hover != mouseOver) frameTicks = 0;
        hover = mouseOver;
        return false;
    case GUI_EVENT_MOUSE_DOWN:
        if (pressedInside != mouseOver) frameTicks = 0;
        pressedInside = mouseOver;
        // A press counts as handled only when inside, so a press elsewhere falls through to other
        // objects.
        return pressedInside;
    case GUI_EVENT_MOUSE_UP:
    {
        if (releasedInside != mouseOver) frameTicks = 0;
        releasedInside = mouseOver;
        bool click = pressedInside && releasedInside;
        // Both flags reset on every release, so the next click needs a new press.
        pressedInside = releasedInside = false;
        if (!click) return false;
        toggleState = !toggleState;
        RunExecutors();
        return true;
    }
    default:
        return false;
    }
}

int GUIButton::GetCurrentLook() const
{
    // -1 means no picture of its own is drawn; the children are still drawn.
    if (suppressOwnGraphic) return -1;
    if (disabled) return LOOK_DISABLED;
    // In toggle mode the toggle state alone picks pressed or idle; hover and the current press
    // have no effect.
    if (toggleMode) return toggleState ? LOOK_PRESSED : LOOK_IDLE;
    if (pressedInside) return LOOK_PRESSED;
    return hover ? LOOK_HOVER : LOOK_IDLE;
}

void GUIButton::DrawContents()
{
    int look = GetCurrentLook();
    Texture* image = look >= 0 ? GetStateImage(look) : nullptr;
    PushModelView();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    // The picture and the children are both placed at the corner. The picture is drawn first, so
    // the children appear over it.
    glTranslatef(x1, y1, 0.0f);
    if (image)
    {
        image->Bind();
        image->PushOffset();
        image->DrawQuad();
        image->PopOffset();
    }
    DrawChildren();
    PopModelView();
}

int ButtonSheetFrame(const ButtonFrameRange& range, int ticks)
{
    // A rate of zero is read as one tick per frame, which avoids dividing by zero.
    float perFrame = range.ticksPerFrame == 0.0f ? 1.0f : range.ticksPerFrame;
    // Example: first 2, last 4, 2 ticks per frame and 7 ticks give step 3, so frame 5 is past 4.
    // Looping gives 2 + 3 % 3 = 2; with hold the frame stays at 4.
    long long step = TruncateToInt(static_cast<float>(ticks) / perFrame);
    long long frame = range.first + step;
    if (frame <= range.last) return static_cast<int>(frame);
    if (range.hold) return range.last;
    // A range that ends before it starts would divide by zero or less.
    if (range.last < range.first) return range.first;
    // The width is computed in long long so the subtraction cannot overflow int.
    long long width = static_cast<long long>(range.last) - range.first + 1;
    return static_cast<int>(range.first + step % width);
}

Texture* GUIButton::GetStateImage(int look) const
{
    if (look < 0 || look > 3) return nullptr;
    if (!useSheet)
    {
        Texture* images[4] = {idleImage, hoverImage, pressedImage, disabledImage};
        // The array is indexed by look (0 idle, 1 hover, 2 pressed, 3 disabled), even though the
        // members are declared in a different order.
        return images[look];
    }
    if (!sheet) return nullptr;
    // One frameTicks serves every look, which is why it restarts at each state change.
    return sheet->GetFrame(ButtonSheetFrame(frameRanges[look], frameTicks));
}

void GUIButton::SetImages(Texture* idle, Texture* hoverLook, Texture* pressed, Texture* disabledLook)
{
    idleImage = idle;
    hoverImage = hoverLook;
    pressedImage = pressed;
    disabledImage = disabledLook;
}

void GUIButton::SetImagePaths(const char* idle, const char* hoverLook, const char* pressed, const char* disabledLook)
{
    SetImages(FindLibraryTexture(idle), FindLibraryTexture(hoverLook), FindLibraryTexture(pressed),
              FindLibraryTexture(disabledLook));
}

void GUIButton::SetImagePrefix(const char* prefix, bool withDisabled)
{
    if (!prefix) return;
    // A prefix too long for the paths finds nothing.
    char idle[256], hoverLook[256], pressed[256], disabledLook[256];
    // JoinPath reports whether the joined path fitted; a path that did not fit is passed on as
    // NULL.
    bool haveIdle = JoinPath(idle, sizeof idle, prefix, "Idle");
    bool haveHover = JoinPath(hoverLook, sizeof hoverLook, prefix, "Hover");
    bool havePressed = JoinPath(pressed, sizeof pressed, prefix, "Press");
    bool haveDisabled = withDisabled && JoinPath(disabledLook, sizeof disabledLook, prefix, "Disabled");
    SetImagePaths(haveIdle ? idle : nullptr, haveHover ? hoverLook : nullptr, havePressed ? pressed : nullptr,
                  haveDisabled ? disabledLook : nullptr);
}

void GUIButton::SetSheet(const char* path)
{
    // Sheet mode stays on even if the lookup finds nothing; then no look has a picture.
    useSheet = true;
    sheet = FindLibraryAnimation(path);
}

void GUIButton::SetStateFrames(int look, int first, int last, float ticksPerFrame, bool hold)
{
    if (look < 0 || look > 3) return;
    // Bad look numbers are ignored. A range that was never set is all zeros, so that look always
    // shows frame 0.
    frameRanges[look] = ButtonFrameRange{first, last, ticksPerFrame, hold};
}

void GUIButton::SetToggle(bool mode, bool state)
{
    toggleMode = mode;
    toggleState = state;
}

void GUIButton::SetHitOffsets(float left, float top, float right, float bottom)
{
    hitLeft = left;
    hitTop = top;
    hitRight = right;
    hitBottom = bottom;
}

void GUIButton::SetPolygonPointCount(int n)
{
    free(polygon);
    polygon = nullptr;
    hasPolygon = false;
    if (n < 3) return;
    // Element 0 holds the point count, followed by one x,y pair per point; all are zero until set.
    polygon = static_cast<ConvexPolygon*>(calloc(1 + 2 * static_cast<size_t>(n), sizeof(ConvexPolygon)));
    if (!polygon) return;
    polygon[0] = static_cast<float>(n);
    hasPolygon = true;
}

void GUIButton::SetPolygonPoint(int index, float x, float y)
{
    // Calls with no polygon, or with an index beyond the count given to SetPolygonPointCount, are
    // ignored.
    if (!polygon || index < 0 || index >= TruncateToInt(polygon[0])) return;
    polygon[1 + 2 * index] = x;
    polygon[2 + 2 * index] = y;
}

void GUIButton::AddExecutor(RootExecutor* executor, bool borrowed)
{
    if (!executor) return;
    // Every executor shares the key X; the deleter chosen here decides whether clearing the list
    // deletes it.
    executors->PushBack("X", executor, borrowed ? NullDeleter : DeleteExecutorNode);
}

RootExecutor* GUIButton::GetExecutor(int index) const
{
    return static_cast<RootExecutor*>(executors->GetAt(index));
}

int GUIButton::GetExecutorCount() const
{
    return executors->GetCount();
}

void GUIButton::ClearExecutors()
{
    executors->Clear();
}

void GUIButton::RunExecutors()
{
    for (void* data = executors->Begin(); data; data = executors->Next()) static_cast<RootExecutor*>(data)->Exec();
}
