#include "world/RootEvent.h"

RootEvent::RootEvent() : blocker(false), completed(false)
{
}

RootEvent::~RootEvent()
{
}

void RootEvent::Execute()
{
    completed = true;
}

void DeleteRootEvent(void* data)
{
    if (data) delete static_cast<RootEvent*>(data);
}
