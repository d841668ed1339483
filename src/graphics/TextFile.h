#pragma once

// Reads a whole text file into a new zero-terminated heap text (the caller
// frees it); NULL for a NULL path, a file that cannot be opened, one that
// is not a regular file, an empty one or one too large to hold, with the
// reason in *why when given.
char* ReadTextFile(const char* path, const char** why = nullptr);
