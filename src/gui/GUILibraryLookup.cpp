/*
 * Looks up DataLibrary entries by path and accepts one only when it was stored with the deleter of
 * the wanted type, so the cast matches what the library holds. JoinPath concatenates two texts
 * with snprintf and reports truncation.
 */
#include "gui/GUILibraryLookup.h"

#include "graphics/Font.h"
#include "graphics/Texture.h"
#include "graphics/VeskoAnimation.h"
#include "scripting/DataLibrary.h"

#include <cstdio>

namespace
{
void* EntryOfKind(const char* path, ListDeleter kind)
{
    DataLibrary* library = GetDataLibrary();
    if (!library || !path) return nullptr;
    void* entry = library->GetEntry(path);
    if (!entry || library->GetEntryDeleter(path) != kind) return nullptr;
    return entry;
}
}

Texture* FindLibraryTexture(const char* path)
{
    return static_cast<Texture*>(EntryOfKind(path, DeleteTexture));
}

Font* FindLibraryFont(const char* path)
{
    return static_cast<Font*>(EntryOfKind(path, DeleteFont));
}

VeskoAnimation* FindLibraryAnimation(const char* path)
{
    return static_cast<VeskoAnimation*>(EntryOfKind(path, DeleteVeskoAnimation));
}

bool JoinPath(char* buffer, unsigned size, const char* first, const char* second)
{
    if (!buffer || size == 0) return false;
    int n = snprintf(buffer, size, "%s%s", first ? first : "", second ? second : "");
    // snprintf returns the full length it wanted. With size 8, "Root/" and "Fonts" want 10, so the
    // join fails and the buffer is emptied rather than left cut off. NULL texts count as empty.
    if (n < 0 || static_cast<unsigned>(n) >= size)
    {
        buffer[0] = '\0';
        return false;
    }
    return true;
}
