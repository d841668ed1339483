/*
 * Gives each RootObject a fresh ID and records its address in a live set from construction to
 * destruction, then passes each destroyed object to an optional hook.
 */
#include "core/RootObject.h"

#include <unordered_set>

namespace
{
int gObjectIdCounter = 0;
RootObjectDestructionHook gDestructionHook = nullptr;

// Never destroyed, so that objects outliving static destruction can still
// leave it.
std::unordered_set<const void*>& LiveObjects()
{
    static std::unordered_set<const void*>* live = new std::unordered_set<const void*>();
    return *live;
}
}

int NextObjectId()
{
    return ++gObjectIdCounter;
}

RootObject::RootObject() : typeCode(0), objectId(NextObjectId())
{
    LiveObjects().insert(this);
}

RootObject::~RootObject()
{
    // The address is erased before the hook runs, so IsLiveRootObject already returns false for
    // the object inside the hook.
    LiveObjects().erase(this);
    if (gDestructionHook) gDestructionHook(this);
}

void SetRootObjectDestructionHook(RootObjectDestructionHook hook)
{
    gDestructionHook = hook;
}

RootObjectDestructionHook GetRootObjectDestructionHook()
{
    return gDestructionHook;
}

void DeleteRootObject(void* data)
{
    // Null data is ignored.
    if (data) delete static_cast<RootObject*>(data);
}

bool IsLiveRootObject(const void* address)
{
    return address && LiveObjects().count(address) != 0;
}
