#pragma once

// The layout of a VLF lump file, shared by the readers of the lump manager
// and by tools/vlfmake, which writes the game's data. Integers are
// little-endian; a "short text" is a length byte and that many bytes, with
// no terminator.
//
// File:   a 16-byte header (kept as text, not examined), the lump count n
//         (u32), then n directory entries sorted by the byte order of their
//         names (strcmp), each a short text name (1 to 255 bytes, unique)
//         and the lump's absolute offset (u64, of which the low 32 bits are
//         used).
// Lump:   a type tag of 10 bytes (the type name, padded; only the name's
//         own bytes are compared) and the payload right behind it. Lumps
//         may lie anywhere after the directory, in any order.

#include "graphics/TextureUpload.h"

#include <cstdint>
#include <string>

// The little-endian integers at p.
inline uint16_t LumpU16At(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t LumpU32At(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

const int kLumpHeaderSize = 16;
const int kLumpCountSize = 4;
const int kLumpDirectoryStart = kLumpHeaderSize + kLumpCountSize;
const int kLumpOffsetSize = 8;
// The smallest directory entry: a length byte, an empty name, the offset.
const int kLumpMinDirectoryEntry = 1 + kLumpOffsetSize;
const int kLumpMaxNameLength = 255;
const int kLumpTagSize = 10;
// Offsets are used through their low 32 bits and files are indexed with an
// int, so no lump file is larger.
const long long kLumpMaxFileSize = 0x7FFFFFFF;

// Type tags.
const char* const kLumpTagImage = "IMAGE";
const char* const kLumpTagMapInfo = "MAPINFO";
const char* const kLumpTagClip = "CLIP";
const char* const kLumpTagPalette = "PALETTE";
// A script lump's tag is not examined; this is the one the tool writes.
const char* const kLumpTagScript = "SCRIPT";

// IMAGE: the compression flag (u8, the flags of TextureCompression: the tool
// writes kTextureRGBA or kTextureDXT1RGBA); seven i32 fields: full width,
// full height, trim offset x, trim offset y, width, height and the data size
// d; d bytes of texels (RGBA rows bottom row first, or S3TC blocks in GL's
// order); the region count r (u8) and r regions of four i16.
const int kImageFieldCount = 7;
const int kImageHeaderSize = 1 + 4 * kImageFieldCount;
const int kImageRegionSize = 4 * 2;

// MAPINFO: the map type (u8); for a line-art level then six i32 fields
// (columns, rows, unused, chunk width, chunk height, unused), the short
// text lump-name prefixes of the back layer, the front layer and the
// collision masks, the extra value (u8) and the extra text (short text).
const int kMapTypeLineart = 1;
const int kMapInfoFieldCount = 6;
// The map information lump of every map file.
const char* const kMapInfoLumpName = "AMapInfo";

// CLIP: an unused byte, the width w (u16), the height h (u16), the data
// size s (u32), then the mask: h rows from the top, each of ClipRowBytes(w)
// bytes; bit k of a row's byte b (least significant first) is the pixel
// x = 8b + k, set where it is solid; bits past w are ignored.
const int kClipHeaderSize = 1 + 2 + 2 + 4;
inline unsigned ClipRowBytes(unsigned width)
{
    return (width + 7) / 8;
}

// PALETTE: the colour count n (i32), n source colours of three bytes (red,
// green, blue), the palette count m (i32), then per palette its short text
// name of at most kPaletteMaxName bytes and n colours.
const int kPaletteMaxName = 63;

// Script: the source size z (u32), then z bytes of Lua source.
const int kScriptHeaderSize = 4;

// The lump of chunk (column, row) of a map layer: the layer's prefix
// followed by the column and the row in at least three digits each.
// (Formatted by hand: a map load makes three names a chunk.)
inline void AppendChunkNumber(std::string* name, unsigned value)
{
    char digits[10];
    int count = 0;
    do
    {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count < 3) digits[count++] = '0';
    while (count > 0) name->push_back(digits[--count]);
}

inline std::string ChunkLumpName(const std::string& prefix, unsigned column, unsigned row)
{
    std::string name;
    name.reserve(prefix.size() + 6);
    name += prefix;
    AppendChunkNumber(&name, column);
    AppendChunkNumber(&name, row);
    return name;
}
