/*
 * Holds a whole file or memory block in one 64-byte-aligned buffer and reads it through a cursor:
 * binary reads, row-padded image reads, and parsing of integers, tokens and lines. The block is
 * held by SharedBytes, so views from Share keep it alive after Free or a new load. Binary reads
 * that would go out of range set the failed flag and copy nothing; the text readers stop at the
 * end instead. Each load begins with Free, so it replaces the earlier contents and clears the
 * flag.
 */
#include "graphics/FileBuffer.h"

#include "platform/DataFile.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Frees a malloc'd block that is shared as const bytes.
struct FreeBytes
{
    void operator()(const unsigned char* bytes) const { free(const_cast<unsigned char*>(bytes)); }
};

// A block of length bytes and one spare, so that an empty file still has
// a buffer; it is left untouched, for the one read to fill. It starts on a
// cache line: the kernel copies a file up to a third slower into a block
// that does not.
unsigned char* AllocateBlock(SharedBytes* storage, size_t length)
{
    void* block = nullptr;
    if (posix_memalign(&block, 64, length + 1) != 0) return nullptr;
    storage->reset(static_cast<unsigned char*>(block), FreeBytes());
    return static_cast<unsigned char*>(block);
}
}

SharedBytes CopyToSharedBytes(const void* bytes, size_t count, size_t size)
{
    // At least one byte, so size 0 still gives a buffer. count is cut to size, and the bytes past
    // it stay zero: count 3 with size 8 copies 3 bytes and leaves 5 zeros.
    unsigned char* block = static_cast<unsigned char*>(calloc(size ? size : 1, 1));
    if (!block) return nullptr;
    if (bytes && count > 0) memcpy(block, bytes, count < size ? count : size);
    return SharedBytes(block, FreeBytes());
}

FileBuffer::FileBuffer() : loaded(false), size(0), data(nullptr), cursor(0), failed(false)
{
}

FileBuffer::~FileBuffer()
{
    Free();
}

void FileBuffer::Free()
{
    storage.reset();
    data = nullptr;
    size = 0;
    cursor = 0;
    loaded = false;
    failed = false;
}

bool FileBuffer::Load(const char* path, DataFileError* error)
{
    Free();
    // Reset so that the caller sees only this load's reason.
    if (error) *error = DataFileError();
    if (!path)
    {
        if (error) error->missing = true;
        return false;
    }
    FILE* file = OpenDataFile(path, error);
    if (!file) return false;
    // Every failure after the open closes the file and drops the block, leaving the buffer empty
    // and unloaded.
    auto fail = [&](const char* reason) {
        fclose(file);
        Free();
        if (error) error->reason = reason;
        return false;
    };
    // Unbuffered, the whole file comes in one read straight into the block.
    setvbuf(file, nullptr, _IONBF, 0);
    long long length = DataFileSize(file);
    if (length < 0) return fail("its size cannot be told");
    // Kept below INT_MAX so that the int size and cursor can hold the length.
    if (length > INT_MAX - 1) return fail("it is too large");
    unsigned char* block = AllocateBlock(&storage, static_cast<size_t>(length));
    if (!block) return fail("no memory to hold it");
    size_t got = fread(block, 1, static_cast<size_t>(length), file);
    if (got != static_cast<size_t>(length)) return fail("it could not be read whole");
    fclose(file);
    data = block;
    size = static_cast<int>(length);
    loaded = true;
    return true;
}

bool FileBuffer::LoadFromMemory(const void* bytes, int length)
{
    Free();
    // A null bytes pointer is accepted only with length 0, which gives an empty but loaded buffer.
    if ((!bytes && length > 0) || length < 0) return false;
    unsigned char* block = AllocateBlock(&storage, static_cast<size_t>(length));
    if (!block) return false;
    if (length > 0) memcpy(block, bytes, static_cast<size_t>(length));
    data = block;
    size = length;
    loaded = true;
    return true;
}

SharedBytes FileBuffer::Share(int position, int n) const
{
    // The view may end exactly at the end of the data: position 10 and n 0 with size 10 are
    // allowed.
    if (!loaded || position < 0 || n < 0 || position > size || n > size - position) return nullptr;
    // Shares ownership of the whole block while pointing inside it.
    return SharedBytes(storage, data + position);
}

void FileBuffer::Read(void* destination, int elementSize, int count)
{
    if (!destination) return;
    // Multiplied in 64 bits so that elementSize times count cannot wrap before the range check.
    long long want = static_cast<long long>(elementSize) * count;
    if (elementSize < 0 || count < 0)
    {
        failed = true;
        return;
    }
    if (want == 0) return;
    // All or nothing: a read that would pass the end copies nothing and leaves the cursor where it
    // was.
    if (!loaded || want > size - cursor)
    {
        failed = true;
        return;
    }
    memcpy(destination, data + cursor, static_cast<size_t>(want));
    cursor += static_cast<int>(want);
}

void FileBuffer::Seek(int position)
{
    if (!loaded || position < 0 || position > size)
    {
        failed = true;
        return;
    }
    cursor = position;
}

