/*
 * Keeps a process-wide table that maps GL filter and wrap constant names to their values. Each
 * value is boxed in its own malloc'd int, which the list frees with FreeDeleter.
 * BuildGLEnumerationTable fills it once, LookupGLEnumeration reads it by name, and freeing it
 * (directly or through a process reset) lets the next build start fresh.
 */
#include "graphics/GLEnumerations.h"

#include "core/DebugPrint.h"
#include "core/ListDeleters.h"
#include "core/NamedList.h"
#include "core/ProcessReset.h"

#include <cstdlib>

namespace
{
// Lives for the rest of the process once built (tests free it between
// boots).
NamedList* gEnumerations = nullptr;
}

void AddGLEnumeration(NamedList* list, int value, const char* name)
{
    // A NULL list or name adds nothing, so no box is allocated.
    if (!list || !name) return;
    int* box = static_cast<int*>(malloc(sizeof(int)));
    *box = value;
    list->PushBack(name, box, FreeDeleter);
}

void BuildGLEnumerationTable()
{
    // A second build keeps the existing table rather than replacing and leaking it.
    if (gEnumerations) return;
    gEnumerations = new NamedList(true);
    AddGLEnumeration(gEnumerations, 0x2601, "GL_LINEAR");
    AddGLEnumeration(gEnumerations, 0x2600, "GL_NEAREST");
    AddGLEnumeration(gEnumerations, 0x2703, "GL_LINEAR_MIPMAP_LINEAR");
    AddGLEnumeration(gEnumerations, 0x2701, "GL_LINEAR_MIPMAP_NEAREST");
    AddGLEnumeration(gEnumerations, 0x2702, "GL_NEAREST_MIPMAP_LINEAR");
    AddGLEnumeration(gEnumerations, 0x2700, "GL_NEAREST_MIPMAP_NEAREST");
    AddGLEnumeration(gEnumerations, 0x812F, "GL_CLAMP_TO_EDGE");
    AddGLEnumeration(gEnumerations, 0x812D, "GL_CLAMP_TO_BORDER");
    AddGLEnumeration(gEnumerations, 0x8370, "GL_MIRRORED_REPEAT");
    AddGLEnumeration(gEnumerations, 0x2901, "GL_REPEAT");
}

void FreeGLEnumerationTable()
{
    // Deleting a NULL pointer does nothing, so freeing twice is harmless.
    delete gEnumerations;
    gEnumerations = nullptr;
}

namespace
{
const ProcessReset kReset("graphics", "GL enumerations", FreeGLEnumerationTable);
}

int LookupGLEnumeration(const char* name)
{
    // Before the table exists every name reads 0, without a report.
    if (!name || !gEnumerations) return 0;
    int* value = static_cast<int*>(gEnumerations->Find(name));
    if (value) return *value;
    // An unknown name is reported and also yields 0.
    DebugForcePrint("Error locating enumeration %s\n", name);
    return 0;
}
