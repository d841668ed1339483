/*
 * Owns the top-level GUI objects, the named animations and a borrowed modal stack, all kept in
 * NamedLists. Update advances the screen fade on every dispatch and runs the animations only on
 * ticks. It then offers the event to the objects head first, stopping at the first that handles
 * it. Render draws them tail first so the head ends on top, and RenderFade draws the fade quad
 * while a fade is running. ForgetObject removes an object from the modal stack and from the
 * animations so neither keeps a pointer to it.
 */
#include "gui/GUIManager.h"

#include "core/ControlManager.h"
#include "core/DebugPrint.h"
#include "core/NamedList.h"
#include "core/Truncate.h"
#include "graphics/Projection.h"
#include "graphics/ScreenRecord.h"
#include "gui/GUIAnimation.h"
#include "gui/GUIBaseObject.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Removes the node at index from an owning list without destroying its data.
GUIBaseObject* DetachAt(NamedList* list, int index)
{
    // Not-found lookups pass -1 here and yield NULL. Ownership is switched off only around the
    // removal, so the list's deleter does not destroy the object, then restored for the remaining
    // nodes.
    if (index < 0) return nullptr;
    list->SetOwnsData(false);
    void* data = list->RemoveAt(index);
    list->SetOwnsData(true);
    return GUIObjectFromListData(data);
}

void ListRecursive(const GUIBaseObject* object)
{
    // Depth first: each object's path is printed before its children's paths.
    char path[256] = "";
    object->AppendPath(path, sizeof path);
    fprintf(stderr, "%s\n", path);
    NamedList* children = object->GetChildren();
    for (int i = 0; i < children->GetCount(); i++) ListRecursive(GUIObjectFromListData(children->GetAt(i)));
}
}

GUIManager::GUIManager()
    : goToLevelSelect(false), lastEvent(-1), objects(new NamedList(true)), animations(new NamedList(true)),
      insideTopModal(false), modalStack(new NamedList(false)), fadeColour{0.0f, 0.0f, 0.0f, 0.0f}, fadeCounter(0),
      fadeStep(0), fadeLength(0)
{
}

GUIManager::~GUIManager()
{
    delete objects;
    objects = nullptr;
    delete animations;
    animations = nullptr;
    delete modalStack;
    modalStack = nullptr;
}

void GUIManager::AddObject(const char* key, GUIBaseObject* object)
{
    if (!key || !object) return;
    // The list owns the object from here and destroys it with DeleteRootObject when its node is
    // removed.
    objects->PushBack(key, GUIListData(object), DeleteRootObject);
}

void GUIManager::DeleteObject(const char* key)
{
    int index = objects->IndexOfName(key);
    // Removal destroys the object through the node's deleter; only the first object under the key
    // goes.
    if (index >= 0) objects->RemoveAt(index);
}

void GUIManager::DeleteObjectPtr(GUIBaseObject* object)
{
    int index = object ? objects->IndexOfData(GUIListData(object)) : -1;
    if (index >= 0) objects->RemoveAt(index);
}

GUIBaseObject* GUIManager::DetachObject(const char* key)
{
    // The caller takes ownership of the returned object; the result is NULL when the key is not
    // found.
    return DetachAt(objects, objects->IndexOfName(key));
}

GUIBaseObject* GUIManager::DetachObjectPtr(GUIBaseObject* object)
{
    return object ? DetachAt(objects, objects->IndexOfData(GUIListData(object))) : nullptr;
}

GUIBaseObject* GUIManager::FindObject(const char* key) const
{
    return FindGUIObjectInList(objects, key);
}

bool GUIManager::Update(int event)
{
    DebugPushPrint(false, "[GUI] Begin Update %i\n", event);
    lastEvent = event;

    // The screen fade moves on every dispatch, mouse buttons included.
    if (fadeStep != 0)
    {
        // For example, counter 0, length 30 and step 1 give alpha 0.5 after 15 dispatches. On the
        // 30th, the counter reaches 30 and the fade stops with alpha left at 29/30. With step -1
        // the fade stops once the counter drops below 0.
        fadeCounter += fadeStep;
        if (fadeCounter < 0 || fadeCounter >= fadeLength) fadeStep = 0;
        else if (fadeLength != 0) fadeColour.a = static_cast<float>(fadeCounter) / static_cast<float>(fadeLength);
    }

    float mouseX = 0.0f, mouseY = 0.0f;
    if (ControlManager* controls = GetControlManager()) controls->GetMousePositionF(&mouseX, &mouseY, nullptr);
    // The mouse position is read once and passed as whole numbers to every object in this
    // dispatch; it stays (0, 0) without a control manager.
    int x = TruncateToInt(mouseX), y = TruncateToInt(mouseY);

    if (event == -1)
    {
        DebugPrint("Animation List\n");
        // Animations advance only on tick dispatches, before any object sees the tick.
        RunAnimations();
    }

    // Cleared at each dispatch so that a value set during the previous dispatch does not carry
    // into this one's input checks.
    insideTopModal = false;
    DebugPrint("Sub-Objects\n");
    bool handled = false;
    for (void* data = objects->Begin(); data; data = objects->Next())
    {
        // The head is offered the event first, and the first object that handles it ends the loop,
        // so objects further down never see it. EndIteration closes the list's walk before the
        // early break.
        if (GUIObjectFromListData(data)->HandleEvent(event, x, y))
        {
            objects->EndIteration();
            handled = true;
            break;
        }
    }
    DebugPopPrint("[GUI] Completed Update\n");
    return handled;
}

