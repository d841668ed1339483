// vlfmake: writes VLF lump files for the game: a map cut into chunks from
// PNG layers and a collision picture, IMAGE lumps (RGBA or DXT1), PALETTE
// lumps and a script tarball from a folder of Lua files.

#include "graphics/LumpFormat.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
// Printed to stdout for --help, and to stderr after the first-argument error.
const char* kUsage =
    "Usage: vlfmake OUTPUT.vlf [options]\n"
    "\n"
    "Writes one VLF lump file holding every lump the options ask for.\n"
    "\n"
    "Map (a level of chunks, described by the lump \"AMapInfo\"):\n"
    "  --map-back FILE.png     back layer picture (required for a map)\n"
    "  --map-front FILE.png    front layer picture (optional, same size)\n"
    "  --map-clip FILE.png     collision picture (required for a map, same size):\n"
    "                          a pixel is solid where it is opaque (alpha >= 128)\n"
    "                          and dark (red + green + blue < 384)\n"
    "  --chunk WxH             chunk size in pixels (default 256x256)\n"
    "  --names BACK FRONT CLIP lump-name prefixes of the layers and masks\n"
    "                          (default B F C); chunk (c, r) of a layer is\n"
    "                          its prefix followed by c and r in three digits\n"
    "  --extra VALUE TEXT      the map's extra value (0-255) and text\n"
    "  --map-dxt1              store the chunk layers as DXT1\n"
    "\n"
    "Other lumps (each option may be given many times):\n"
    "  --image NAME FILE.png   an IMAGE lump in RGBA\n"
    "  --image-dxt1 NAME FILE.png\n"
    "                          an IMAGE lump compressed as DXT1\n"
    "  --palette NAME FILE     a PALETTE lump from a text file: the first line\n"
    "                          lists the source colours as RRGGBB hex words, each\n"
    "                          further line a palette name and as many colours\n"
    "  --scripts DIR           a script tarball: every .lua file below DIR\n"
    "                          (at least one), named by its path relative to DIR\n"
    "\n"
    "  --help                  this text\n"
    "\n"
    "Image rows are stored bottom row first. Lump names are at most 255 bytes\n"
    "and must be unique; the directory is written sorted by name.\n";

// One named lump; its bytes are the body placed after the directory, and WriteLumpFile sorts the
// lumps by name.
struct Lump
{
    std::string name;
    std::vector<uint8_t> bytes;
};

// Four bytes per pixel in R, G, B, A order; callers of At must keep x and y inside the picture.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Fills in at most two string arguments, so callers with fewer placeholders add trailing "%s" that
// take the empty defaults; it returns false, so "return Fail(...)" ends a bool function.
bool Fail(const char* format, const char* a = "", const char* b = "")
{
    fprintf(stderr, "vlfmake: ");
    fprintf(stderr, format, a, b);
    fprintf(stderr, "\n");
    return false;
}

void PutU8(std::vector<uint8_t>& out, unsigned v)
{
    out.push_back(static_cast<uint8_t>(v));
}

// Little-endian: 0x1234 is written as 34 then 12.
void PutU16(std::vector<uint8_t>& out, unsigned v)
{
    PutU8(out, v & 0xFF);
    PutU8(out, (v >> 8) & 0xFF);
}

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; i++) PutU8(out, (v >> (8 * i)) & 0xFF);
}

void PutU64(std::vector<uint8_t>& out, uint64_t v)
{
    // The low word goes first, so the 64-bit value stays little-endian too.
    PutU32(out, static_cast<uint32_t>(v));
    PutU32(out, static_cast<uint32_t>(v >> 32));
}

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    // The tag is padded with zeros to kLumpTagSize and must not be longer than that.
    char padded[kLumpTagSize] = {0};
    memcpy(padded, tag, strlen(tag));
    out.insert(out.end(), padded, padded + kLumpTagSize);
}

