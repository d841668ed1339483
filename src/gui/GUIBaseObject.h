#pragma once

#include "scripting/DataList.h"
#include "world/RootEntity.h"

#include <cstddef>

class NamedList;
struct Color;

// One place of an object offered for keyboard or joystick navigation: four
// links to other cells of the same array, in the order SetCellLinks takes.
struct NavCell
{
    NavCell* links[4];
};

// GUI event codes; every event carries the mouse position in the
// coordinates of the receiver's parent.
enum GUIEvent
{
    GUI_EVENT_TICK = -1,
    GUI_EVENT_MOUSE_DOWN = 0,
    GUI_EVENT_MOUSE_UP = 1,
};

// Base of every on-screen interface object: a rectangle relative to its
// parent, visibility, an alpha, an owned keyed list of children (the head is
// the topmost child: asked first, drawn last) and the routing of GUI events
// and drawing through the tree. The GUIManager alone updates and draws GUI
// objects; they are never in the EntityManager's list.
class GUIBaseObject : public RootEntity, public DataList
{
public:
    static const int kTypeCode = 3000;

    GUIBaseObject();
    ~GUIBaseObject() override;

    // Point inside the rectangle, its edges truncated, edges included.
    virtual bool ContainsPoint(int x, int y);
    virtual float QueryFloat();
    virtual void SetRect(float left, float top, float right, float bottom);
    virtual void ReservedHook1(void* argument);
    virtual void Show();
    virtual void Hide();
    // Called by GUIManager::PushModal before the push and PopModal after the pop.
    virtual void OnModalPush();
    virtual void OnModalPop();
    // Routes an event: children first (topmost first, in this object's
    // coordinates), then the object's own OnEvent. Nonzero when handled.
    virtual bool HandleEvent(int event, int x, int y);
    virtual bool OnEvent(int event, int x, int y);
    virtual void ReservedHook2(void* argument);
    virtual void DrawContents();

    // x1, y1, x2, y2, centreX, centreY; any pointer may be NULL.
    void GetRect(float* left, float* top, float* right, float* bottom, float* cx, float* cy) const;
    float GetLeft() const { return x1; }
    float GetTop() const { return y1; }
    float GetRight() const { return x2; }
    float GetBottom() const { return y2; }
    float GetWidth() const { return x2 - x1; }
    float GetHeight() const { return y2 - y1; }
    void MoveTo(float x, float y);
    void SetSize(float w, float h);
    void SetRectXYWH(float x, float y, float w, float h);

    void SetVisible(bool on);
    void ToggleVisible();
    // Own flag and every ancestor's.
    bool IsVisible() const;
    bool GetOwnVisible() const { return visible; }
    bool IsMouseOver() const { return mouseOver; }

    void SetAlpha(float value) { alpha = value; }
    float GetAlpha() const { return alpha; }
    void SetInheritAlpha(bool on) { inheritAlpha = on; }
    float GetEffectiveAlpha() const;
    void SetSuppressOwnGraphic(bool on) { suppressOwnGraphic = on; }

    bool GetModalBlocksInput() const { return modalBlocksInput; }
    bool GetModalNoClose() const { return modalNoClose; }
    void SetModalBlocksInput(bool on) { modalBlocksInput = on; }
    void SetModalNoClose(bool on) { modalNoClose = on; }

    GUIBaseObject* GetParent() const { return parent; }
    void SetParent(GUIBaseObject* object) { parent = object; }

    // Takes the child over under the key, at the tail (drawn first, asked
    // last); its entity name becomes the key.
    void AddSubObject(const char* key, GUIBaseObject* child);
    // The first child of that key, or that child: removed and deleted, or
    // detached and handed back.
    void RemoveSubObject(const char* key);
    void RemoveSubObjectPtr(GUIBaseObject* child);
    GUIBaseObject* DetachSubObject(const char* key);
    GUIBaseObject* DetachSubObjectPtr(GUIBaseObject* child);
    void ClearSubObjects();
    NamedList* GetChildren() const { return children; }
    // Depth-first by child key.
    GUIBaseObject* FindSubObject(const char* key) const;
    void SendToBack();
    void BringToFront();

    // Skipped once after DrawNow or MarkDrawn; draws only while visible.
    void Draw();
    void DrawNow();
    void MarkDrawn() { drawnEarly = true; }
    // Tail to head: the head is drawn last, on top.
    void DrawChildren();

    // Appends the entity names of the ancestors and of this object, each
    // followed by "/", outermost first; never past size bytes (the text is
    // cut short instead).
    void AppendPath(char* buffer, size_t size) const;
    // Adds the top-left corners of this object and its ancestors.
    void LocalToScreen(int* x, int* y) const;

    void SetCellCount(int n);
    int GetCellCount() const { return cellCount; }
    NavCell* GetCell(int index) const;
    void SetCellLinks(int index, NavCell* a, NavCell* b, NavCell* c, NavCell* d);
    void LinkCells(int index, int a, int b, int c, int d);
    void SetCurrentCell(NavCell* cell) { currentCell = cell; }
    int GetCurrentCellIndex() const;

protected:
    // The routing behind HandleEvent, for objects that replace it: the
    // children are asked only when askChildren is set. A child that handles
    // the event ends the call; the inside-top-modal flag it set then stays
    // set, unless restoreAfterChild puts it back as on every other way out.
    bool RouteEvent(int event, int x, int y, bool askChildren, bool restoreAfterChild);

    float x1, y1, x2, y2;
    float centreX, centreY;
    bool visible;
    bool suppressOwnGraphic;
    bool drawnEarly;
    float alpha;
    bool inheritAlpha;
    NamedList* children;
    bool modalBlocksInput;
    bool modalNoClose;
    int cellCount;
    NavCell* cells;
    NavCell* currentCell;
    GUIBaseObject* parent;
    bool mouseOver;
};

// GUI lists hold their objects as RootObject pointers, so that the shared
// deleter DeleteRootObject destroys them; these convert both ways.
void* GUIListData(GUIBaseObject* object);
GUIBaseObject* GUIObjectFromListData(void* data);
// Pre-order search of a list of GUI objects and their children: the first
// object whose key compares equal (case-sensitive), or NULL.
GUIBaseObject* FindGUIObjectInList(NamedList* list, const char* key);

// Sets the four components of a colour; offered, nothing calls it.
void SetColorComponents(Color* colour, float r, float g, float b, float a);
