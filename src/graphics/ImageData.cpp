/*
 * Creates and destroys decoded image records, and hands the row bands of an RGBA record's texels
 * to its texture.
 */
#include "graphics/ImageData.h"

#include "graphics/RowBands.h"
#include "graphics/Texture.h"
#include "graphics/TextureUpload.h"

#include <cstdlib>

ImageData::ImageData()
    : offsetX(0), offsetY(0), width(0), height(0), fullWidth(0), fullHeight(0), glName(0),
      compression(0), dataSize(0), regionCount(0), regions(nullptr), settings(gTextureSettings)
{
}

ImageData::~ImageData()
{
    free(regions);
}

void DeleteImageData(void* data)
{
    delete static_cast<ImageData*>(data);
}

void NoteRowBands(Texture* texture, const ImageData& image)
{
    if (!texture || !image.data || image.compression != kTextureRGBA) return;
    // A record holding fewer bytes than a full width by height RGBA image is skipped. The scan is
    // only given a buffer of at least that size.
    if (TextureDataSize(image.width, image.height, kTextureRGBA) > image.dataSize) return;
    texture->SetRowBands(FindRowBands(image.data.get(), image.width, image.height), image.settings);
}
