#pragma once

#include <cstddef>
#include <cstdio>

// Every file the game reads is opened through here, and only when it is a
// regular file: a folder opens for reading too (and has a length of its
// own), and opening a named pipe waits for something to write into it,
// which would hold the game for good.

// Why a data file cannot be used: missing tells a file that is not there
// (which many readers pass over in silence) from one that is there but
// cannot be read; reason is a fixed text for the message.
struct DataFileError
{
    bool missing = false;
    const char* reason = nullptr;
};

// The file opened for reading in binary mode; NULL, with the reason in
// *error (when given), when it is not there, cannot be opened or is not a
// regular file.
FILE* OpenDataFile(const char* path, DataFileError* error = nullptr);

// True when the file is a regular file that can be opened for reading;
// for readers that hand the path to a library which opens it itself.
bool CheckDataFile(const char* path, DataFileError* error = nullptr);

// True when the path names a regular file (or a link to one); nothing is
// opened. For listings, where a folder or a pipe is no data file.
bool IsRegularFile(const char* path);

// The size of an open data file in bytes; -1 when it cannot be told.
long long DataFileSize(FILE* file);

// The whole file as a new block (free it) of its bytes and a zero byte
// after them, *size the byte count; NULL with the reason when the file
// cannot be used or the block cannot be had.
char* ReadDataFile(const char* path, size_t* size, DataFileError* error = nullptr);
