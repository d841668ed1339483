/*
 * Turns pixels into OpenGL textures. A picture file is first measured (PNG header) by
 * CheckPictureFile, decoded through Allegro into packed RGBA rows by LoadImagePixels, then passed
 * to CreateTextureEx. CreateTextureEx checks the flag and byte count, applies gTextureSettings,
 * uploads and calls the hook. An RGBA image wider or taller than gMaxTextureSize is cut by
 * CreateTiledTexture into pieces from ExtractSubImage. Those tiles are left in gPendingTiles and
 * CreateTextureEx returns 0, so LoadImageTexture discards earlier tiles before loading.
 * UploadImageData swaps in a record's own settings around the same upload.
 */
#include "graphics/TextureUpload.h"

#include "core/ProcessReset.h"
#include "graphics/GLEntryPoints.h"
#include "graphics/ImageData.h"
#include "graphics/TextureSettings.h"
#include "platform/DataFile.h"

#include <allegro5/allegro.h>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// The compressed flags are the contiguous range kTextureDXT1RGB to kTextureDXT5 (3 to 6).
bool IsCompressed(int flag)
{
    return flag >= kTextureDXT1RGB && flag <= kTextureDXT5;
}

// Only called after IsCompressed, so the default case is reached by kTextureDXT5 alone.
GLenum CompressedFormat(int flag)
{
    switch (flag)
    {
    case kTextureDXT1RGB: return GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
    case kTextureDXT1RGBA: return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    case kTextureDXT3: return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    default: return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    }
}

// Drains earlier errors so the glGetError after the upload reports only that call; the cap of 16
// bounds the loop if errors keep coming.
void ClearGLErrors()
{
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; i++)
    {
    }
}

// PNG stores its integers most significant byte first: bytes 00 00 01 00 give 256.
uint32_t BigEndian32(const unsigned char* bytes)
{
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
}

// The sides a PNG file's header gives; false for a file that does not
// start as a PNG does (other formats are measured once decoded).
bool ReadPngSize(FILE* file, long long* width, long long* height)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char head[24];
    // A file shorter than the 24 header bytes counts as not a PNG. Width sits at offset 16 and
    // height at 20, after the signature, chunk length and the IHDR type at offset 12.
    if (fread(head, 1, sizeof head, file) != sizeof head) return false;
    if (memcmp(head, kSignature, sizeof kSignature) != 0 || memcmp(head + 12, "IHDR", 4) != 0) return false;
    *width = BigEndian32(head + 16);
    *height = BigEndian32(head + 20);
    return true;
}

void SetReason(PictureCheck* check, const char* format, ...) __attribute__((format(printf, 2, 3)));

void SetReason(PictureCheck* check, const char* format, ...)
{
    // A NULL check makes this a no-op, so every caller may pass none; vsnprintf truncates the
    // reason to the 160-byte buffer.
    if (!check) return;
    va_list ap;
    va_start(ap, format);
    vsnprintf(check->reason, sizeof check->reason, format, ap);
    va_end(ap);
}
}

bool PictureFits(long long width, long long height, PictureCheck* check)
{
    // With the default limit of 1024 this is 1048576 pixels. 2048x512 fits and is later tiled,
    // while 2048x1024 is refused; INT_MAX / 4 only lowers the cap for limits above 23170.
    long long most = static_cast<long long>(gMaxTextureSize) * gMaxTextureSize;
    // The upload counts its bytes in an int.
    if (most > INT_MAX / 4) most = INT_MAX / 4;
    // Sides up to the limit keep the product within range.
    if (width > 0 && height > 0 && width <= most && height <= most && width * height <= most) return true;
    SetReason(check, "it is %lli by %lli pixels, more than the %lli pixels of the largest texture the graphics "
              "driver holds", width, height, most);
    return false;
}

bool CheckPictureFile(const char* path, PictureCheck* check)
{
    // Cleared first so a reused record carries no reason or missing flag from an earlier file.
    if (check)
    {
        check->missing = false;
        check->reason[0] = '\0';
    }
    DataFileError error;
    FILE* file = OpenDataFile(path, &error);
    if (!file)
    {
        if (check) check->missing = error.missing;
        // Falls back to "no file" when the opener gave no reason text.
        SetReason(check, "%s", error.reason ? error.reason : "no file");
        return false;
    }
    long long width = 0, height = 0;
    bool png = ReadPngSize(file, &width, &height);
    fclose(file);
    // A file that is not a PNG passes here; its sides are checked after decoding in
    // LoadImagePixels.
    return !png || PictureFits(width, height, check);
}

