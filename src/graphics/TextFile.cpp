/*
 * Returns the text ReadDataFile gives, or nullptr with a reason in *why. An empty file is freed
 * and also treated as a failure.
 */
#include "graphics/TextFile.h"

#include "platform/DataFile.h"

#include <cstdlib>

char* ReadTextFile(const char* path, const char** why)
{
    if (why) *why = nullptr;
    if (!path) return nullptr;
    DataFileError error;
    size_t size = 0;
    char* text = ReadDataFile(path, &size, &error);
    if (!text)
    {
        if (why) *why = error.reason;
        return nullptr;
    }
    if (size == 0)
    {
        free(text);
        if (why) *why = "the file is empty";
        return nullptr;
    }
    return text;
}
