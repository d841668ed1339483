#pragma once

#include "core/RootObject.h"

class NamedList;
struct NamedListNode;

// Something that can be collected into a render list and drawn in order of
// depth. Nothing in the game derives from it yet.
class IRenderable : public RootObject
{
public:
    IRenderable();
    ~IRenderable() override;

    virtual float GetDepth();
    virtual void Render(void* argument);
    // Appends this object to the list under "X", borrowed (no deleter).
    virtual void AddToRenderList(NamedList* list);
    virtual void ReservedHook();
};

// Comparator for NamedList::SortWith over a list of renderables: ascending
// depth, with depths less than 1e-7 apart equal.
int CompareRenderDepth(const NamedListNode* a, const NamedListNode* b);
