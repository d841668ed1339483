#pragma once

#include "graphics/FileBuffer.h"
#include "graphics/TextureRegion.h"
#include "graphics/TextureSettings.h"

// A decoded IMAGE lump waiting for upload: the texels, where the trimmed
// picture sits in its full frame, how it is compressed, its regions and the
// texture settings in force when it was read. Owns its regions; the texels
// are shared, usually a view into the buffer of the lump file they were
// read from, which stays alive as long as the record does.
struct ImageData
{
    ImageData();
    ~ImageData();
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;

    SharedBytes data;     // NULL for a record without texels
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

class Texture;

// Gives the texture the row bands of the record's texels (RGBA records only;
// compressed ones stay unknown) with the settings the record was uploaded
// with.
void NoteRowBands(Texture* texture, const ImageData& image);
