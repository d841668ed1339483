#pragma once

#include "core/Hitbox.h"
#include "core/RootObject.h"
#include "world/IPlayerEmulator.h"

class DataList;

// Base of everything in the game world or on the screen: a name, an enabled
// flag, a depth, a destruct flag that asks the EntityManager to delete it,
// and a strict property list that scripts reach with RE_GetData and friends.
class RootEntity : public RootObject, public IPlayerEmulator
{
public:
    RootEntity();
    ~RootEntity() override;

    RootEntity(const RootEntity&) = delete;
    RootEntity& operator=(const RootEntity&) = delete;

    // The operations through which the engine deals with any entity, in the
    // order subclasses know them by.
    virtual void GetPosition(float* x, float* y, float* z);
    // side: 0 left, 1 top, 2 right, 3 bottom.
    virtual bool IsSideBlocked(int side);
    // Nowhere. An override must not call this one: an entity that reaches it
    // is taken for one without a solid area, and the EntityManager stops
    // asking it.
    virtual bool IsSolidAt(int x, int y);
    virtual bool IsCollidable();
    // Leaves *out as it was unless a subclass has a box.
    virtual void GetHitbox(Hitbox* out);
    virtual void SetPositionAutoCenter(float x, float y, float z);
    virtual bool IsEnemy();
    virtual void ApplyPush(float dx, float dy, float dz);
    virtual void Update();
    void EmulateInput() override;
    virtual void Render();
    virtual void SecondaryPass();
    // A red outline of the box from the current origin, only while the
    // "ShowHitboxes" option is on.
    virtual void DrawHitbox(Hitbox box);

    const char* GetName() const { return name; }
    void SetName(const char* text);
    bool IsEnabled() const { return enabled; }
    void Enable() { enabled = true; }
    void Disable() { enabled = false; }
    void SetEnabled(bool on) { enabled = on; }
    float GetDepth() const { return depth; }
    void SetDepth(float z) { depth = z; }
    DataList* GetDataList() const { return dataList; }
    int GetSpareInt() const { return spareInt; }
    void SetSpareInt(int value) { spareInt = value; }
    void SetSpareFloats(float a, float b, float c, float d);
    bool IsDestructSet() const { return destruct; }
    // Set once RootEntity's own IsSolidAt has answered for it.
    bool HasNoSolidArea() const { return noSolidArea; }
    // True only where IsSolidAt is sure to be false: outside the box an
    // entity keeps with SetSolidBounds (edges included). The EntityManager
    // asks an entity only inside it.
    bool IsOutsideSolidBounds(int x, int y) const
    {
        if (!solidBoundsSet) return false;
        float fx = static_cast<float>(x), fy = static_cast<float>(y);
        return fx < solidLeft || fx > solidRight || fy < solidTop || fy > solidBottom;
    }
    void SetDestruct(bool on) { destruct = on; }

    void FetchPosition(float* x, float* y, float* z);
    void UpdateIfEnabled();
    // "Left", "Top", "Right" or "Bottom", exactly; anything else is false.
    bool IsSideBlockedByName(const char* side);

protected:
    char* name;
    bool enabled;
    int spareInt;
    float spareFloats[4];
    DataList* dataList;
    float depth;
    bool destruct;
    bool spareFlag;

    // For an entity whose solid area lies within a box: kept up to date, it
    // spares the entity the questions about every pixel outside it.
    void SetSolidBounds(float left, float top, float right, float bottom);

private:
    bool noSolidArea;
    bool solidBoundsSet;
    float solidLeft, solidTop, solidRight, solidBottom;
};

// The object at the address when it is a live RootEntity, else NULL. The
// script active object is untyped; this is how it is taken as an entity.
RootEntity* AsLiveEntity(void* object);

// Moves the box and its anchor along one axis.
void OffsetHitboxX(Hitbox* box, float dx);
void OffsetHitboxY(Hitbox* box, float dy);