bool PutShortText(std::vector<uint8_t>& out, const std::string& text, const char* what)
{
    // The length byte holds at most 255, the longest lump name.
    if (text.size() > kLumpMaxNameLength) return Fail("%s \"%s\" is longer than 255 bytes", what, text.c_str());
    // One length byte followed by the bytes, with no terminator.
    PutU8(out, static_cast<unsigned>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    return true;
}

bool LoadPicture(const char* path, Picture* picture)
{
    // ABGR_8888_LE keeps the bytes of each pixel in memory as R, G, B, A; a memory bitmap without
    // premultiplied alpha keeps the colours as they are stored in the file.
    al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE);
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP | ALLEGRO_NO_PREMULTIPLIED_ALPHA);
    ALLEGRO_BITMAP* bitmap = al_load_bitmap(path);
    if (!bitmap) return Fail("cannot read the picture %s (missing, or not an image file)", path);
    picture->width = al_get_bitmap_width(bitmap);
    picture->height = al_get_bitmap_height(bitmap);
    picture->rgba.assign(static_cast<size_t>(picture->width) * picture->height * 4, 0);
    ALLEGRO_LOCKED_REGION* region =
        al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    if (!region)
    {
        al_destroy_bitmap(bitmap);
        return Fail("cannot read the pixels of %s", path);
    }
    for (int y = 0; y < picture->height; y++)
    {
        // Rows are copied one at a time because the locked region's pitch need not equal width *
        // 4.
        const uint8_t* row = static_cast<const uint8_t*>(region->data) + static_cast<ptrdiff_t>(y) * region->pitch;
        memcpy(&picture->rgba[static_cast<size_t>(y) * picture->width * 4], row, static_cast<size_t>(picture->width) * 4);
    }
    al_unlock_bitmap(bitmap);
    al_destroy_bitmap(bitmap);
    return true;
}

// --- DXT1 -----------------------------------------------------------------

unsigned To565(const uint8_t* c)
{
    // Keeps the top 5, 6 and 5 bits: (255, 128, 0) gives 0xF800 | 0x400 = 0xFC00.
    return ((c[0] >> 3) << 11) | ((c[1] >> 2) << 5) | (c[2] >> 3);
}

void From565(unsigned v, int* rgb)
{
    // Scales back to 0-255: 31 gives 255, and a green of 32 out of 63 gives 8160 / 63 = 129.
    rgb[0] = ((v >> 11) & 31) * 255 / 31;
    rgb[1] = ((v >> 5) & 63) * 255 / 63;
    rgb[2] = (v & 31) * 255 / 31;
}

