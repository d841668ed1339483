#include "graphics/TextFile.h"

#include <cstdio>
#include <cstdlib>

char* ReadTextFile(const char* path)
{
    if (!path) return nullptr;
    FILE* file = fopen(path, "r");
    if (!file) return nullptr;
    long length = -1;
    if (fseek(file, 0, SEEK_END) == 0) length = ftell(file);
    if (length < 1 || fseek(file, 0, SEEK_SET) != 0)
    {
        fclose(file);
        return nullptr;
    }
    char* text = static_cast<char*>(malloc(static_cast<size_t>(length) + 1));
    size_t got = fread(text, 1, static_cast<size_t>(length), file);
    text[got] = '\0';
    fclose(file);
    return text;
}
