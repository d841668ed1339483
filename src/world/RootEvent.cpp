/*
 * Keeps every existing event in a process-wide set so an untyped pointer can be checked with
 * AsLiveEvent. Construction inserts and destruction erases; the destructor also tells the
 * DataLibrary to forget the object.
 */
#include "world/RootEvent.h"

#include "scripting/DataLibrary.h"

#include <unordered_set>

namespace
{
// Never destroyed, so that an event outliving static destruction can still
// leave it.
std::unordered_set<const void*>& LiveEvents()
{
    static std::unordered_set<const void*>* live = new std::unordered_set<const void*>();
    return *live;
}
}

RootEvent::RootEvent() : blocker(false), completed(false)
{
    LiveEvents().insert(this);
}

RootEvent::~RootEvent()
{
    LiveEvents().erase(this);
    if (DataLibrary* library = GetDataLibrary()) library->ForgetObject(this);
}

void RootEvent::Execute()
{
    // A plain event finishes on its first step.
    completed = true;
}

void DeleteRootEvent(void* data)
{
    // Deletes through the virtual destructor, which also erases the event from the live set.
    if (data) delete static_cast<RootEvent*>(data);
}

RootEvent* AsLiveEvent(void* object)
{
    if (!object || LiveEvents().count(object) == 0) return nullptr;
    return static_cast<RootEvent*>(object);
}