// One 4x4 block of texels (row 0 first): punch-through alpha when any texel
// is transparent, four colours otherwise; the ends are the two opaque
// texels farthest apart, so a block of two flat colours keeps both exactly.
void EncodeBlock(const uint8_t texels[16][4], std::vector<uint8_t>& out)
{
    bool transparent = false;
    int ends[2] = {-1, -1};
    // Starts at -1 so that the first opaque texel, paired with itself at distance 0, sets both
    // ends; a block with a single opaque texel ends up with both ends on it.
    int farthest = -1;
    for (int i = 0; i < 16; i++)
    {
        if (texels[i][3] < 128)
        {
            transparent = true;
            continue;
        }
        for (int j = i; j < 16; j++)
        {
            if (texels[j][3] < 128) continue;
            int d = 0;
            for (int k = 0; k < 3; k++) d += (texels[i][k] - texels[j][k]) * (texels[i][k] - texels[j][k]);
            if (d > farthest)
            {
                farthest = d;
                ends[0] = i;
                ends[1] = j;
            }
        }
    }
    // A fully transparent block leaves both ends at -1, so both colours become 0.
    unsigned c0 = ends[0] >= 0 ? To565(texels[ends[0]]) : 0, c1 = ends[1] >= 0 ? To565(texels[ends[1]]) : 0;
    // Four-colour mode needs c0 > c1, three-colour (with transparency) c0 <= c1.
    if (transparent ? c0 > c1 : c0 < c1) std::swap(c0, c1);
    // Equal ends in an opaque block would select three-colour mode, so one colour is moved by one
    // step to make c0 > c1: c0 = c1 = 0 becomes c0 = 1, c1 = 0.
    if (!transparent && c0 == c1)
    {
        if (c1 > 0) c1--;
        else c0++;
    }
    int p[4][3];
    From565(c0, p[0]);
    From565(c1, p[1]);
    int colours = transparent ? 3 : 4;
    for (int k = 0; k < 3; k++)
    {
        if (transparent)
        {
            // In three-colour mode the third colour is the midpoint, and index 3 is left for
            // transparent texels.
            p[2][k] = (p[0][k] + p[1][k]) / 2;
        }
        else
        {
            // The two extra colours lie one third and two thirds of the way from c0 to c1.
            p[2][k] = (2 * p[0][k] + p[1][k]) / 3;
            p[3][k] = (p[0][k] + 2 * p[1][k]) / 3;
        }
    }
    uint32_t indices = 0;
    for (int i = 0; i < 16; i++)
    {
        // Index 3 is the transparent index; transparent texels keep it, opaque ones search the
        // colours, which in three-colour mode stop before index 3.
        unsigned best = 3;
        if (!transparent || texels[i][3] >= 128)
        {
            int bestDistance = 1 << 30;
            for (int j = 0; j < colours; j++)
            {
                int d = 0;
                for (int k = 0; k < 3; k++) d += (p[j][k] - texels[i][k]) * (p[j][k] - texels[i][k]);
                if (d < bestDistance)
                {
                    bestDistance = d;
                    best = static_cast<unsigned>(j);
                }
            }
        }
        // Two bits per texel, with texel 0 in the lowest bits.
        indices |= best << (2 * i);
    }
    // Each block is 8 bytes: the two colours, then the 32 index bits.
    PutU16(out, c0);
    PutU16(out, c1);
    PutU32(out, indices);
}

// --- IMAGE ----------------------------------------------------------------

// An IMAGE lump of the rectangle (x0, y0, w, h) of a picture, in a frame of
// fullW x fullH; rows are written bottom row first.
std::vector<uint8_t> MakeImageLump(const Picture& picture, int x0, int y0, int w, int h, int fullW, int fullH,
                                   bool dxt1)
{
    std::vector<uint8_t> texels;
    if (dxt1)
    {
        // Blocks of 4x4 run from the bottom row up, so the texel stream is bottom row first, like
        // the RGBA branch.
        for (int by = 0; by < h; by += 4)
            for (int bx = 0; bx < w; bx += 4)
            {
                uint8_t block[16][4] = {};
                for (int j = 0; j < 4; j++)
                    for (int i = 0; i < 4; i++)
                    {
                        // Texels past the edge repeat the edge.
                        int tx = std::min(bx + i, w - 1), ty = std::min(by + j, h - 1);
                        // The y index is flipped so that row 0 of the block is the lowest picture
                        // row of the block.
                        memcpy(block[j * 4 + i], picture.At(x0 + tx, y0 + h - 1 - ty), 4);
                    }
                EncodeBlock(block, texels);
            }
    }
    else
    {
        texels.reserve(static_cast<size_t>(w) * h * 4);
        for (int ty = 0; ty < h; ty++)
        {
            // The RGBA branch copies whole rows, starting from the bottom row of the rectangle.
            const uint8_t* row = picture.At(x0, y0 + h - 1 - ty);
            texels.insert(texels.end(), row, row + static_cast<size_t>(w) * 4);
        }
    }
    std::vector<uint8_t> out;
    PutTag(out, kLumpTagImage);
    PutU8(out, dxt1 ? kTextureDXT1RGBA : kTextureRGBA);
    // The frame size is written first, then two zero words, the size of the rectangle actually
    // stored, the texel byte count, the texels and a closing zero byte.
    PutU32(out, static_cast<uint32_t>(fullW));
    PutU32(out, static_cast<uint32_t>(fullH));
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, static_cast<uint32_t>(w));
    PutU32(out, static_cast<uint32_t>(h));
    PutU32(out, static_cast<uint32_t>(texels.size()));
    out.insert(out.end(), texels.begin(), texels.end());
    PutU8(out, 0);
    return out;
}

