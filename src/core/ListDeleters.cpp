/*
 * Gives NamedList nodes their ways to destroy data: plain free, nothing, a boxed heap text, or a
 * whole nested list.
 */
#include "core/ListDeleters.h"

#include "core/NamedList.h"

#include <cstdlib>

void FreeDeleter(void* data)
{
    free(data);
}

void NullDeleter(void*)
{
}

void BoxedStringDeleter(void* data)
{
    if (!data) return;
    char** box = static_cast<char**>(data);
    free(*box);
    free(box);
}

void DeleteNamedList(void* data)
{
    if (data) delete static_cast<NamedList*>(data);
}