void GUIManager::RunAnimations()
{
    // A cursor walk lets the current node be removed in the middle of the loop.
    for (void* data = animations->CursorFirst(); data; data = animations->CursorNext())
    {
        GUIAnimation* animation = static_cast<GUIAnimation*>(data);
        // An animation waits out its delay one tick at a time before its step function first runs.
        if (animation->delay > 0) animation->delay--;
        else if (animation->step) animation->step(animation);
        if (!animation->done) continue;
        // The target is read before removal because the list's deleter frees the animation. The
        // hide comes last, so the animation is already gone when Hide runs.
        GUIBaseObject* hide = animation->hideWhenDone ? animation->target : nullptr;
        animations->RemoveAtCursor();
        if (hide) hide->Hide();
    }
}

void GUIManager::Render()
{
    DebugPushPrint(false, "[GUI] Begin rendering\n");
    PushModelView();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    // Pixels with zero alpha are discarded entirely.
    glAlphaFunc(GL_GREATER, 0.0f);
    int count = objects->GetCount();
    // Drawn from tail to head, so the head, which gets events first, ends on top.
    for (int i = count - 1; i >= 0; i--) GUIObjectFromListData(objects->GetAt(i))->Draw();
    PopModelView();
    DebugPrint("Rendered %i objects\n", count);
    DebugPopPrint("[GUI] Finished rendering\n");
}

void GUIManager::RenderFade()
{
    // Nothing is drawn once Update has stopped the fade, so the last alpha does not stay on
    // screen.
    if (fadeStep == 0) return;
    ScreenRecord* screen = GetScreenRecord();
    float w = static_cast<float>(screen->logicalWidth), h = static_cast<float>(screen->logicalHeight);
    // All attributes are saved around the quad, so untextured drawing and the blend state do not
    // carry into later drawing.
    PushAllAttributes();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(fadeColour.r, fadeColour.g, fadeColour.b, fadeColour.a);
    glBegin(GL_QUADS);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(w, 0.0f);
    glVertex2f(w, h);
    glVertex2f(0.0f, h);
    glEnd();
    PopAllAttributes();
}

void GUIManager::StartFade(int counter, int length, int step, Color colour)
{
    // Nothing advances until the next Update; a step of 0 stores the values but leaves the fade
    // off.
    fadeCounter = counter;
    fadeLength = length;
    fadeStep = step;
    fadeColour = colour;
}

void GUIManager::HideAll()
{
    // Only top-level objects are visited; children are not set one by one.
    for (int i = 0; i < objects->GetCount(); i++) GUIObjectFromListData(objects->GetAt(i))->SetVisible(false);
}

bool GUIManager::AnyObjectVisible() const
{
    for (int i = 0; i < objects->GetCount(); i++)
        if (GUIObjectFromListData(objects->GetAt(i))->IsVisible()) return true;
    return false;
}

namespace
{
void Reorder(NamedList* list, GUIBaseObject* object, bool toFront)
{
    int index = list->IndexOfData(GUIListData(object));
    if (index < 0) return;
    // The node's name goes with the node.
    char* key = strdup(list->GetNameAt(index));
    DetachAt(list, index);
    // The object comes back under its old key. The head is topmost and is offered events first;
    // the tail is drawn first.
    if (toFront) list->PushFront(key, GUIListData(object), DeleteRootObject);
    else list->PushBack(key, GUIListData(object), DeleteRootObject);
    free(key);
}
}

void GUIManager::SendToBack(GUIBaseObject* object)
{
    if (!object) return;
    // A child moves within its parent's children, and a top-level object within the manager's
    // list; an object not found in that list stays where it is.
    Reorder(object->GetParent() ? object->GetParent()->GetChildren() : objects, object, false);
}

void GUIManager::BringToFront(GUIBaseObject* object)
{
    if (!object) return;
    Reorder(object->GetParent() ? object->GetParent()->GetChildren() : objects, object, true);
}

void GUIManager::PushModal(GUIBaseObject* object)
{
    if (!object) return;
    // The push hook runs before the object becomes the top. The stack node has no deleter, because
    // the stack only borrows the object.
    object->OnModalPush();
    modalStack->PushFront("X", GUIListData(object), nullptr);
}

void GUIManager::PopModal()
{
    // The pop hook runs after the object has left the stack.
    GUIBaseObject* top = GUIObjectFromListData(modalStack->PopFront());
    if (top) top->OnModalPop();
}

