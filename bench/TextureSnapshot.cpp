/*
 * Reads back the textures a current GL context holds, writes them to a binary file, reads that
 * file back with checks, and recreates the textures in another context. ReadLiveTextures probes
 * names upward through ReadTexture, which binds each name in turn and then restores the caller's
 * binding. WriteTextures and ReadTextures share one layout: a two-int header, then per texture ten
 * ints followed by its data bytes. UploadTextures rebuilds the records in order through
 * UploadTexture. Reading and uploading need a current GL context; the file functions do not.
 */
#include "TextureSnapshot.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_opengl.h>

#include <cstdint>
#include <cstdio>
#include <utility>

namespace
{
// Names are looked for this far past the highest texture found.
const unsigned kNameSlack = 4096;
// Written as the file's first int; ReadTextures refuses any file that does not begin with it.
const uint32_t kMagic = 0x58455450;  // "PTEX"

// Signatures for the compressed-texture calls, which are fetched by name through
// al_get_opengl_proc_address instead of being called directly.
typedef void (*GetCompressedTexImageProc)(GLenum, GLint, void*);
typedef void (*CompressedTexImage2DProc)(GLenum, GLint, GLenum, GLsizei, GLsizei, GLint, GLsizei, const void*);

// Queries level 0 of whatever texture is bound to GL_TEXTURE_2D, so the caller must bind first;
// the result stays 0 if GL writes nothing.
GLint Level0(GLenum what)
{
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, what, &value);
    return value;
}

GLint Parameter(GLenum what)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, what, &value);
    return value;
}

// True only when all count ints were written, in the machine's own byte order.
bool WriteInts(FILE* file, const int32_t* values, size_t count)
{
    return fwrite(values, sizeof(int32_t), count, file) == count;
}
}

bool ReadTexture(unsigned name, SnapshotTexture* texture)
{
    if (!glIsTexture(name)) return false;
    // The caller's binding is saved so that it is put back whatever the outcome.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, name);
    bool ok = false;
    SnapshotTexture t;
    t.name = name;
    t.width = Level0(GL_TEXTURE_WIDTH);
    t.height = Level0(GL_TEXTURE_HEIGHT);
    t.internalFormat = Level0(GL_TEXTURE_INTERNAL_FORMAT);
    t.compressed = Level0(GL_TEXTURE_COMPRESSED) != 0;
    t.minFilter = Parameter(GL_TEXTURE_MIN_FILTER);
    t.magFilter = Parameter(GL_TEXTURE_MAG_FILTER);
    t.wrapS = Parameter(GL_TEXTURE_WRAP_S);
    t.wrapT = Parameter(GL_TEXTURE_WRAP_T);
    if (t.width > 0 && t.height > 0)
    {
        if (t.compressed)
        {
            // The byte size of level 0's blocks as GL stores them, which is what the compressed
            // read fills.
            GLint size = Level0(GL_TEXTURE_COMPRESSED_IMAGE_SIZE);
            auto get = reinterpret_cast<GetCompressedTexImageProc>(al_get_opengl_proc_address("glGetCompressedTexImage"));
            if (size > 0 && get)
            {
                t.data.resize(static_cast<size_t>(size));
                get(GL_TEXTURE_2D, 0, t.data.data());
                ok = true;
            }
        }
        else
        {
            // Four bytes per texel: a 256 by 256 texture takes 262,144 bytes.
            t.data.resize(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4);
            // Alignment 1 keeps rows tightly packed, matching the size computed above; it is then
            // set back to 4, GL's default.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.data.data());
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            ok = true;
        }
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    // On failure the caller's texture is left untouched.
    if (ok) *texture = std::move(t);
    return ok;
}

std::vector<SnapshotTexture> ReadLiveTextures()
{
    std::vector<SnapshotTexture> textures;
    unsigned highest = 0;
    // The limit grows with each find: a texture at name 5000 keeps the search going through name
    // 9095.
    for (unsigned name = 1; name < highest + kNameSlack; name++)
    {
        SnapshotTexture texture;
        if (!ReadTexture(name, &texture)) continue;
        highest = name;
        textures.push_back(std::move(texture));
    }
    return textures;
}

bool WriteTextures(const std::string& path, const std::vector<SnapshotTexture>& textures)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    int32_t head[2] = {static_cast<int32_t>(kMagic), static_cast<int32_t>(textures.size())};
    bool ok = WriteInts(file, head, 2);
    for (const SnapshotTexture& t : textures)
    {
        if (!ok) break;
        int32_t fields[10] = {static_cast<int32_t>(t.name), t.internalFormat, t.width, t.height, t.compressed ? 1 : 0,
                              t.minFilter, t.magFilter, t.wrapS, t.wrapT, static_cast<int32_t>(t.data.size())};
        // Each record is ten ints, then exactly data.size() bytes, the length the tenth int
        // announces.
        ok = WriteInts(file, fields, 10) && fwrite(t.data.data(), 1, t.data.size(), file) == t.data.size();
    }
    // The file is closed even after a failed write, and either failure gives false.
    return fclose(file) == 0 && ok;
}

