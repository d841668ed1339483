/*
 * Opens data files through a descriptor that is checked to be a regular file before it is wrapped
 * in a FILE, and builds the check, size and whole-file read on that one opener. OpenDataFile
 * clears the caller's error first, so every later step only has to fill it on failure. Each
 * failing step closes the descriptor it holds before returning NULL.
 */
#include "platform/DataFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A null error means the caller wants no reason, so nothing is written.
void Fail(DataFileError* error, bool missing, const char* reason)
{
    if (!error) return;
    error->missing = missing;
    error->reason = reason;
}

// Only ENOENT and ENOTDIR count as missing, so a path through a plain file reads as absent, while
// EACCES and the rest read as there but unreadable.
void FailWithErrno(DataFileError* error, int code)
{
    Fail(error, code == ENOENT || code == ENOTDIR, strerror(code));
}
}

FILE* OpenDataFile(const char* path, DataFileError* error)
{
    Fail(error, false, nullptr);
    // A null path is reported as ENOENT, like a file that is not there.
    if (!path)
    {
        FailWithErrno(error, ENOENT);
        return nullptr;
    }
    // Opened without waiting: a named pipe with no writer opens at once and
    // is then told apart by its type, like anything else that is not a
    // regular file.
    int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
    {
        FailWithErrno(error, errno);
        return nullptr;
    }
    struct stat info;
    if (fstat(descriptor, &info) != 0)
    {
        FailWithErrno(error, errno);
        close(descriptor);
        return nullptr;
    }
    if (!S_ISREG(info.st_mode))
    {
        // A folder gets the EISDIR text and anything else the fixed text; neither counts as
        // missing.
        Fail(error, false, S_ISDIR(info.st_mode) ? strerror(EISDIR) : "not a regular file");
        close(descriptor);
        return nullptr;
    }
    // Clears the non-blocking flag that was only wanted for the open, so reads through the FILE
    // behave as usual; failing to clear it fails the whole open.
    int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
    {
        FailWithErrno(error, errno);
        close(descriptor);
        return nullptr;
    }
    FILE* file = fdopen(descriptor, "rb");
    // The descriptor still belongs to this code when fdopen fails, so it is closed here; file is
    // NULL and is returned as such.
    if (!file)
    {
        FailWithErrno(error, errno);
        close(descriptor);
    }
    return file;
}

bool CheckDataFile(const char* path, DataFileError* error)
{
    FILE* file = OpenDataFile(path, error);
    if (!file) return false;
    fclose(file);
    return true;
}

bool IsRegularFile(const char* path)
{
    struct stat info;
    // stat follows links, and a null path is simply false.
    return path && stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

long long DataFileSize(FILE* file)
{
    struct stat info;
    // A negative size from fstat is treated as unknown.
    if (!file || fstat(fileno(file), &info) != 0 || info.st_size < 0) return -1;
    return static_cast<long long>(info.st_size);
}

char* ReadDataFile(const char* path, size_t* size, DataFileError* error)
{
    if (size) *size = 0;
    FILE* file = OpenDataFile(path, error);
    if (!file) return nullptr;
    long long length = DataFileSize(file);
    // A length of SIZE_MAX is refused because length + 1 would wrap to 0 in the malloc below.
    if (length < 0 || static_cast<unsigned long long>(length) >= static_cast<size_t>(-1))
    {
        Fail(error, false, strerror(length < 0 ? errno : EFBIG));
        fclose(file);
        return nullptr;
    }
    // One byte more than the length, for the terminating zero.
    char* block = static_cast<char*>(malloc(static_cast<size_t>(length) + 1));
    if (!block)
    {
        Fail(error, false, strerror(ENOMEM));
        fclose(file);
        return nullptr;
    }
    // A file that shrank since its size was taken gives what it still has.
    size_t got = fread(block, 1, static_cast<size_t>(length), file);
    bool failed = ferror(file) != 0;
    // Taken before fclose, which may change errno.
    int code = errno;
    fclose(file);
    if (failed)
    {
        Fail(error, false, strerror(code));
        free(block);
        return nullptr;
    }
    // got never exceeds length, so this stays inside the block: a 10-byte file that shrank to 6
    // gives got 6, block[6] = 0 and *size 6.
    block[got] = '\0';
    if (size) *size = got;
    return block;
}