long long TextureDataSize(int width, int height, int flag)
{
    // A side of zero or below gives -1, so the size checks of the callers refuse it.
    if (width <= 0 || height <= 0) return -1;
    // No buffer can hold a side past 2^24 texels; saying so up front keeps
    // the products below from overflowing for absurd sizes.
    const int kLargestSide = 1 << 24;
    if (width > kLargestSide || height > kLargestSide) return LLONG_MAX;
    long long w = width, h = height;
    switch (flag)
    {
    case kTextureRGBA: return w * h * 4;
    case kTextureSingleTexel: return 4;
    case kTextureDXT1RGB:
    // DXT works in 4x4 blocks rounded up: a 5x5 DXT1 image is 2x2 blocks of 8 bytes, 32 bytes;
    // DXT3/5 use 16 bytes a block, 64; RGBA 5x5 is 100.
    case kTextureDXT1RGBA: return ((w + 3) / 4) * ((h + 3) / 4) * 8;
    case kTextureDXT3:
    case kTextureDXT5: return ((w + 3) / 4) * ((h + 3) / 4) * 16;
    // kTextureNone, kTextureNone2 and unknown flags need no bytes.
    default: return 0;
    }
}

unsigned CreateTextureEx(const void* data, int w, int h, unsigned name, int flag, int size)
{
    if (!data || w <= 0 || h <= 0 || size <= 0) return 0;
    // These two flags upload nothing, so they are refused without a message.
    if (flag == kTextureNone || flag == kTextureNone2) return 0;
    if (flag < kTextureNone || flag > kTextureSingleTexel)
    {
        fprintf(stderr, "Warning: %i is not a valid compression flag!\n", flag);
        return 0;
    }
    // One texel whatever size was given, so it never counts as oversize.
    if (flag == kTextureSingleTexel) w = h = 1;

    long long needed = TextureDataSize(w, h, flag);
    // A huge side gives LLONG_MAX, which always exceeds an int size. Example: a 4x4 RGBA texture
    // needs 64 bytes, so a size of 60 is refused.
    if (needed > size)
    {
        fprintf(stderr, "Texture upload refused: %i bytes given for a %ix%i texture of compression flag %i, which needs %lli\n",
                size, w, h, flag, needed);
        return 0;
    }

    if (w > gMaxTextureSize || h > gMaxTextureSize)
    {
        // Tiles are cut from 4-byte texels; compressed blocks cannot be cut
        // that way.
        if (IsCompressed(flag))
        {
            fprintf(stderr, "Texture upload refused: a compressed %ix%i texture is larger than the maximum size %i\n", w, h,
                    gMaxTextureSize);
            return 0;
        }
        // The returned 0 does not mean failure here; the tiles are in gPendingTiles for the caller
        // to take over.
        CreateTiledTexture(data, w, h, flag, size);
        return 0;
    }

    // The compressed upload goes through a function pointer that is NULL when that entry point was
    // not obtained.
    if (IsCompressed(flag) && !gGL.glCompressedTexImage2D)
    {
        fprintf(stderr, "Texture upload refused: compressed textures are not available\n");
        return 0;
    }

    ClearGLErrors();
    glBindTexture(GL_TEXTURE_2D, 0);
    bool generated = false;
    // Only a name generated here is deleted on a failed upload; a name the caller passed in stays
    // the caller's.
    if (name == 0)
    {
        glGenTextures(1, &name);
        generated = true;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows are read tightly packed, as ExtractSubImage and LoadImagePixels build them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const TextureSettings& s = gTextureSettings;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, s.minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, s.magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, s.baseLevel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, s.maxLevel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, s.wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, s.wrapT);
    // A bad setting must not count as a refused upload.
    ClearGLErrors();

    if (IsCompressed(flag))
        gGL.glCompressedTexImage2D(GL_TEXTURE_2D, 0, CompressedFormat(flag), w, h, 0, static_cast<GLsizei>(needed), data);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);

    GLenum error = glGetError();
    if (error != GL_NO_ERROR)
    {
        fprintf(stderr, "Texture upload refused by OpenGL (error 0x%04X) for a %ix%i texture of compression flag %i\n",
                error, w, h, flag);
        if (generated) glDeleteTextures(1, &name);
        return 0;
    }

    // Runs once per successful upload, so a split image calls it once for each tile.
    if (TextureUploadHook) TextureUploadHook();
    return name;
}

unsigned CreateTexture(const void* data, int width, int height)
{
    return CreateTextureInto(data, width, height, 0);
}

unsigned CreateTextureInto(const void* data, int width, int height, unsigned name)
{
    long long size = TextureDataSize(width, height, kTextureRGBA);
    // The byte count must fit CreateTextureEx's int size: 30000x30000 RGBA is 3.6e9 bytes, so it
    // is refused.
    if (size <= 0 || size > INT_MAX) return 0;
    return CreateTextureEx(data, width, height, name, kTextureRGBA, static_cast<int>(size));
}

