#include "core/RootObject.h"

#include "core/EngineRecord.h"
#include "scripting/DataLibrary.h"

#include <unordered_set>

namespace
{
int gObjectIdCounter = 0;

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
    LiveObjects().erase(this);
    // Whatever the library still holds of this object (active, saved on the
    // stack, indexed) is dropped with it.
    if (DataLibrary* library = GetDataLibrary()) library->ForgetObject(this);
}

void DeleteRootObject(void* data)
{
    if (data) delete static_cast<RootObject*>(data);
}

bool IsLiveRootObject(const void* address)
{
    return address && LiveObjects().count(address) != 0;
}
