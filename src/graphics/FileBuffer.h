#pragma once

#include <cstddef>
#include <memory>

struct DataFileError;

// Bytes that stay alive while anything holds them. A view into a file
// buffer's bytes holds the whole buffer.
using SharedBytes = std::shared_ptr<const unsigned char[]>;

// A new block of size bytes holding the first count of bytes (at most
// size), the rest zero; NULL when it cannot be allocated.
SharedBytes CopyToSharedBytes(const void* bytes, size_t count, size_t size);

// A whole file held in memory with a read cursor. Every read is bounded by
// the bytes really loaded: a read, seek or skip that would leave the data
// copies nothing past the end, and the buffer remembers that it failed until
// ClearFailure, so a reader can make a run of reads and check once.
class FileBuffer
{
public:
    FileBuffer();
    ~FileBuffer();

    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;

    // Reads the whole file in binary mode; false (and unloaded), with the
    // reason in *error when given, when it is not a regular file, cannot be
    // opened or read, or is too large to index with an int.
    bool Load(const char* path, DataFileError* error = nullptr);
    // Takes a copy of bytes already in memory, as if loaded from a file.
    bool LoadFromMemory(const void* bytes, int size);
    bool IsLoaded() const { return loaded; }

    int GetSize() const { return size; }
    int GetCursor() const { return cursor; }
    const unsigned char* GetData() const { return data; }
    // The n bytes at position as a view that keeps the whole buffer alive,
    // also after this FileBuffer loads another file or is destroyed; NULL
    // when they are not all there.
    SharedBytes Share(int position, int n) const;
    int GetRemaining() const { return loaded ? size - cursor : 0; }

    bool HasFailed() const { return failed; }
    void ClearFailure() { failed = false; }

    // Copies elementSize x count bytes from the cursor and moves past them.
    // When fewer bytes remain, nothing is copied, the cursor stays and the
    // failure is remembered. A NULL destination does nothing.
    void Read(void* destination, int elementSize, int count);
    // Moves the cursor; a position outside 0 to size is refused (and
    // remembered) and leaves the cursor where it was.
    void Seek(int position);

    // Writes (totalRows - rows) rows of zeros, then each of the rows read
    // from the cursor followed by zeros up to the stride.
    void ReadRowsPadded(void* destination, int rowElements, int rows, int strideElements, int totalRows, int elementSize);
    // The decimal digits at the cursor (at most maxDigits, or 129 when
    // maxDigits is not above 0); 0 when not loaded.
    int ReadInt(int maxDigits, bool skipSpacesAfter);
    // New text of the next token; a token in double quotes loses its quotes.
    char* ReadToken(bool skipSpacesAfter);
    // New text up to the next line end (CR LF or LF) or the end of the data.
    char* ReadLine();
    // Cursor + n, at most size - 1.
    void Skip(int n);
    void SkipSpaces();
    void SkipLine();
    void SkipLines(int n);
    void SkipCommentLines(char character);
    // Bytes from the cursor to the next space, tab or CR LF (or the end of
    // the data), not counting separators inside double quotes.
    int TokenLength() const;
    // Writes the whole data to a new file; false when that fails.
    bool WriteFile(const char* path) const;

private:
    void Free();
    bool AtEnd() const { return !loaded || cursor >= size; }

    bool loaded;
    int size;
    SharedBytes storage;        // owns the bytes, with everything sharing them
    const unsigned char* data;  // storage's bytes
    int cursor;
    bool failed;
};