unsigned CreateSingleTexelTexture(const void* data, unsigned name)
{
    return CreateTextureEx(data, 1, 1, name, kTextureSingleTexel, 4);
}

void CreateTiledTexture(const void* data, int w, int h, int flag, int size)
{
    int m = gMaxTextureSize;
    // A limit of zero or below would divide by zero in the grid arithmetic below.
    if (!data || w <= 0 || h <= 0 || size <= 0 || m <= 0) return;
    // Tiles of an earlier split that nobody took over are freed here.
    DiscardPendingTiles();
    PendingTiles& p = gPendingTiles;
    p.pending = true;
    // Ceiling division: a 2500x1000 image at a limit of 1024 gives 3 columns and 1 row.
    p.columns = (w + m - 1) / m;
    p.rows = (h + m - 1) / m;
    if (p.columns <= 0 || p.rows <= 0)
    {
        p.pending = false;
        return;
    }
    const int columns = p.columns, rows = p.rows;
    // calloc leaves columns that were never reached NULL, which DiscardPendingTiles skips on the
    // failure path.
    p.tiles = static_cast<unsigned**>(calloc(columns, sizeof(unsigned*)));
    bool allocated = p.tiles != nullptr;
    for (int i = 0; allocated && i < columns; i++)
    {
        p.tiles[i] = static_cast<unsigned*>(calloc(rows, sizeof(unsigned)));
        allocated = p.tiles[i] != nullptr;
        // Every name of a column exists before any upload, so each tile goes into its own name
        // rather than a new one.
        if (allocated) glGenTextures(rows, p.tiles[i]);
    }
    if (!allocated)
    {
        fprintf(stderr, "Cannot split a %ix%i picture into %ix%i tiles: out of memory\n", w, h, columns, rows);
        DiscardPendingTiles();
        return;
    }
    // Size fields are filled only once the whole grid is allocated.
    p.width = w;
    p.height = h;
    p.tileSize = m;
    for (int i = 0; i < p.columns; i++)
    {
        for (int j = 0; j < p.rows; j++)
        {
            int pw = 0, ph = 0, psize = 0;
            // The far edges are clamped by ExtractSubImage. Column 2 of a 2500-wide image covers x
            // 2048 to 2499, a 452-texel piece; row j starts at data row j * m, so tile row 0 is
            // the data's first row.
            unsigned char* piece = ExtractSubImage(data, w, h, i * m, j * m, (i + 1) * m, (j + 1) * m, &pw, &ph, &psize);
            // A piece that cannot be copied leaves its generated name without an image.
            if (!piece) continue;
            // Each piece is at most m a side, so this upload never splits again.
            CreateTextureEx(piece, pw, ph, p.tiles[i][j], flag, psize);
            free(piece);
        }
    }
}

unsigned char* ExtractSubImage(const void* data, int width, int height, int x0, int y0, int x1, int y1, int* outWidth,
                               int* outHeight, int* outSize)
{
    if (outWidth) *outWidth = 0;
    if (outHeight) *outHeight = 0;
    if (outSize) *outSize = 0;
    if (!data || width <= 0 || height <= 0) return nullptr;
    // The rectangle is clamped to the image; one lying wholly outside gives NULL below.
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > width) x1 = width;
    if (y1 > height) y1 = height;
    fprintf(stderr, "Array values %i %i to %i %i\n", x0, y0, x1, y1);
    if (x1 <= x0 || y1 <= y0) return nullptr;
    int w = x1 - x0, h = y1 - y0;
    // The copy is packed at w * 4 bytes a row, while each source row starts width * 4 bytes after
    // the last.
    unsigned char* out = static_cast<unsigned char*>(malloc(static_cast<size_t>(w) * h * 4));
    if (!out)
    {
        fprintf(stderr, "Cannot copy a %ix%i piece of a picture: out of memory\n", w, h);
        return nullptr;
    }
    const unsigned char* in = static_cast<const unsigned char*>(data);
    for (int row = 0; row < h; row++)
    {
        memcpy(out + static_cast<size_t>(row) * w * 4, in + (static_cast<size_t>(y0 + row) * width + x0) * 4,
               static_cast<size_t>(w) * 4);
    }
    fprintf(stderr, " Done\n");
    if (outWidth) *outWidth = w;
    if (outHeight) *outHeight = h;
    if (outSize) *outSize = w * h * 4;
    return out;
}

