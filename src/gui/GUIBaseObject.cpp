/*
 * Implements the base GUI object: a rectangle with a cached centre, visibility and alpha flags, an
 * owned keyed child list, navigation cells, and the routing of events and drawing down the tree.
 * Events go to the children topmost first, with the position shifted into this object's
 * coordinates, and then to OnEvent. While that happens, the manager's inside-top-modal flag is
 * raised for the top modal and everything below it. Drawing translates to the object's corner and
 * draws the children tail to head. Children live in the list as RootObject pointers that the list
 * deletes, so detaching must switch the list's ownership off first.
 */
#include "gui/GUIBaseObject.h"

#include "core/DebugPrint.h"
#include "core/Geometry.h"
#include "core/NamedList.h"
#include "core/Truncate.h"
#include "graphics/Color.h"
#include "graphics/Projection.h"
#include "gui/GUIManager.h"

#include <GL/gl.h>
#include <cstdlib>
#include <cstring>

void* GUIListData(GUIBaseObject* object)
{
    // The cast adjusts the pointer to the RootObject base. Entries must come back through
    // GUIObjectFromListData, not through a plain void cast.
    return static_cast<RootObject*>(object);
}

GUIBaseObject* GUIObjectFromListData(void* data)
{
    return data ? static_cast<GUIBaseObject*>(static_cast<RootObject*>(data)) : nullptr;
}

GUIBaseObject* FindGUIObjectInList(NamedList* list, const char* key)
{
    if (!list || !key) return nullptr;
    for (void* data = list->Begin(); data; data = list->Next())
    {
        GUIBaseObject* object = GUIObjectFromListData(data);
        // An object whose own key matches wins before its children are searched, which gives
        // pre-order. The child search iterates a different list, so this list's iterator is left
        // undisturbed.
        GUIBaseObject* found = strcmp(list->GetIteratorName(), key) == 0 ? object : object->FindSubObject(key);
        if (found)
        {
            // The early return ends the iteration explicitly; a loop that runs to its end needs no
            // such call.
            list->EndIteration();
            return found;
        }
    }
    return nullptr;
}

void SetColorComponents(Color* colour, float r, float g, float b, float a)
{
    if (colour) colour->SetRGBAf(r, g, b, a);
}

// children is created owning its entries, so deleting this object deletes every child.
GUIBaseObject::GUIBaseObject()
    : x1(0.0f), y1(0.0f), x2(0.0f), y2(0.0f), centreX(0.0f), centreY(0.0f), visible(true),
      suppressOwnGraphic(false), drawnEarly(false), alpha(1.0f), inheritAlpha(true), children(new NamedList(true)),
      modalBlocksInput(false), modalNoClose(false), cellCount(0), cells(nullptr), currentCell(nullptr),
      parent(nullptr), mouseOver(false)
{
    typeCode = kTypeCode;
    SetName("Unnamed GUI Object");
}

GUIBaseObject::~GUIBaseObject()
{
    // The manager's modal stack and animations only borrow objects; they
    // drop this one before it goes.
    if (GUIManager* gui = GetGUIManager()) gui->ForgetObject(this);
    delete children;
    free(cells);
}

bool GUIBaseObject::ContainsPoint(int x, int y)
{
    return IsPointInRectF(x, y, x1, y1, x2, y2);
}

float GUIBaseObject::QueryFloat()
{
    return 0.0f;
}

void GUIBaseObject::SetRect(float left, float top, float right, float bottom)
{
    x1 = left;
    y1 = top;
    x2 = right;
    y2 = bottom;
    // The centre is recomputed on every rectangle change. MoveTo, SetSize and SetRectXYWH all go
    // through this virtual, so overrides see every change.
    centreX = (x1 + x2) / 2.0f;
    centreY = (y1 + y2) / 2.0f;
}

void GUIBaseObject::ReservedHook1(void*)
{
}

void GUIBaseObject::Show()
{
    visible = true;
}

void GUIBaseObject::Hide()
{
    visible = false;
}

void GUIBaseObject::OnModalPush()
{
}

void GUIBaseObject::OnModalPop()
{
}

bool GUIBaseObject::HandleEvent(int event, int x, int y)
{
    return RouteEvent(event, x, y, true, false);
}

