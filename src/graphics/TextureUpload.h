#pragma once

struct ImageData;

// Compression flags of CreateTextureEx and of IMAGE lumps.
enum TextureCompression
{
    kTextureNone = 0,
    kTextureRGBA = 1,
    kTextureNone2 = 2,
    kTextureDXT1RGB = 3,
    kTextureDXT1RGBA = 4,
    kTextureDXT3 = 5,
    kTextureDXT5 = 6,
    kTextureSingleTexel = 7,
};

// The one upload routine: applies the TextureSettings, uploads RGBA (flags
// 1 and 7) or S3TC data (3 to 6) into name (or a new name when 0), calls
// the TextureUploadHook and returns the GL name, or 0. Row 0 of the data
// becomes t = 0. dataSize must cover what GL reads for the format.
// An RGBA image larger than gMaxTextureSize is split into pending tiles
// (see TextureSettings.h) and gives 0.
unsigned CreateTextureEx(const void* data, int width, int height, unsigned name, int flag, int dataSize);
// RGBA data of width x height texels.
unsigned CreateTexture(const void* data, int width, int height);
unsigned CreateTextureInto(const void* data, int width, int height, unsigned name);
unsigned CreateSingleTexelTexture(const void* data, unsigned name);

// Bytes GL reads for a texture of this size and compression flag; 0 for a
// flag that uploads nothing, -1 when the size cannot be represented.
long long TextureDataSize(int width, int height, int flag);

// Splits an oversize RGBA image into a grid of tiles of at most
// gMaxTextureSize a side, left pending for Texture::LoadFromFile.
void CreateTiledTexture(const void* data, int width, int height, int flag, int dataSize);

// Copies columns x0..x1-1 and rows y0..y1-1 of an RGBA image into a new
// packed buffer (clamped to the image); NULL when nothing is left.
unsigned char* ExtractSubImage(const void* data, int width, int height, int x0, int y0, int x1, int y1, int* outWidth,
                               int* outHeight, int* outSize);

// Why a picture file cannot be used; missing tells a file that is not
// there from one that is.
struct PictureCheck
{
    bool missing = false;
    char reason[160] = "";
};
// Whether a picture of these sides may be decoded and uploaded: no more
// pixels than one texture of the largest size the GL takes (a picture with
// a side past that size and no more pixels is split into tiles). A picture
// small on disk can be huge once decoded; past this it is refused.
bool PictureFits(long long width, long long height, PictureCheck* check = nullptr);
// Before a picture file is decoded: a regular file that can be read, and,
// for a PNG, sides from its header that fit.
bool CheckPictureFile(const char* path, PictureCheck* check = nullptr);

// Decodes an image file through Allegro into new RGBA bytes, top row first.
// A file that is there but cannot be had (not a regular file, too large,
// not a picture) is named on the error stream with the reason; a missing
// one gives NULL without a line.
unsigned char* LoadImagePixels(const char* path, int* outWidth, int* outHeight);
// Uploads an image file; 0 on failure. An oversize image gives 0 and
// leaves its tiles pending.
unsigned LoadImageTexture(const char* path);

void StampTextureSettings(ImageData* image);
// Uploads the record with the settings it carries; the process-wide
// settings are the same afterwards.
unsigned UploadImageData(ImageData* image);
