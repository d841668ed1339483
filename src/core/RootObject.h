#pragma once

// Draws the next process-wide object ID; the first call returns 1 and no
// value is ever given out twice.
int NextObjectId();

// Root of the engine's class tree: every entity, GUI object, executor,
// animation and renderable carries a type code and a unique object ID.
class RootObject
{
public:
    RootObject();
    virtual ~RootObject();

    int GetTypeId() const { return typeCode; }
    int GetObjectId() const { return objectId; }

protected:
    int typeCode;
    int objectId;
};

// List deleter for RootObject data: runs the virtual deleting destructor.
void DeleteRootObject(void* data);

// Called with each RootObject as it is destroyed, so that whoever keeps
// untyped references to objects (the DataLibrary: the active object, its
// saved stack, the pointer index) can drop them. One hook at a time; NULL
// removes it. The hook must not throw and must tolerate any object.
typedef void (*RootObjectDestructionHook)(const RootObject* object);
void SetRootObjectDestructionHook(RootObjectDestructionHook hook);
RootObjectDestructionHook GetRootObjectDestructionHook();

// True when the address is that of a RootObject that has not been destroyed.
// Untyped pointers (the script active object) are checked with it before
// their type code is read.
bool IsLiveRootObject(const void* address);
