/*
 * Loads a VLF file whole into a FileBuffer and reads its directory into an entry array plus a
 * single block of names. It then serves lookups and bounded reads against that buffer. Seeking
 * finds a lump by binary search, which relies on the directory names being in strcmp order, and
 * checks the lump's stored tag. The Read helpers then move the buffer's cursor through the
 * payload, each checking the remaining bytes first. Every failure inside Open ends in Close, which
 * frees everything and resets the state, so the seek calls fail and the readers return nothing
 * until a later Open succeeds.
 */
#include "graphics/VeskoLumpManager.h"

#include "core/DebugPrint.h"
#include "core/TextHelpers.h"
#include "graphics/FileBuffer.h"
#include "graphics/QuietPrintLevel.h"
#include "platform/DataFile.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

VeskoLumpManager::VeskoLumpManager()
    : open(false), path(nullptr), buffer(nullptr), lumpCount(0), directory(nullptr), names(nullptr), quiet(false)
{
    // The header is zeroed so that GetHeader returns an empty text before any file is read.
    memset(header, 0, sizeof(header));
}

VeskoLumpManager::~VeskoLumpManager()
{
    Close();
}

void VeskoLumpManager::Close()
{
    // Every pointer is nulled after release, so Close can run repeatedly, as the failure paths and
    // the destructor both do.
    open = false;
    free(path);
    path = nullptr;
    delete buffer;
    buffer = nullptr;
    free(directory);
    directory = nullptr;
    free(names);
    names = nullptr;
    lumpCount = 0;
    memset(header, 0, sizeof(header));
}

void VeskoLumpManager::Open(const char* newPath)
{
    if (!newPath) return;
    // Reopening the path already open keeps the loaded buffer and leaves the cursor where it is.
    if (open && path && strcmp(path, newPath) == 0) return;
    Close();
    open = true;
    buffer = new FileBuffer();
    DataFileError error;
    if (!buffer->Load(newPath, &error))
    {
        if (error.missing) fprintf(stderr, "VeskoLumpManager:  Error, could not find %s\n", newPath);
        else fprintf(stderr, "VeskoLumpManager:  Error, could not read %s (%s)\n", newPath, error.reason);
        Close();
        return;
    }
    path = CopyString(newPath);
    // path is set before ReadDirectory so that ReportDamage can name the file.
    if (!ReadDirectory()) Close();
}

bool VeskoLumpManager::ReadDirectory()
{
    int size = buffer->GetSize();
    if (size < kLumpDirectoryStart)
    {
        ReportDamage("(header)", "the file is %i bytes long, shorter than its %i-byte header and lump count", size,
                     kLumpDirectoryStart);
        return false;
    }
    buffer->Read(header, 1, kLumpHeaderSize);
    // The array has one byte more than the header, so it can be terminated in place.
    header[kLumpHeaderSize] = '\0';
    uint32_t count = 0;
    ReadU32(&count);
    // Refuse a count the file cannot hold before allocating anything for it.
    if (count > static_cast<uint32_t>((size - kLumpDirectoryStart) / kLumpMinDirectoryEntry))
    {
        ReportDamage("(directory)", "a directory of %u lumps does not fit in the %i bytes of the file", count, size);
        return false;
    }
    // At least one entry is allocated, so directory is non-null even with zero lumps.
    directory = static_cast<LumpDirectoryEntry*>(calloc(count ? count : 1, sizeof(LumpDirectoryEntry)));
    // One block holds every name, so that a map's hundreds of lumps cost
    // one allocation: first the bytes of the names the file holds, with
    // their terminators (a name cut off by the end counts in full).
    const unsigned char* data = buffer->GetData();
    size_t nameBytes = 0;
    long long at = kLumpDirectoryStart;
    // This first pass sizes the names block from the length bytes; names "A" and "BC" need 2 + 3 =
    // 5 bytes. It stops at the end of the buffer, where the second pass then fails.
    for (uint32_t i = 0; i < count && at < size; i++)
    {
        nameBytes += data[at] + 1u;
        at += 1 + data[at] + kLumpOffsetSize;
    }
    names = static_cast<char*>(malloc(nameBytes ? nameBytes : 1));
    char* nextName = names;
    for (uint32_t i = 0; i < count; i++)
    {
        uint8_t length = 0;
        // ReadU32 above left the cursor just after the count, so this reads the first entry's
        // length byte.
        const uint8_t* text = ReadU8(&length) ? ReadSpan(length) : nullptr;
        if (!text)
        {
            // lumpCount covers only the entries whose names have been filled in.
            lumpCount = i;
            ReportDamage("(directory)", "the name of entry %u runs past the end of the file", i);
            return false;
        }
        char* name = nextName;
        memcpy(name, text, length);
        name[length] = '\0';
        nextName += length + 1;
        directory[i].name = name;
        lumpCount = i + 1;
        uint64_t offset = 0;
        if (!ReadU64(&offset))
        {
            ReportDamage(name, "its directory entry is cut off by the end of the file");
            return false;
        }
        directory[i].offset = offset;
        // Only the low 32 bits of an offset are used.
        uint32_t start = static_cast<uint32_t>(offset);
        // Testing start > size first keeps the subtraction from wrapping. The offset must also
        // leave room for a whole tag: a start of size minus 2 fails whenever kLumpTagSize exceeds
        // 2.
        if (start > static_cast<uint32_t>(size) || static_cast<uint32_t>(size) - start < kLumpTagSize)
        {
            ReportDamage(name, "its offset %u is past the end of the file (%i bytes)", start, size);
            return false;
        }
    }
    lumpCount = count;
    return true;
}

