#pragma once

#include <string>
#include <vector>

// The textures a GL context holds, read back with their texels and sampling
// and written to a file, so that a reference program, which has none of the
// engine, can upload the same pictures: same sizes, same formats, same
// texels. Needs a current GL context.

struct SnapshotTexture
{
    unsigned name = 0;        // in the context it was read from
    int internalFormat = 0;   // as GL reports it
    int width = 0;
    int height = 0;
    bool compressed = false;
    int minFilter = 0;
    int magFilter = 0;
    int wrapS = 0;
    int wrapT = 0;
    // Compressed blocks as stored, else RGBA texels, 4 bytes each, from t = 0.
    std::vector<unsigned char> data;
};

// One texture by name; false when the name is no texture or has no level 0.
bool ReadTexture(unsigned name, SnapshotTexture* texture);
// Every texture the context holds (their names are looked for from 1 up
// to well past the highest one found).
std::vector<SnapshotTexture> ReadLiveTextures();

bool WriteTextures(const std::string& path, const std::vector<SnapshotTexture>& textures);
bool ReadTextures(const std::string& path, std::vector<SnapshotTexture>* textures);

// A new texture of the same format, size, texels and sampling; 0 on failure.
unsigned UploadTexture(const SnapshotTexture& texture);
// Every one of them, their new names in order; false, with a message
// naming the program, at the first that fails.
bool UploadTextures(const char* program, const std::vector<SnapshotTexture>& textures, std::vector<unsigned>* names);
// The texels' bytes of all of them.
long long TextureBytes(const std::vector<SnapshotTexture>& textures);