bool GUIBaseObject::RouteEvent(int event, int x, int y, bool askChildren, bool restoreAfterChild)
{
    DebugPushPrint(false, "%s updates\n", GetName());
    // The hover flag is refreshed before the visibility check, so a hidden object still tracks the
    // mouse but handles nothing.
    mouseOver = ContainsPoint(x, y);
    if (!visible)
    {
        DebugPopPrint("Was invisible\n");
        return false;
    }

    GUIManager* gui = GetGUIManager();
    // The old flag value is saved so that it can be put back on the way out. The flag is only
    // raised here, for the top modal, so it stays raised for every object below it.
    bool wasInside = gui && gui->IsInsideTopModal();
    if (gui && gui->GetTopModal() == this) gui->SetInsideTopModal(true);

    // Children get the position relative to this object's top-left corner, truncated. For example,
    // x 130 with x1 100.7 gives 30.
    int childX = x - TruncateToInt(x1);
    int childY = y - TruncateToInt(y1);
    // With askChildren off, the loop starts at NULL and never runs.
    for (void* data = askChildren ? children->Begin() : nullptr; data; data = children->Next())
    {
        GUIBaseObject* child = GUIObjectFromListData(data);
        DebugPrint("Check object %s\n", child->GetName());
        if (child->HandleEvent(event, childX, childY))
        {
            children->EndIteration();
            // Unless asked, the flag keeps the value it has now until the
            // next dispatch.
            if (restoreAfterChild && gui) gui->SetInsideTopModal(wasInside);
            DebugPopPrint("Sub object handled the event\n");
            return true;
        }
    }

    // The object's own handler sees the position in its parent's coordinates, not childX and
    // childY.
    bool handled = OnEvent(event, x, y);
    if (gui) gui->SetInsideTopModal(wasInside);
    DebugPopPrint("Event handling status: %i\n", handled ? 1 : 0);
    return handled;
}

bool GUIBaseObject::OnEvent(int, int, int)
{
    return false;
}

void GUIBaseObject::ReservedHook2(void*)
{
}

void GUIBaseObject::DrawContents()
{
    PushModelView();
    glTranslatef(x1, y1, 0.0f);
    DrawChildren();
    PopModelView();
}

void GUIBaseObject::GetRect(float* left, float* top, float* right, float* bottom, float* cx, float* cy) const
{
    if (left) *left = x1;
    if (top) *top = y1;
    if (right) *right = x2;
    if (bottom) *bottom = y2;
    if (cx) *cx = centreX;
    if (cy) *cy = centreY;
}

void GUIBaseObject::MoveTo(float x, float y)
{
    // Width and height are kept. For example, a 0,0,50,20 rectangle moved to 10,5 becomes
    // 10,5,60,25.
    float w = GetWidth(), h = GetHeight();
    SetRect(x, y, x + w, y + h);
}

void GUIBaseObject::SetSize(float w, float h)
{
    SetRect(x1, y1, x1 + w, y1 + h);
}

void GUIBaseObject::SetRectXYWH(float x, float y, float w, float h)
{
    SetRect(x, y, x + w, y + h);
}

void GUIBaseObject::SetVisible(bool on)
{
    if (on) Show();
    else Hide();
}

void GUIBaseObject::ToggleVisible()
{
    if (visible) Hide();
    else Show();
}

bool GUIBaseObject::IsVisible() const
{
    if (!visible) return false;
    // The object is visible only when its own flag and every ancestor's flag are set, found by
    // walking up the chain.
    return parent ? parent->IsVisible() : true;
}

float GUIBaseObject::GetEffectiveAlpha() const
{
    // Alpha is multiplied up the chain while inheritAlpha holds. An object with it off stops the
    // chain at itself and ignores its ancestors.
    if (inheritAlpha && parent) return alpha * parent->GetEffectiveAlpha();
    return alpha;
}

void GUIBaseObject::AddSubObject(const char* key, GUIBaseObject* child)
{
    if (!key || !child) return;
    // PushBack adds at the tail, so a new child is drawn first and asked last. DeleteRootObject
    // makes the list the child's owner. Duplicate keys are accepted, and key lookups then find the
    // first.
    children->PushBack(key, GUIListData(child), DeleteRootObject);
    child->SetName(key);
    child->SetParent(this);
}

void GUIBaseObject::RemoveSubObject(const char* key)
{
    int index = children->IndexOfName(key);
    // A missing key gives -1 and nothing happens; the owning list deletes the removed child.
    if (index >= 0) children->RemoveAt(index);
}

void GUIBaseObject::RemoveSubObjectPtr(GUIBaseObject* child)
{
    int index = child ? children->IndexOfData(GUIListData(child)) : -1;
    if (index >= 0) children->RemoveAt(index);
}

namespace
{
GUIBaseObject* DetachAt(NamedList* list, int index)
{
    if (index < 0) return nullptr;
    // Ownership is off only for this removal, so the child comes back alive instead of deleted. It
    // is then switched back on so the remaining children stay owned.
    list->SetOwnsData(false);
    void* data = list->RemoveAt(index);
    list->SetOwnsData(true);
    return GUIObjectFromListData(data);
}
}