bool ReadTextures(const std::string& path, std::vector<SnapshotTexture>* textures)
{
    textures->clear();
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return false;
    int32_t head[2] = {0, 0};
    bool ok = fread(head, sizeof(int32_t), 2, file) == 2 && head[0] == static_cast<int32_t>(kMagic) && head[1] >= 0;
    for (int32_t i = 0; ok && i < head[1]; i++)
    {
        int32_t f[10];
        // Width and height must be positive and the data at most 2^28 bytes (256 MiB), which
        // bounds the resize below.
        ok = fread(f, sizeof(int32_t), 10, file) == 10 && f[2] > 0 && f[3] > 0 && f[9] >= 0 && f[9] <= (1 << 28);
        if (!ok) break;
        SnapshotTexture t;
        t.name = static_cast<unsigned>(f[0]);
        t.internalFormat = f[1];
        t.width = f[2];
        t.height = f[3];
        t.compressed = f[4] != 0;
        t.minFilter = f[5];
        t.magFilter = f[6];
        t.wrapS = f[7];
        t.wrapT = f[8];
        t.data.resize(static_cast<size_t>(f[9]));
        ok = fread(t.data.data(), 1, t.data.size(), file) == t.data.size();
        if (!ok) break;
        // Uncompressed texels come as RGBA, 4 bytes each.
        if (!t.compressed && t.data.size() != static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4) ok = false;
        textures->push_back(std::move(t));
    }
    fclose(file);
    return ok;
}

unsigned UploadTexture(const SnapshotTexture& t)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.magFilter);
    // Base and max level 0 make the single level a complete texture, even when the min filter asks
    // for mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, t.wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, t.wrapT);
    // Matches the tightly packed rows that ReadTexture reads back; the setting is left in place
    // afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t.compressed)
    {
        auto upload = reinterpret_cast<CompressedTexImage2DProc>(al_get_opengl_proc_address("glCompressedTexImage2D"));
        if (!upload)
        {
            glDeleteTextures(1, &name);
            return 0;
        }
        upload(GL_TEXTURE_2D, 0, static_cast<GLenum>(t.internalFormat), t.width, t.height, 0,
               static_cast<GLsizei>(t.data.size()), t.data.data());
    }
    else
    {
        glTexImage2D(GL_TEXTURE_2D, 0, t.internalFormat, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.data.data());
    }
    // Any pending GL error counts as a failed upload, and the new name is deleted.
    if (glGetError() != GL_NO_ERROR)
    {
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}

bool UploadTextures(const char* program, const std::vector<SnapshotTexture>& textures, std::vector<unsigned>* names)
{
    for (const SnapshotTexture& texture : textures)
    {
        // The 0 of a failed upload is pushed too, so names->size() - 1 is its index; names
        // uploaded before it stay in the vector.
        names->push_back(UploadTexture(texture));
        if (names->back() == 0)
        {
            fprintf(stderr, "%s: texture %zu (%dx%d) did not upload\n", program, names->size() - 1, texture.width,
                    texture.height);
            return false;
        }
    }
    return true;
}

long long TextureBytes(const std::vector<SnapshotTexture>& textures)
{
    long long bytes = 0;
    // Stored bytes only: compressed records count their blocks, not width times height times 4.
    for (const SnapshotTexture& t : textures) bytes += static_cast<long long>(t.data.size());
    return bytes;
}
