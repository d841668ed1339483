#include "core/RootObject.h"

namespace
{
int gObjectIdCounter = 0;
}

int NextObjectId()
{
    return ++gObjectIdCounter;
}

RootObject::RootObject() : typeCode(0), objectId(NextObjectId())
{
}

RootObject::~RootObject()
{
}

void DeleteRootObject(void* data)
{
    if (data) delete static_cast<RootObject*>(data);
}
