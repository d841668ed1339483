#include "graphics/ImageData.h"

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