namespace
{
// Allegro keeps the settings for the next bitmap, which the loads below
// change and never put back.
const ProcessReset kReset("graphics", "Allegro's settings for new bitmaps", [] {
    // The new-bitmap settings are touched only while the Allegro system is installed.
    if (!al_is_system_installed()) return;
    al_set_new_bitmap_flags(ALLEGRO_CONVERT_BITMAP);
    al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ANY_WITH_ALPHA);
});
}

unsigned char* LoadImagePixels(const char* path, int* outWidth, int* outHeight)
{
    if (outWidth) *outWidth = 0;
    if (outHeight) *outHeight = 0;
    if (!path) return nullptr;
    // A picture that is not there is passed over in silence; one that is
    // there but cannot be had is named, with the reason.
    PictureCheck check;
    // Frees any decoded bitmap and names the file with its reason, except for a missing file.
    auto refuse = [&](ALLEGRO_BITMAP* bitmap) -> unsigned char* {
        if (bitmap) al_destroy_bitmap(bitmap);
        if (!check.missing) fprintf(stderr, "Cannot load the picture %s: %s\n", path, check.reason);
        return nullptr;
    };
    if (!CheckPictureFile(path, &check)) return refuse(nullptr);
    // These stay set for later Allegro loads (the window icon).
    al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE);
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP | ALLEGRO_MIN_LINEAR | ALLEGRO_NO_PREMULTIPLIED_ALPHA);
    ALLEGRO_BITMAP* bitmap = al_load_bitmap(path);
    if (!bitmap)
    {
        snprintf(check.reason, sizeof check.reason, "it cannot be decoded as a picture");
        return refuse(nullptr);
    }
    int w = al_get_bitmap_width(bitmap);
    int h = al_get_bitmap_height(bitmap);
    // Formats whose size was not read before decoding are held to the same
    // limit here, before any copy or upload.
    if (!PictureFits(w, h, &check)) return refuse(bitmap);
    // The lock asks for the same layout, so the rows read below are already RGBA bytes.
    ALLEGRO_LOCKED_REGION* region = al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    if (!region)
    {
        snprintf(check.reason, sizeof check.reason, "its pixels cannot be read");
        return refuse(bitmap);
    }
    unsigned char* pixels = static_cast<unsigned char*>(malloc(static_cast<size_t>(w) * h * 4));
    if (!pixels)
    {
        al_unlock_bitmap(bitmap);
        snprintf(check.reason, sizeof check.reason, "no memory for its %ix%i pixels", w, h);
        return refuse(bitmap);
    }
    const unsigned char* rows = static_cast<const unsigned char*>(region->data);
    // Allegro's pitch may be wider than w * 4 or negative, so rows are copied one by one into the
    // packed buffer.
    for (int y = 0; y < h; y++)
        memcpy(pixels + static_cast<size_t>(y) * w * 4, rows + static_cast<ptrdiff_t>(y) * region->pitch, static_cast<size_t>(w) * 4);
    al_unlock_bitmap(bitmap);
    al_destroy_bitmap(bitmap);
    if (outWidth) *outWidth = w;
    if (outHeight) *outHeight = h;
    return pixels;
}

unsigned LoadImageTexture(const char* path)
{
    // Pending tiles belong to the upload that made them: never let a later
    // load take over tiles an earlier one left behind.
    DiscardPendingTiles();
    if (!path) return 0;
    int w = 0, h = 0;
    unsigned char* pixels = LoadImagePixels(path, &w, &h);
    if (!pixels) return 0;
    // An oversize picture gives 0 here with its tiles pending; the pixels can be freed because
    // every tile was copied.
    unsigned name = CreateTexture(pixels, w, h);
    free(pixels);
    return name;
}

void StampTextureSettings(ImageData* image)
{
    // Records the settings in force so a later UploadImageData reproduces them whatever the global
    // settings are by then.
    if (image) image->settings = gTextureSettings;
}

unsigned UploadImageData(ImageData* image)
{
    if (!image) return 0;
    // Only a file load takes tiles over; a lump image that does not fit
    // is refused instead of leaving tiles behind.
    if (image->width > gMaxTextureSize || image->height > gMaxTextureSize)
    {
        fprintf(stderr, "Texture upload refused: a %ix%i image is larger than the maximum size %i\n", image->width,
                image->height, gMaxTextureSize);
        return 0;
    }
    // The record's settings are swapped in only for this upload; CreateTextureEx returns normally
    // on every path, so the restore below always runs.
    TextureSettings saved = gTextureSettings;
    gTextureSettings = image->settings;
    // A non-zero glName in the record is uploaded into; 0 makes a new name.
    unsigned name = CreateTextureEx(image->data.get(), image->width, image->height, static_cast<unsigned>(image->glName),
                                    image->compression, image->dataSize);
    gTextureSettings = saved;
    return name;
}
