/*
 * Writes values and text into a raw buffer and reads them back, moving a shared offset forward by
 * exactly the bytes handled. Writers and readers pair up by order: a reader has to be called in
 * the same sequence, with the same sizes, as the writer that filled the buffer. A null buffer or a
 * non-positive length makes a call do nothing and leaves the offset where it was.
 */
#include "core/ByteStream.h"

#include "core/TextHelpers.h"

#include <cstdlib>
#include <cstring>

namespace
{
unsigned char* At(void* buffer, int offset)
{
    return static_cast<unsigned char*>(buffer) + offset;
}

const unsigned char* At(const void* buffer, int offset)
{
    return static_cast<const unsigned char*>(buffer) + offset;
}
}

void WriteBytes(int* offset, void* destination, const void* source, int length)
{
    // Because a skipped write leaves *offset unchanged, any later writes land where this one would
    // have gone.
    if (!destination || !source || length <= 0) return;
    memcpy(At(destination, *offset), source, length);
    *offset += length;
}

void WriteValue32(int* offset, void* destination, int value)
{
    // Copies the four bytes of the value as they lie in memory; the three overloads differ only in
    // the type copied.
    WriteBytes(offset, destination, &value, 4);
}

void WriteValue32(int* offset, void* destination, unsigned value)
{
    WriteBytes(offset, destination, &value, 4);
}

void WriteValue32(int* offset, void* destination, float value)
{
    WriteBytes(offset, destination, &value, 4);
}

void WriteText(int* offset, void* destination, const char* text)
{
    if (!destination || !text) return;
    // The length includes the terminator, so "ab" takes 3 bytes and an empty string still takes 1.
    WriteBytes(offset, destination, text, static_cast<int>(strlen(text)) + 1);
}

int ReadInt32(int* offset, const void* source)
{
    // A null source returns 0 and does not advance the offset.
    if (!source) return 0;
    int value;
    memcpy(&value, At(source, *offset), 4);
    *offset += 4;
    return value;
}

unsigned ReadUInt32(int* offset, const void* source)
{
    // Reads the same four bytes as ReadInt32 and reinterprets them as unsigned, so a stored -1
    // reads back as the largest unsigned value.
    return static_cast<unsigned>(ReadInt32(offset, source));
}

float ReadFloat(int* offset, const void* source)
{
    if (!source) return 0.0f;
    float value;
    memcpy(&value, At(source, *offset), 4);
    *offset += 4;
    return value;
}

char* ReadText(int* offset, const void* source)
{
    if (!source) return nullptr;
    const char* text = reinterpret_cast<const char*>(At(source, *offset));
    char* copy = CopyString(text);
    *offset += static_cast<int>(strlen(text)) + 1;
    return copy;
}

void* ReadBytesAlloc(int* offset, const void* source, int size)
{
    if (!source || size <= 0) return nullptr;
    // The caller gets a malloc block and releases it with free.
    void* buffer = malloc(size);
    memcpy(buffer, At(source, *offset), size);
    *offset += size;
    return buffer;
}

int ReadBytes(int* offset, const void* source, void* destination, int length)
{
    if (!source || !destination || length <= 0) return 0;
    memcpy(destination, At(source, *offset), length);
    *offset += length;
    // The return value is the byte count copied, or 0 when nothing was read.
    return length;
}
