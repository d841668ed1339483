#pragma once

#include "graphics/FileBuffer.h"
#include "graphics/LumpFormat.h"

#include <cstdint>

class PaletteSwap;
class Texture;
struct ImageData;
struct TarballScript;

struct LumpDirectoryEntry
{
    uint64_t offset;
    char* name;  // in the manager's block of names
};

// Holds the one open VLF file, read whole into memory, finds lumps by name
// through the file's sorted directory and stands the read cursor on a lump's
// payload; the readers then decode the payload.
//
// Records that keep lump data (a level's chunk images and masks) hold views
// into the file's buffer rather than copies: the buffer stays alive as long
// as the file is open or any such record lives.
//
// A lump file is outside input: the directory is checked against the file's
// real size when it is opened, and every reader checks each count, length
// and size it reads against the bytes that remain. A damaged file or lump is
// refused with a message naming the file and the lump.
class VeskoLumpManager
{
public:
    VeskoLumpManager();
    ~VeskoLumpManager();

    VeskoLumpManager(const VeskoLumpManager&) = delete;
    VeskoLumpManager& operator=(const VeskoLumpManager&) = delete;

    // Closes whatever is open and opens the file; opening the file already
    // open does nothing. Nothing is open afterwards when the file cannot be
    // read or its directory does not fit it.
    void Open(const char* path);
    void Close();

    bool IsFileOpen() const { return open; }
    const char* GetOpenPath() const { return path; }
    unsigned GetLumpCount() const { return lumpCount; }
    const char* GetHeader() const { return header; }
    // Name of directory entry i, NULL outside the directory.
    const char* GetLumpName(int i) const;

    // Binary search of the directory between lo and hi (inclusive).
    int FindLump(const char* name, int lo, int hi) const;
    // Stands the cursor on the payload of the named lump when its stored
    // tag begins with tag; false when it is missing or of another type.
    bool SeekToLump(const char* name, const char* tag);
    bool SeekToLumpByIndex(int i);

    // Set just before reading an optional image lump, so that its absence is
    // not reported; cleared by that lookup.
    void SetQuiet(bool quietFlag) { quiet = quietFlag; }

    // The readers.
    ImageData* LoadImageData(const char* name);
    Texture* ExtractBitmap(const char* name);
    TarballScript* LoadTarballScript(int index);
    // The map type byte of a MAPINFO lump, the cursor left on the field
    // after it; -1 when there is none. The world's map readers
    // (world/LumpMapReader.h) read the rest.
    int GetMapType(const char* name);
    PaletteSwap* ExtractPalette(const char* name);

    // Reports a damaged lump of the open file (forced, to the error stream):
    // the file, the lump and what is wrong. The detail is a format of engine
    // code; names from the file go through "%s".
    void ReportDamage(const char* lump, const char* detail, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;

    // Bounded reads from the cursor: false (the value zeroed) when the
    // bytes are not there.
    bool ReadU8(uint8_t* value);
    bool ReadU16(uint16_t* value);
    bool ReadU32(uint32_t* value);
    bool ReadI32(int32_t* value);
    bool ReadU64(uint64_t* value);
    // A length byte and that many bytes, as a new zero-terminated text;
    // NULL when the bytes run past the end of the file.
    char* ReadShortText();
    // The next n bytes in place (valid while the file stays open), moving
    // past them; NULL when fewer remain.
    const uint8_t* ReadSpan(int n);
    // The same bytes as a view that keeps the file's buffer alive after the
    // file is closed, for records that keep their data where the one read
    // of the file put it.
    SharedBytes ShareSpan(int n);
    // Bytes left between the cursor and the end of the file.
    int GetRemaining() const;

private:
    bool ReadDirectory();
    // Checks an IMAGE's sizes against the bytes there; reports and refuses.
    bool ImageFieldsFit(const char* name, const ImageData* image, int32_t dataSize);

    bool open;
    char* path;
    char header[kLumpHeaderSize + 1];
    FileBuffer* buffer;
    unsigned lumpCount;
    LumpDirectoryEntry* directory;
    char* names;  // every directory name, each terminated
    bool quiet;
};

VeskoLumpManager* GetVeskoLumpManager();
