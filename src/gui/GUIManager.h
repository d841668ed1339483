#pragma once

#include "graphics/Color.h"

class GUIBaseObject;
class NamedList;
struct GUIAnimation;

// The one manager of on-screen interface objects. It owns every top-level
// GUI object under a text key (keys need not be unique: lookups act on the
// first match in list order); the head of the list is topmost, offered
// every event first and drawn last. It keeps the modal stack (borrowed
// pointers; the head is the top), runs the animations of objects, draws an
// optional full-screen colour fade and checks the global hotkeys.
class GUIManager
{
public:
    GUIManager();
    ~GUIManager();

    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    // At the tail: drawn first, offered events last. The object's entity
    // name is left as it is.
    void AddObject(const char* key, GUIBaseObject* object);
    void DeleteObject(const char* key);
    void DeleteObjectPtr(GUIBaseObject* object);
    GUIBaseObject* DetachObject(const char* key);
    GUIBaseObject* DetachObjectPtr(GUIBaseObject* object);
    NamedList* GetObjects() const { return objects; }
    // Pre-order: each top-level key, then that object's subtree, before the
    // next top-level object.
    GUIBaseObject* FindObject(const char* key) const;

    // One dispatch of a GUI event (-1 tick, 0 button down, 1 button up);
    // true when an object handled it.
    bool Update(int event);
    void Render();
    void RenderFade();
    void StartFade(int counter, int length, int step, Color colour);
    int GetLastEvent() const { return lastEvent; }
    Color GetFadeColour() const { return fadeColour; }
    bool IsFading() const { return fadeStep != 0; }

    void HideAll();
    bool AnyObjectVisible() const;
    // Within the object's parent's child list, or the top-level list.
    void SendToBack(GUIBaseObject* object);
    void BringToFront(GUIBaseObject* object);

    void PushModal(GUIBaseObject* object);
    void PopModal();
    GUIBaseObject* GetTopModal() const;
    bool IsTopModal(const GUIBaseObject* object) const;
    bool IsModal(const GUIBaseObject* object) const;
    int GetModalCount() const;
    bool IsInsideTopModal() const { return insideTopModal; }
    void SetInsideTopModal(bool on) { insideTopModal = on; }
    // Widgets ask before reacting to input: a blocking modal object is on
    // top and the dispatch is outside its subtree.
    bool IsInputBlocked() const;

    void AddAnimation(const char* name, GUIAnimation* animation);
    GUIAnimation* AddMoveAnimation(const char* name, int targetX, int targetY, float speed, GUIBaseObject* object);
    GUIAnimation* AddSlideAnimation(const char* name, int targetX, int targetY, int ticks, GUIBaseObject* object);
    GUIAnimation* AddFadeAnimation(const char* name, float targetAlpha, int ticks, GUIBaseObject* object);
    bool HasAnimation(const char* name) const;
    bool HasNoAnimations() const;
    NamedList* GetAnimations() const { return animations; }

    // The object paths, straight to the error stream.
    void ListObjects() const;
    void ListObjectsRecursive() const;

    // Once per tick in every gear, before the GUI tick dispatch.
    void UpdateHotkeys();
    // The standard objects of start-up, all hidden.
    void CreateStandardScreens();
    // On every map load.
    void ShowFlightMeter();

    // A GUI object going away: taken off the modal stack (without its pop
    // hook) and out of every animation, so nothing keeps a pointer to it.
    void ForgetObject(const GUIBaseObject* object);

    // Set by a hotkey, consumed by the game gear's tick.
    bool goToLevelSelect;

private:
    void RunAnimations();
    void RemoveAnimations(const char* name);

    int lastEvent;
    NamedList* objects;
    NamedList* animations;
    bool insideTopModal;
    NamedList* modalStack;
    Color fadeColour;
    int fadeCounter;
    int fadeStep;
    int fadeLength;
};

GUIManager* GetGUIManager();