void VeskoLumpManager::ReportDamage(const char* lump, const char* detail, ...)
{
    char text[512];
    va_list args;
    va_start(args, detail);
    // vsnprintf truncates a detail longer than 511 characters.
    vsnprintf(text, sizeof(text), detail, args);
    va_end(args);
    DebugForcePrint("VeskoLumpManager:  Error, damaged lump file %s, lump %s: %s\n", path ? path : "(none)",
                    lump ? lump : "(none)", text);
}

const char* VeskoLumpManager::GetLumpName(int i) const
{
    if (!open || i < 0 || static_cast<unsigned>(i) >= lumpCount) return nullptr;
    return directory[i].name;
}

int VeskoLumpManager::FindLump(const char* name, int lo, int hi) const
{
    if (!name || !directory) return -1;
    // The callers search the whole directory; keep any range inside it.
    if (lo < 0) lo = 0;
    // Both ends are clamped into the directory; with zero lumps hi becomes -1 and the loop never
    // runs.
    if (hi > static_cast<int>(lumpCount) - 1) hi = static_cast<int>(lumpCount) - 1;
    while (lo <= hi)
    {
        int mid = lo + (hi - lo) / 2;
        int order = strcmp(name, directory[mid].name);
        if (order == 0) return mid;
        if (order < 0) hi = mid - 1;
        else lo = mid + 1;
    }
    return -1;
}

bool VeskoLumpManager::SeekToLump(const char* name, const char* tag)
{
    if (!open || !name || !tag) return false;
    QuietPrintLevel printLevel;
    DebugPrint("Seeking to %s\n", name);
    int slot = FindLump(name, 0, static_cast<int>(lumpCount) - 1);
    if (slot < 0)
    {
        DebugPrint("Lump wasn't found\n");
        return false;
    }
    DebugPrint("Slot %i\n", slot);
    // As in ReadDirectory, only the low 32 bits are used, which were checked to leave room for the
    // tag.
    uint32_t start = static_cast<uint32_t>(directory[slot].offset);
    DebugPrint("Position %i\n", static_cast<int>(start));
    // Clearing the flag keeps an earlier failed read from failing this check.
    buffer->ClearFailure();
    buffer->Seek(static_cast<int>(start));
    char stored[kLumpTagSize + 1];
    buffer->Read(stored, 1, kLumpTagSize);
    stored[kLumpTagSize] = '\0';
    DebugPrint("Check %s vs %s\n", stored, tag);
    size_t length = strlen(tag);
    // The tag is matched as a prefix: only its own length is compared, so a shorter tag matches
    // any stored tag that begins with it. A tag longer than kLumpTagSize never matches.
    if (buffer->HasFailed() || length > kLumpTagSize || memcmp(stored, tag, length) != 0)
    {
        DebugPrint("Lump was of the wrong type\n");
        return false;
    }
    DebugPrint("Finished, Header was %s\n", stored);
    return true;
}