GUIBaseObject* GUIManager::GetTopModal() const
{
    return GUIObjectFromListData(modalStack->GetFirst());
}

bool GUIManager::IsTopModal(const GUIBaseObject* object) const
{
    return object && GetTopModal() == object;
}

bool GUIManager::IsModal(const GUIBaseObject* object) const
{
    return object && modalStack->IndexOfData(GUIListData(const_cast<GUIBaseObject*>(object))) >= 0;
}

int GUIManager::GetModalCount() const
{
    return modalStack->GetCount();
}

bool GUIManager::IsInputBlocked() const
{
    // A dispatch inside the top modal's subtree is never blocked.
    if (insideTopModal) return false;
    GUIBaseObject* top = GetTopModal();
    return top && top->GetModalBlocksInput();
}

void GUIManager::AddAnimation(const char* name, GUIAnimation* animation)
{
    if (!name || !animation) return;
    animations->PushBack(name, animation, DeleteGUIAnimation);
}

void GUIManager::RemoveAnimations(const char* name)
{
    // The name is looked up again after each removal, so every animation under it goes.
    for (int index = animations->IndexOfName(name); index >= 0; index = animations->IndexOfName(name))
        animations->RemoveAt(index);
}

GUIAnimation* GUIManager::AddMoveAnimation(const char* name, int targetX, int targetY, float speed,
                                           GUIBaseObject* object)
{
    if (!name || !object) return nullptr;
    // Unlike slide and fade, a move does not first remove animations of the same name, and the
    // sign of its speed is dropped.
    MoveAnimationParams* move = static_cast<MoveAnimationParams*>(calloc(1, sizeof(MoveAnimationParams)));
    move->targetX = targetX;
    move->targetY = targetY;
    move->speed = std::fabs(speed);
    GUIAnimation* animation = NewGUIAnimation(object, move, StepMoveAnimation);
    AddAnimation(name, animation);
    return animation;
}

GUIAnimation* GUIManager::AddSlideAnimation(const char* name, int targetX, int targetY, int ticks,
                                            GUIBaseObject* object)
{
    if (!name || !object) return nullptr;
    RemoveAnimations(name);
    SlideAnimationParams* slide = static_cast<SlideAnimationParams*>(calloc(1, sizeof(SlideAnimationParams)));
    // The slide starts from the object's current top-left corner, truncated to whole numbers.
    slide->startX = TruncateToInt(object->GetLeft());
    slide->startY = TruncateToInt(object->GetTop());
    slide->targetX = targetX;
    slide->targetY = targetY;
    slide->total = ticks;
    GUIAnimation* animation = NewGUIAnimation(object, slide, StepSlideAnimation);
    AddAnimation(name, animation);
    return animation;
}

GUIAnimation* GUIManager::AddFadeAnimation(const char* name, float targetAlpha, int ticks, GUIBaseObject* object)
{
    if (!name || !object) return nullptr;
    RemoveAnimations(name);
    FadeAnimationParams* fade = static_cast<FadeAnimationParams*>(calloc(1, sizeof(FadeAnimationParams)));
    // The fade starts from the object's current effective alpha.
    fade->startAlpha = object->GetEffectiveAlpha();
    fade->targetAlpha = targetAlpha;
    fade->total = ticks;
    GUIAnimation* animation = NewGUIAnimation(object, fade, StepFadeAnimation);
    AddAnimation(name, animation);
    return animation;
}

bool GUIManager::HasAnimation(const char* name) const
{
    // A NULL name counts as absent.
    return name && animations->IndexOfName(name) >= 0;
}

bool GUIManager::HasNoAnimations() const
{
    return animations->GetCount() == 0;
}

void GUIManager::ListObjects() const
{
    fprintf(stderr, "GUI Object listing:\n");
    for (int i = 0; i < objects->GetCount(); i++)
    {
        char path[256] = "";
        GUIObjectFromListData(objects->GetAt(i))->AppendPath(path, sizeof path);
        fprintf(stderr, "%s\n", path);
    }
}

void GUIManager::ListObjectsRecursive() const
{
    fprintf(stderr, "GUI Recursive Object listing:\n");
    for (int i = 0; i < objects->GetCount(); i++) ListRecursive(GUIObjectFromListData(objects->GetAt(i)));
}

void GUIManager::ForgetObject(const GUIBaseObject* object)
{
    if (!object) return;
    void* data = GUIListData(const_cast<GUIBaseObject*>(object));
    if (modalStack)
    {
        // Every stack entry of the object goes, without calling its pop hook. Both lists are
        // checked because the destructor sets each one to NULL as it deletes it.
        for (int index = modalStack->IndexOfData(data); index >= 0; index = modalStack->IndexOfData(data))
            modalStack->RemoveAt(index);
    }
    if (animations)
    {
        // Walked from the tail, so removing an entry does not shift the entries still to be
        // checked.
        for (int i = animations->GetCount() - 1; i >= 0; i--)
            if (static_cast<GUIAnimation*>(animations->GetAt(i))->target == object) animations->RemoveAt(i);
    }
}
