#pragma once

#include <vector>

class Texture;
class VeskoAnimation;

// Pictures and animations an actor borrows from the DataLibrary by pointer.
// Each tracked slot is looked up only as the kind it holds (an entry stored
// as anything else leaves it NULL) and is cleared when the library forgets
// its object, so a script that destroys a picture leaves the actor without
// it instead of drawing freed memory.
class LibraryBorrows
{
public:
    LibraryBorrows();
    ~LibraryBorrows();

    LibraryBorrows(const LibraryBorrows&) = delete;
    LibraryBorrows& operator=(const LibraryBorrows&) = delete;

    // *slot := the texture at the path (NULL when there is none); the slot
    // is watched from now on, whatever it is set to later.
    void BorrowTexture(Texture** slot, const char* path);
    // The same for an animation.
    void BorrowAnimation(VeskoAnimation** slot, const char* path);

private:
    static void Forget(const void* object, void* context);

    std::vector<Texture**> textures;
    std::vector<VeskoAnimation**> animations;
};