bool VeskoLumpManager::SeekToLumpByIndex(int i)
{
    if (!open || i < 0 || static_cast<unsigned>(i) >= lumpCount) return false;
    buffer->ClearFailure();
    // Unlike SeekToLump, this skips the stored tag without checking it.
    buffer->Seek(static_cast<int>(static_cast<uint32_t>(directory[i].offset)));
    char stored[kLumpTagSize];
    buffer->Read(stored, 1, kLumpTagSize);
    return !buffer->HasFailed();
}

int VeskoLumpManager::GetRemaining() const
{
    return buffer ? buffer->GetRemaining() : 0;
}

bool VeskoLumpManager::ReadU8(uint8_t* value)
{
    const uint8_t* b = ReadSpan(1);
    *value = b ? b[0] : 0;
    return b != nullptr;
}

bool VeskoLumpManager::ReadU16(uint16_t* value)
{
    const uint8_t* b = ReadSpan(2);
    *value = b ? LumpU16At(b) : 0;
    return b != nullptr;
}

bool VeskoLumpManager::ReadU32(uint32_t* value)
{
    const uint8_t* b = ReadSpan(4);
    *value = b ? LumpU32At(b) : 0;
    return b != nullptr;
}

bool VeskoLumpManager::ReadI32(int32_t* value)
{
    uint32_t bits = 0;
    bool ok = ReadU32(&bits);
    *value = static_cast<int32_t>(bits);
    return ok;
}

bool VeskoLumpManager::ReadU64(uint64_t* value)
{
    uint32_t low = 0, high = 0;
    *value = 0;
    // Checking all 8 bytes first means a failed read never consumes a half. The low half comes
    // first in the file.
    if (GetRemaining() < 8) return false;
    ReadU32(&low);
    ReadU32(&high);
    *value = (static_cast<uint64_t>(high) << 32) | low;
    return true;
}

char* VeskoLumpManager::ReadShortText()
{
    uint8_t length = 0;
    // On failure the cursor stays just after the length byte. The caller frees the returned text.
    if (!ReadU8(&length) || GetRemaining() < length) return nullptr;
    char* text = static_cast<char*>(malloc(static_cast<size_t>(length) + 1));
    buffer->Read(text, 1, length);
    text[length] = '\0';
    return text;
}

const uint8_t* VeskoLumpManager::ReadSpan(int n)
{
    // The pointer is into the buffer's own data and moves nothing but the cursor.
    if (!buffer || n < 0 || GetRemaining() < n) return nullptr;
    const uint8_t* at = buffer->GetData() + buffer->GetCursor();
    buffer->Seek(buffer->GetCursor() + n);
    return at;
}

SharedBytes VeskoLumpManager::ShareSpan(int n)
{
    if (!buffer || n < 0 || GetRemaining() < n) return nullptr;
    SharedBytes at = buffer->Share(buffer->GetCursor(), n);
    buffer->Seek(buffer->GetCursor() + n);
    return at;
}

int VeskoLumpManager::GetMapType(const char* name)
{
    if (!IsFileOpen() || !name) return -1;
    QuietPrintLevel printLevel;
    DebugPrint("Finding map type in %s\n", name);
    // The lump must carry the MAPINFO tag.
    if (!SeekToLump(name, kLumpTagMapInfo))
    {
        DebugPrint("Error in VLF file\n");
        return -1;
    }
    uint8_t type = 0;
    // The cursor is left just after the type byte, where the map readers continue.
    if (!ReadU8(&type))
    {
        ReportDamage(name, "the MAPINFO ends before its map type");
        return -1;
    }
    DebugPrint("Map type %i\n", type);
    return type;
}
