// The IMAGE lump reader of the VeskoLumpManager.
#include "graphics/VeskoLumpManager.h"

#include "core/DebugPrint.h"
#include "graphics/ImageData.h"
#include "graphics/QuietPrintLevel.h"
#include "graphics/Texture.h"
#include "graphics/TextureUpload.h"

#include <cstdlib>

namespace
{
// Far beyond the largest texture any GL accepts; a side above this is damage.
const int32_t kMaxImageSide = 1 << 20;
}

// Returns nullptr when no file is open, the name is null, the IMAGE lump is not found or its
// header, data or region list fails a check. Every failure after the ImageData is created deletes
// it first. A lump whose flag byte is kTextureNone returns early with no data, no region list and
// its compression left as StampTextureSettings set it. Every other lump must carry its seven
// fields, its texel bytes and its region list in that order, or nullptr is returned.
ImageData* VeskoLumpManager::LoadImageData(const char* name)
{
    if (!IsFileOpen() || !name) return nullptr;
    // Hides the DebugPrint progress texts below until this function returns.
    QuietPrintLevel printLevel;
    DebugPrint("Loading Image Data %s\n", name);
    bool wasQuiet = quiet;
    quiet = false;
    if (!SeekToLump(name, kLumpTagImage))
    {
        // Tests the value captured on entry, since quiet was cleared just above.
        if (!wasQuiet) DebugForcePrint("Error in VLF file\n");
        return nullptr;
    }
    ImageData* image = new ImageData();
    StampTextureSettings(image);

    uint8_t flag = 0;
    bool ok = ReadU8(&flag);
    // A failed read leaves ok false, so the branch below reports it as a cut-off header.
    if (ok && flag == kTextureNone)
    {
        // Kept as it is: the record without texels fails its upload.
        DebugForcePrint("Compression error in %s\n", name);
        return image;
    }
    // The seven fields in one bounded read.
    const uint8_t* head = ok ? ReadSpan(4 * kImageFieldCount) : nullptr;
    if (!head)
    {
        ReportDamage(name, "the IMAGE header is cut off by the end of the file");
        delete image;
        return nullptr;
    }
    int32_t fields[kImageFieldCount];
    // Each field is read as an unsigned 32-bit value and then reinterpreted as signed, so
    // 0xFFFFFFFF becomes -1 and ImageFieldsFit rejects it as a negative size.
    for (int i = 0; i < kImageFieldCount; i++) fields[i] = static_cast<int32_t>(LumpU32At(head + 4 * i));
    image->compression = flag;
    image->fullWidth = fields[0];
    image->fullHeight = fields[1];
    image->offsetX = fields[2];
    image->offsetY = fields[3];
    image->width = fields[4];
    image->height = fields[5];
    int32_t dataSize = fields[6];
    DebugPrint("Compress type %i\n", flag);
    DebugPrint("Statistcs read %i %i\n", image->fullWidth, image->fullHeight);
    DebugPrint("Raw data to read: %s %i bytes\n", name, dataSize);

    // ImageFieldsFit has already reported the reason, so only the cleanup is left here.
    if (!ImageFieldsFit(name, image, dataSize))
    {
        delete image;
        return nullptr;
    }
    // The texels stay where the file's one read put them: copying them out
    // would touch as much fresh memory again as the read itself.
    image->data = ShareSpan(dataSize);
    image->dataSize = dataSize;
    DebugPrint("Data read successfully\n");
    uint8_t regions = 0;
    // The count byte allows at most 255 regions. Checking the bytes left before the calloc means
    // the unchecked ReadU16 calls below stay inside the file.
    if (!ReadU8(&regions) || GetRemaining() < kImageRegionSize * regions)
    {
        ReportDamage(name, "its region list is cut off by the end of the file");
        delete image;
        return nullptr;
    }
    image->regionCount = regions;
    if (regions) image->regions = static_cast<TextureRegion*>(calloc(regions, sizeof(TextureRegion)));
    for (int i = 0; i < regions; i++)
    {
        uint16_t v[4];
        for (int k = 0; k < 4; k++) ReadU16(&v[k]);
        // Each unsigned 16-bit value is reinterpreted as signed, so 0xFFFF becomes -1.
        image->regions[i] = TextureRegion{static_cast<int16_t>(v[0]), static_cast<int16_t>(v[1]),
                                          static_cast<int16_t>(v[2]), static_cast<int16_t>(v[3])};
    }
    DebugPrint("Image data loaded\n");
    return image;
}

