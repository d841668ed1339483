#pragma once

#include "graphics/TextureRegion.h"
#include "graphics/TextureSettings.h"

// A decoded IMAGE lump waiting for upload: the texels, where the trimmed
// picture sits in its full frame, how it is compressed, its regions and the
// texture settings in force when it was read. Owns data and regions.
struct ImageData
{
    ImageData();
    ~ImageData();
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;

    unsigned char* data;  // malloc'd; freed with the record
    int offsetX;
    int offsetY;
    int width;
    int height;
    int fullWidth;
    int fullHeight;
    int glName;           // always 0: the upload makes a new name
    int compression;      // the compression flag of CreateTextureEx
    int dataSize;         // bytes in data
    int regionCount;
    TextureRegion* regions;  // malloc'd; freed with the record
    TextureSettings settings;
};

// NamedList deleter for ImageData records.
void DeleteImageData(void* data);