void FileBuffer::ReadRowsPadded(void* destination, int rowElements, int rows, int strideElements, int totalRows, int elementSize)
{
    if (!destination || rowElements < 0 || rows < 0 || elementSize <= 0 || strideElements < rowElements || totalRows < rows)
    {
        failed = true;
        return;
    }
    unsigned char* out = static_cast<unsigned char*>(destination);
    size_t stride = static_cast<size_t>(strideElements) * elementSize;
    size_t row = static_cast<size_t>(rowElements) * elementSize;
    // Rows missing from totalRows come first and are zeroed. With totalRows 4, rows 3 and an
    // 8-byte stride, the first 8 bytes are zeroed and 3 rows are read after them.
    size_t blank = static_cast<size_t>(totalRows - rows) * stride;
    memset(out, 0, blank);
    out += blank;
    for (int r = 0; r < rows; r++)
    {
        Read(out, elementSize, rowElements);
        memset(out + row, 0, stride - row);
        out += stride;
    }
}

int FileBuffer::ReadInt(int maxDigits, bool skipSpacesAfter)
{
    if (!loaded) return 0;
    // Zero or less sets the digit limit to 129.
    if (maxDigits <= 0) maxDigits = 129;
    long long value = 0;
    int digits = 0;
    // No sign is read: "-5" returns 0 and leaves the cursor on the minus sign.
    while (digits < maxDigits && !AtEnd() && data[cursor] >= '0' && data[cursor] <= '9')
    {
        // Once the value reaches INT_MAX no more digits are added, but they are still consumed,
        // and the result is clamped: "99999999999" gives INT_MAX.
        if (value < INT_MAX) value = value * 10 + (data[cursor] - '0');
        cursor++;
        digits++;
    }
    if (value > INT_MAX) value = INT_MAX;
    if (skipSpacesAfter) SkipSpaces();
    return static_cast<int>(value);
}

int FileBuffer::TokenLength() const
{
    if (AtEnd()) return 0;
    bool quoted = false;
    int i = cursor;
    for (; i < size; i++)
    {
        unsigned char c = data[i];
        // Whitespace inside double quotes does not end the token, and the quotes stay part of its
        // length. A lone \r ends nothing; only \r\n does.
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == ' ' || c == '\t' || c == '\n') break;
        if (c == '\r' && i + 1 < size && data[i + 1] == '\n') break;
    }
    return i - cursor;
}

char* FileBuffer::ReadToken(bool skipSpacesAfter)
{
    int length = TokenLength();
    // At the end, start is null and the length is 0, so an empty string comes back.
    const unsigned char* start = AtEnd() ? nullptr : data + cursor;
    int first = 0;
    int count = length;
    // Quotes are stripped only when they both start and end the token: "a b" gives a b, while x"y
    // z" keeps its quotes.
    if (count >= 2 && start[0] == '"' && start[count - 1] == '"')
    {
        first = 1;
        count -= 2;
    }
    char* token = static_cast<char*>(malloc(static_cast<size_t>(count) + 1));
    if (count > 0) memcpy(token, start + first, static_cast<size_t>(count));
    token[count] = '\0';
    cursor += length;
    if (skipSpacesAfter) SkipSpaces();
    return token;
}

char* FileBuffer::ReadLine()
{
    int start = cursor;
    int end = cursor;
    while (loaded && end < size && data[end] != '\n') end++;
    int length = end - start;
    // A \r before the newline is dropped only when a newline was found, so a last line without one
    // keeps its trailing \r.
    if (length > 0 && data[end - 1] == '\r' && end < size) length--;
    char* line = static_cast<char*>(malloc(static_cast<size_t>(length) + 1));
    if (length > 0) memcpy(line, data + start, static_cast<size_t>(length));
    line[length] = '\0';
    // The cursor moves past the newline. On the last line it stops at size, and an unloaded buffer
    // leaves it at 0.
    cursor = (loaded && end < size) ? end + 1 : (loaded ? size : 0);
    return line;
}

void FileBuffer::Skip(int n)
{
    if (!loaded || size == 0) return;
    long long target = static_cast<long long>(cursor) + n;
    // Clamped to the last byte, never to size, so Skip cannot reach the end position: size 10,
    // cursor 8 and Skip(5) land on 9.
    if (target > size - 1) target = size - 1;
    if (target < 0) target = 0;
    cursor = static_cast<int>(target);
}

void FileBuffer::SkipSpaces()
{
    while (!AtEnd())
    {
        unsigned char c = data[cursor];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
        cursor++;
    }
}

void FileBuffer::SkipLine()
{
    while (!AtEnd())
    {
        // Only a \r\n pair ends a line; with bare \n endings the cursor runs on to the end of the
        // buffer.
        if (data[cursor] == '\r' && cursor + 1 < size && data[cursor + 1] == '\n')
        {
            cursor += 2;
            return;
        }
        cursor++;
    }
}

void FileBuffer::SkipLines(int n)
{
    for (int i = 0; i < n; i++) SkipLine();
}

void FileBuffer::SkipCommentLines(char character)
{
    // Leading whitespace is skipped only once, so an indented comment line after the first one
    // stops the loop.
    SkipSpaces();
    while (!AtEnd() && data[cursor] == static_cast<unsigned char>(character)) SkipLine();
}

bool FileBuffer::WriteFile(const char* path) const
{
    if (!path || !loaded) return false;
    FILE* file = fopen(path, "wb");
    if (!file) return false;
    // An empty buffer writes an empty file. fclose's result is checked as well, because buffered
    // data may fail to write at that point.
    bool ok = size == 0 || fwrite(data, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
    return fclose(file) == 0 && ok;
}
