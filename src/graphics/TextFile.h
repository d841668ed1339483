#pragma once

// Reads a whole text file into a new zero-terminated heap text (the caller
// frees it); NULL for a NULL path, a file that cannot be opened or an
// empty one.
char* ReadTextFile(const char* path);