GUIBaseObject* GUIBaseObject::DetachSubObject(const char* key)
{
    GUIBaseObject* child = DetachAt(children, children->IndexOfName(key));
    // Without a parent, the detached child's alpha, visibility and screen position stop following
    // this object.
    if (child) child->SetParent(nullptr);
    return child;
}

GUIBaseObject* GUIBaseObject::DetachSubObjectPtr(GUIBaseObject* child)
{
    GUIBaseObject* detached = child ? DetachAt(children, children->IndexOfData(GUIListData(child))) : nullptr;
    if (detached) detached->SetParent(nullptr);
    return detached;
}

void GUIBaseObject::ClearSubObjects()
{
    children->Clear();
}

GUIBaseObject* GUIBaseObject::FindSubObject(const char* key) const
{
    return FindGUIObjectInList(children, key);
}

void GUIBaseObject::SendToBack()
{
    if (GUIManager* gui = GetGUIManager()) gui->SendToBack(this);
}

void GUIBaseObject::BringToFront()
{
    if (GUIManager* gui = GetGUIManager()) gui->BringToFront(this);
}

void GUIBaseObject::Draw()
{
    // The skip flag is used up here: the one Draw after DrawNow or MarkDrawn does nothing, even
    // while the object stays visible.
    if (drawnEarly)
    {
        drawnEarly = false;
        return;
    }
    if (!visible) return;
    // Each object draws with its own alpha; a hidden parent never reaches
    // its children, since its DrawContents does not run.
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    DrawContents();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void GUIBaseObject::DrawNow()
{
    Draw();
    // The flag is set after drawing, so the next regular Draw is skipped and the object is not
    // drawn twice.
    drawnEarly = true;
}

void GUIBaseObject::DrawChildren()
{
    // The loop counts from count-1 down to 0, so the head at index 0 is drawn last and appears on
    // top.
    for (int i = children->GetCount() - 1; i >= 0; i--)
    {
        if (GUIBaseObject* child = GUIObjectFromListData(children->GetAt(i))) child->Draw();
    }
}

void GUIBaseObject::AppendPath(char* buffer, size_t size) const
{
    if (!buffer || size == 0) return;
    // Ancestors write first, so the outermost name comes first.
    if (parent) parent->AppendPath(buffer, size);
    // strnlen stops at size, so a buffer with no terminator inside its size is left alone.
    size_t used = strnlen(buffer, size);
    if (used >= size) return;
    const char* parts[2] = {GetName() ? GetName() : "", "/"};
    for (const char* part : parts)
    {
        // One byte is kept for the terminator. Example: with size 8, parent Menu writes Menu/ (5
        // bytes). The child Button then fits only Bu, giving Menu/Bu, and its slash is dropped.
        size_t room = size - 1 - used;
        size_t n = strlen(part);
        if (n > room) n = room;
        memcpy(buffer + used, part, n);
        used += n;
        buffer[used] = '\0';
    }
}

void GUIBaseObject::LocalToScreen(int* x, int* y) const
{
    for (const GUIBaseObject* o = this; o; o = o->parent)
    {
        // Each level's offset is added and truncated separately, so fractions are lost at every
        // level, not once.
        if (x) *x = TruncateToInt(static_cast<float>(*x) + o->x1);
        if (y) *y = TruncateToInt(static_cast<float>(*y) + o->y1);
    }
}

void GUIBaseObject::SetCellCount(int n)
{
    free(cells);
    cells = nullptr;
    cellCount = 0;
    // currentCell pointed into the freed array, so it is cleared.
    currentCell = nullptr;
    if (n <= 0) return;
    // Cells start zeroed, so every link is NULL until set. If the allocation fails, the count
    // stays 0.
    cells = static_cast<NavCell*>(calloc(static_cast<size_t>(n), sizeof(NavCell)));
    if (cells) cellCount = n;
}

NavCell* GUIBaseObject::GetCell(int index) const
{
    return index >= 0 && index < cellCount ? &cells[index] : nullptr;
}

void GUIBaseObject::SetCellLinks(int index, NavCell* a, NavCell* b, NavCell* c, NavCell* d)
{
    NavCell* cell = GetCell(index);
    if (!cell) return;
    cell->links[0] = a;
    cell->links[1] = b;
    cell->links[2] = c;
    cell->links[3] = d;
}

void GUIBaseObject::LinkCells(int index, int a, int b, int c, int d)
{
    // Out-of-range indices become NULL links through GetCell.
    SetCellLinks(index, GetCell(a), GetCell(b), GetCell(c), GetCell(d));
}

int GUIBaseObject::GetCurrentCellIndex() const
{
    // This is a linear search by address. It returns 0 both for cell 0 and when no current cell is
    // in the array.
    for (int i = 0; i < cellCount; i++)
        if (&cells[i] == currentCell) return i;
    return 0;
}
