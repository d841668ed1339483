/*
 * Keeps an actor's borrowed library pointers from dangling. Each borrow looks the object up,
 * writes it into the caller's slot and records that slot's address. A forget listener, registered
 * for the object's lifetime, nulls every recorded slot that still points at the forgotten object.
 */
#include "actors/LibraryBorrows.h"

#include "graphics/Texture.h"
#include "graphics/VeskoAnimation.h"
#include "gui/GUILibraryLookup.h"
#include "scripting/DataLibrary.h"

#include <algorithm>

LibraryBorrows::LibraryBorrows()
{
    AddForgetListener(Forget, this);
}

LibraryBorrows::~LibraryBorrows()
{
    RemoveForgetListener(Forget, this);
}

void LibraryBorrows::BorrowTexture(Texture** slot, const char* path)
{
    if (!slot) return;
    *slot = path ? FindLibraryTexture(GetDataLibrary(), path) : nullptr;
    // A slot borrowed twice is recorded once, so Forget visits it once.
    if (std::find(textures.begin(), textures.end(), slot) == textures.end()) textures.push_back(slot);
}

void LibraryBorrows::BorrowAnimation(VeskoAnimation** slot, const char* path)
{
    if (!slot) return;
    *slot = FindLibraryAnimation(path);
    if (std::find(animations.begin(), animations.end(), slot) == animations.end()) animations.push_back(slot);
}

void LibraryBorrows::Forget(const void* object, void* context)
{
    LibraryBorrows* self = static_cast<LibraryBorrows*>(context);
    // Forget compares the slots' current contents with the forgotten object, so only slots still
    // holding it are cleared.
    for (Texture** slot : self->textures)
        if (*slot == object) *slot = nullptr;
    for (VeskoAnimation** slot : self->animations)
        if (*slot == object) *slot = nullptr;
}