// Only alpha is read: a chunk is blank when every pixel is fully transparent.
bool IsBlank(const Picture& picture, int x0, int y0, int w, int h)
{
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++)
            if (picture.At(x, y)[3] != 0) return false;
    return true;
}

// Unlike the images, mask rows are written top row first; a pixel is solid when it is opaque
// enough and dark, so (200, 100, 50, 255) sums to 350 and is solid while white is not.
std::vector<uint8_t> MakeClipLump(const Picture& picture, int x0, int y0, int w, int h)
{
    std::vector<uint8_t> out;
    PutTag(out, kLumpTagClip);
    PutU8(out, 0);
    PutU16(out, static_cast<unsigned>(w));
    PutU16(out, static_cast<unsigned>(h));
    // Each row is padded to ClipRowBytes(w) bytes, and the byte count of the whole mask is written
    // before the rows.
    int rowBytes = static_cast<int>(ClipRowBytes(static_cast<unsigned>(w)));
    PutU32(out, static_cast<uint32_t>(rowBytes * h));
    for (int y = 0; y < h; y++)
    {
        std::vector<uint8_t> row(static_cast<size_t>(rowBytes), 0);
        for (int x = 0; x < w; x++)
        {
            const uint8_t* c = picture.At(x0 + x, y0 + y);
            if (c[3] >= 128 && c[0] + c[1] + c[2] < 384) row[x / 8] |= static_cast<uint8_t>(1 << (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

struct MapOptions
{
    const char* back = nullptr;
    const char* front = nullptr;
    const char* clip = nullptr;
    int chunkWidth = 256;
    int chunkHeight = 256;
    std::string prefixes[3] = {"B", "F", "C"};
    int extraValue = 0;
    std::string extraText;
    bool dxt1 = false;
};

bool MakeMap(const MapOptions& map, std::vector<Lump>& lumps)
{
    // The "%s%s" takes up the two empty arguments of Fail.
    if (!map.back || !map.clip) return Fail("a map needs both --map-back and --map-clip%s%s");
    Picture back, front, clip;
    if (!LoadPicture(map.back, &back) || !LoadPicture(map.clip, &clip)) return false;
    if (map.front && !LoadPicture(map.front, &front)) return false;
    if (clip.width != back.width || clip.height != back.height)
        return Fail("the collision picture %s is not the size of the back layer %s", map.clip, map.back);
    if (map.front && (front.width != back.width || front.height != back.height))
        return Fail("the front layer %s is not the size of the back layer %s", map.front, map.back);
    // Rounds up: 600 pixels with 256-pixel chunks gives 3 columns, and the last one is 600 - 512 =
    // 88 pixels wide.
    int columns = (back.width + map.chunkWidth - 1) / map.chunkWidth;
    int rows = (back.height + map.chunkHeight - 1) / map.chunkHeight;
    // Chunk names carry each index in three digits.
    if (columns > 999 || rows > 999) return Fail("the map has more than 999 chunks across or down%s%s");
    for (int i = 0; i < 3; i++)
        if (map.prefixes[i].size() + 6 > kLumpMaxNameLength) return Fail("the name prefix \"%s\" is too long%s", map.prefixes[i].c_str());

    std::vector<uint8_t> info;
    PutTag(info, kLumpTagMapInfo);
    // Written in order: map type, columns, rows, a zero, chunk width and height, a zero, the three
    // prefixes, the extra value and the extra text.
    PutU8(info, kMapTypeLineart);
    PutU32(info, static_cast<uint32_t>(columns));
    PutU32(info, static_cast<uint32_t>(rows));
    PutU32(info, 0);
    PutU32(info, static_cast<uint32_t>(map.chunkWidth));
    PutU32(info, static_cast<uint32_t>(map.chunkHeight));
    PutU32(info, 0);
    // The prefixes were checked above, so their results are not needed here.
    for (int i = 0; i < 3; i++) PutShortText(info, map.prefixes[i], "a name prefix");
    PutU8(info, static_cast<unsigned>(map.extraValue));
    // The extra text is checked only here, so its length can still fail.
    if (!PutShortText(info, map.extraText, "the extra text")) return false;
    lumps.push_back({kMapInfoLumpName, info});

    for (int c = 0; c < columns; c++)
        for (int r = 0; r < rows; r++)
        {
            int x0 = c * map.chunkWidth, y0 = r * map.chunkHeight;
            // The last column and row are cut short, yet every image lump records the full chunk
            // size as its frame.
            int w = std::min(map.chunkWidth, back.width - x0), h = std::min(map.chunkHeight, back.height - y0);
            // Every chunk gets a back image and a clip mask; it gets a front image only when one
            // is given and not blank.
            lumps.push_back({ChunkLumpName(map.prefixes[0], c, r),
                             MakeImageLump(back, x0, y0, w, h, map.chunkWidth, map.chunkHeight, map.dxt1)});
            // An empty front chunk is left out: the level reads it as optional.
            if (map.front && !IsBlank(front, x0, y0, w, h))
                lumps.push_back({ChunkLumpName(map.prefixes[1], c, r),
                                 MakeImageLump(front, x0, y0, w, h, map.chunkWidth, map.chunkHeight, map.dxt1)});
            lumps.push_back({ChunkLumpName(map.prefixes[2], c, r), MakeClipLump(clip, x0, y0, w, h)});
        }
    return true;
}

bool MakeImage(const char* name, const char* path, bool dxt1, std::vector<Lump>& lumps)
{
    Picture picture;
    if (!LoadPicture(path, &picture)) return false;
    // The whole picture, with its own size as the frame.
    lumps.push_back({name, MakeImageLump(picture, 0, 0, picture.width, picture.height, picture.width, picture.height,
                                         dxt1)});
    return true;
}

// --- PALETTE --------------------------------------------------------------

bool ParseColour(const std::string& word, std::vector<uint8_t>& out)
{
    // Exactly six hex digits, with no prefix: "FF8000" gives the bytes FF, 80, 00.
    if (word.size() != 6 || word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    unsigned long v = strtoul(word.c_str(), nullptr, 16);
    PutU8(out, (v >> 16) & 0xFF);
    PutU8(out, (v >> 8) & 0xFF);
    PutU8(out, v & 0xFF);
    return true;
}

// Splits on runs of whitespace; an empty or blank line gives no words.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && isspace(static_cast<unsigned char>(line[i]))) i++;
        size_t start = i;
        while (i < line.size() && !isspace(static_cast<unsigned char>(line[i]))) i++;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ReadTextFile(const char* path, std::string* text)
{
    FILE* file = fopen(path, "rb");
    if (!file) return Fail("cannot open %s: %s", path, strerror(errno));
    char block[4096];
    size_t got;
    while ((got = fread(block, 1, sizeof(block), file)) > 0) text->append(block, got);
    bool ok = !ferror(file);
    fclose(file);
    if (!ok) return Fail("cannot read %s%s", path);
    return true;
}

bool MakePalette(const char* name, const char* path, std::vector<Lump>& lumps)
{
    std::string text;
    if (!ReadTextFile(path, &text)) return false;
    std::vector<std::vector<std::string>> lines;
    size_t start = 0;
    // The "<=" lets the text after the last newline, or the whole file when it has no newline, be
    // parsed as well; a trailing newline yields one empty piece, which is dropped.
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string> words = Words(text.substr(start, end - start));
        // Blank lines and lines whose first word starts with '#' are skipped.
        if (!words.empty() && words[0][0] != '#') lines.push_back(words);
        start = end + 1;
    }
    if (lines.empty()) return Fail("the palette file %s has no source colours%s", path);
    std::vector<uint8_t> out;
    PutTag(out, kLumpTagPalette);
    // The number of source colours n comes from the first line; every palette line after it must
    // have a name and exactly n colours.
    size_t n = lines[0].size();
    PutU32(out, static_cast<uint32_t>(n));
    for (const std::string& word : lines[0])
        if (!ParseColour(word, out)) return Fail("%s: \"%s\" is not a colour of six hex digits", path, word.c_str());
    // The palette count is every kept line but the first.
    PutU32(out, static_cast<uint32_t>(lines.size() - 1));
    for (size_t i = 1; i < lines.size(); i++)
    {
        const std::vector<std::string>& line = lines[i];
        if (line[0].size() > kPaletteMaxName) return Fail("%s: the palette name \"%s\" is longer than 63 bytes", path, line[0].c_str());
        if (line.size() - 1 != n)
            return Fail("%s: palette \"%s\" does not have one colour for each source colour", path, line[0].c_str());
        PutShortText(out, line[0], "a palette name");
        for (size_t k = 1; k < line.size(); k++)
            if (!ParseColour(line[k], out)) return Fail("%s: \"%s\" is not a colour of six hex digits", path, line[k].c_str());
    }
    lumps.push_back({name, out});
    return true;
}

// --- Scripts --------------------------------------------------------------

bool CollectScripts(const std::string& root, const std::string& relative, std::vector<Lump>& lumps)
{
    // The lump name is the path relative to the root, joined with '/'.
    std::string folder = relative.empty() ? root : root + "/" + relative;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return Fail("cannot open the script folder %s: %s", folder.c_str(), strerror(errno));
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir))
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) names.push_back(entry->d_name);
    closedir(dir);
    for (const std::string& name : names)
    {
        std::string rel = relative.empty() ? name : relative + "/" + name;
        std::string full = root + "/" + rel;
        struct stat info;
        // stat follows links, so a linked folder is entered and a linked file is read.
        if (stat(full.c_str(), &info) != 0) return Fail("cannot examine %s: %s", full.c_str(), strerror(errno));
        if (S_ISDIR(info.st_mode))
        {
            if (!CollectScripts(root, rel, lumps)) return false;
            continue;
        }
        // Only names ending in ".lua" are read; other files are skipped without a message.
        if (rel.size() < 4 || rel.compare(rel.size() - 4, 4, ".lua") != 0) continue;
        std::string source;
        if (!ReadTextFile(full.c_str(), &source)) return false;
        std::vector<uint8_t> out;
        PutTag(out, kLumpTagScript);
        // Script lump: tag, length, then the source bytes with no terminator.
        PutU32(out, static_cast<uint32_t>(source.size()));
        out.insert(out.end(), source.begin(), source.end());
        lumps.push_back({rel, out});
    }
    return true;
}

// --- The file ---------------------------------------------------------------

bool WriteLumpFile(const char* path, std::vector<Lump>& lumps)
{
    // Sorting by strcmp also puts duplicates next to each other, so one pass finds them.
    std::sort(lumps.begin(), lumps.end(), [](const Lump& a, const Lump& b) { return strcmp(a.name.c_str(), b.name.c_str()) < 0; });
    for (size_t i = 0; i < lumps.size(); i++)
    {
        if (lumps[i].name.empty() || lumps[i].name.size() > kLumpMaxNameLength)
            return Fail("the lump name \"%s\" must be 1 to 255 bytes long%s", lumps[i].name.c_str());
        if (i > 0 && lumps[i].name == lumps[i - 1].name) return Fail("two lumps are named \"%s\"%s", lumps[i].name.c_str());
    }
    std::vector<uint8_t> head;
    const char header[kLumpHeaderSize + 1] = "VLF Pellu lumps ";
    head.insert(head.end(), header, header + kLumpHeaderSize);
    PutU32(head, static_cast<uint32_t>(lumps.size()));
    uint64_t directorySize = 0;
    // Each directory entry is a length byte, the name and an offset; all offsets are known in
    // advance because the bodies follow the whole directory in sorted order.
    for (const Lump& lump : lumps) directorySize += 1 + lump.name.size() + kLumpOffsetSize;
    uint64_t offset = head.size() + directorySize;
    for (const Lump& lump : lumps)
    {
        PutShortText(head, lump.name, "a lump name");
        PutU64(head, offset);
        offset += lump.bytes.size();
    }
    // After the loop, offset is the size of the whole file.
    if (offset > static_cast<uint64_t>(kLumpMaxFileSize)) return Fail("the file would be larger than 2 GB%s%s");
    // The file is written under ".part" and renamed only after a full write, so a failure never
    // leaves a partial output in place; the part file is removed instead.
    std::string temporary = std::string(path) + ".part";
    FILE* file = fopen(temporary.c_str(), "wb");
    if (!file) return Fail("cannot create %s: %s", temporary.c_str(), strerror(errno));
    bool ok = fwrite(head.data(), 1, head.size(), file) == head.size();
    for (const Lump& lump : lumps)
        ok = ok && (lump.bytes.empty() || fwrite(lump.bytes.data(), 1, lump.bytes.size(), file) == lump.bytes.size());
    // The result of fclose counts too, since buffered data can fail to write when the file closes.
    ok = (fclose(file) == 0) && ok;
    if (!ok || rename(temporary.c_str(), path) != 0)
    {
        remove(temporary.c_str());
        return Fail("cannot write %s: %s", path, strerror(errno));
    }
    return true;
}

bool ParseSize(const char* text, int* w, int* h)
{
    // The trailing %c catches extra text: "256x256" gives 2 and passes, "256x256px" gives 3 and
    // "256" gives 1, and both fail.
    char tail = 0;
    return sscanf(text, "%dx%d%c", w, h, &tail) == 2 && *w > 0 && *h > 0 && *w <= 65535 && *h <= 65535;
}
}

int main(int argc, char** argv)
{
    // --help or -h anywhere wins before any other check.
    for (int i = 1; i < argc; i++)
        if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0)
        {
            fputs(kUsage, stdout);
            return 0;
        }
    // The output must come first and must not look like an option; usage errors exit with 2,
    // failures while building exit with 1.
    if (argc < 2 || argv[1][0] == '-')
    {
        fputs("vlfmake: the first argument is the file to write\n\n", stderr);
        fputs(kUsage, stderr);
        return 2;
    }
    const char* output = argv[1];
    MapOptions map;
    bool wantMap = false;
    struct Item
    {
        std::string kind, name, path;
    };
    std::vector<Item> items;

    // Exits with 2 unless count values follow option i: with argc 4 and i 3, one value would need
    // index 4, which does not exist.
    auto need = [&](int i, int count) {
        if (i + count >= argc)
        {
            fprintf(stderr, "vlfmake: %s needs %d value%s\n", argv[i], count, count > 1 ? "s" : "");
            exit(2);
        }
    };
    for (int i = 2; i < argc; i++)
    {
        const char* opt = argv[i];
        // Only the three picture options ask for a map; --chunk, --names, --extra and --map-dxt1
        // alone write none.
        if (strcmp(opt, "--map-back") == 0) { need(i, 1); map.back = argv[++i]; wantMap = true; }
        else if (strcmp(opt, "--map-front") == 0) { need(i, 1); map.front = argv[++i]; wantMap = true; }
        else if (strcmp(opt, "--map-clip") == 0) { need(i, 1); map.clip = argv[++i]; wantMap = true; }
        else if (strcmp(opt, "--map-dxt1") == 0) { map.dxt1 = true; }
        else if (strcmp(opt, "--chunk") == 0)
        {
            need(i, 1);
            if (!ParseSize(argv[++i], &map.chunkWidth, &map.chunkHeight))
            {
                fprintf(stderr, "vlfmake: --chunk takes a size such as 256x256 (1 to 65535 each), not %s\n", argv[i]);
                return 2;
            }
        }
        else if (strcmp(opt, "--names") == 0)
        {
            need(i, 3);
            for (int k = 0; k < 3; k++) map.prefixes[k] = argv[++i];
        }
        else if (strcmp(opt, "--extra") == 0)
        {
            need(i, 2);
            char* end = nullptr;
            long value = strtol(argv[++i], &end, 10);
            // Rejects an empty value, trailing characters as in "12a", and anything outside 0 to
            // 255.
            if (!*argv[i] || *end || value < 0 || value > 255)
            {
                fprintf(stderr, "vlfmake: --extra takes a value from 0 to 255, not %s\n", argv[i]);
                return 2;
            }
            map.extraValue = static_cast<int>(value);
            map.extraText = argv[++i];
        }
        else if (strcmp(opt, "--image") == 0 || strcmp(opt, "--image-dxt1") == 0 || strcmp(opt, "--palette") == 0)
        {
            need(i, 2);
            // Items are kept in command-line order and built only after every option is parsed.
            items.push_back({opt, argv[i + 1], argv[i + 2]});
            i += 2;
        }
        else if (strcmp(opt, "--scripts") == 0)
        {
            need(i, 1);
            items.push_back({opt, "", argv[++i]});
        }
        else
        {
            fprintf(stderr, "vlfmake: unknown option %s (see --help)\n", opt);
            return 2;
        }
    }
    if (!wantMap && items.empty())
    {
        fputs("vlfmake: nothing to write: give a map, images, palettes or scripts (see --help)\n", stderr);
        return 2;
    }

    bool needPictures = wantMap;
    // Allegro is started only when a picture must be decoded; palettes and scripts need no
    // decoder.
    for (const Item& item : items) needPictures = needPictures || item.kind.rfind("--image", 0) == 0;
    if (needPictures && (!al_install_system(ALLEGRO_VERSION_INT, nullptr) || !al_init_image_addon()))
    {
        fputs("vlfmake: cannot start the image decoder\n", stderr);
        return 1;
    }

    std::vector<Lump> lumps;
    // The map is built first, then the items in order, and the first failure stops the rest.
    bool ok = !wantMap || MakeMap(map, lumps);
    for (const Item& item : items)
    {
        if (!ok) break;
        if (item.kind == "--image") ok = MakeImage(item.name.c_str(), item.path.c_str(), false, lumps);
        else if (item.kind == "--image-dxt1") ok = MakeImage(item.name.c_str(), item.path.c_str(), true, lumps);
        else if (item.kind == "--palette") ok = MakePalette(item.name.c_str(), item.path.c_str(), lumps);
        else
        {
            // The lump count is taken first so that a folder holding no scripts is caught.
            size_t before = lumps.size();
            ok = CollectScripts(item.path, "", lumps);
            // A tarball without scripts would boot the game on nothing.
            if (ok && lumps.size() == before)
                ok = Fail("the script folder %s holds no .lua files%s", item.path.c_str());
        }
    }
    // The file is written only when every lump was built; name length and duplicate checks happen
    // there.
    ok = ok && WriteLumpFile(output, lumps);
    // Shuts down the system started above, only when it was started.
    if (needPictures) al_uninstall_system();
    return ok ? 0 : 1;
}