// Runs four checks in order and reports only the first one that fails. Sizes must not be negative,
// width and height must be at most kMaxImageSide, the data size must be between 0 and the bytes
// left, and the data must hold at least what the format needs. The full size is checked only for
// sign.
bool VeskoLumpManager::ImageFieldsFit(const char* name, const ImageData* image, int32_t dataSize)
{
    if (image->width < 0 || image->height < 0 || image->fullWidth < 0 || image->fullHeight < 0)
    {
        ReportDamage(name, "the IMAGE has a negative size");
        return false;
    }
    if (image->width > kMaxImageSide || image->height > kMaxImageSide)
    {
        ReportDamage(name, "a size of %ix%i is beyond any texture", image->width, image->height);
        return false;
    }
    if (dataSize < 0 || dataSize > GetRemaining())
    {
        ReportDamage(name, "its data size of %i bytes is more than the %i bytes left in the file", dataSize,
                     GetRemaining());
        return false;
    }
    // The upload reads as many bytes as the format needs for the size.
    long long needed = TextureDataSize(image->width, image->height, image->compression);
    if (needed > dataSize)
    {
        ReportDamage(name, "its %i bytes of data are too few for a %ix%i image of compression %i (%lli needed)",
                     dataSize, image->width, image->height, image->compression, needed);
        return false;
    }
    return true;
}

// Reads the ImageData, uploads it, wraps the GL name in a Texture that owns it, and then deletes
// the ImageData in both outcomes. An upload result of 0 counts as failure, which includes the
// kTextureNone record without texels.
Texture* VeskoLumpManager::ExtractBitmap(const char* name)
{
    if (!IsFileOpen() || !name) return nullptr;
    QuietPrintLevel printLevel;
    DebugPrint("Loading Image %s\n", name);
    ImageData* image = LoadImageData(name);
    if (!image)
    {
        DebugForcePrint("Failed, can't find data\n");
        return nullptr;
    }
    unsigned glName = UploadImageData(image);
    if (!glName)
    {
        DebugForcePrint("Failed, error uploading the data\n");
        delete image;
        return nullptr;
    }
    Texture* texture = new Texture();
    // Must come before the size setters, because SetGLTexture reads the size back from GL and
    // overwrites width and fullWidth.
    texture->SetGLTexture(glName, true);
    texture->SetOffset(image->offsetX, image->offsetY);
    texture->SetFullSize(image->fullWidth, image->fullHeight);
    texture->SetSize(image->width, image->height);
    // Read back only if it is ever drawn as a background pack.
    if (image->compression == kTextureRGBA) texture->SetSampling(image->settings);
    texture->SetRegionCount(image->regionCount);
    for (int i = 0; i < image->regionCount; i++)
    {
        const TextureRegion& r = image->regions[i];
        // Packs each pair of int16 values into one 32-bit value, low half first, which
        // SetRegionFromPairs splits back. For example a = -1 and b = 2 give 0x0002FFFF.
        uint32_t first = static_cast<uint16_t>(r.a) | (static_cast<uint32_t>(static_cast<uint16_t>(r.b)) << 16);
        uint32_t second = static_cast<uint16_t>(r.c) | (static_cast<uint32_t>(static_cast<uint16_t>(r.d)) << 16);
        texture->SetRegionFromPairs(i, first, second);
    }
    delete image;
    DebugPrint("Lump uploaded successfully\n");
    return texture;
}
