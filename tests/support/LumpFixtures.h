#pragma once

#include "support/PngWriter.h"

#include <cstdint>
#include <string>
#include <vector>

// Fixtures for lump-file tests: pictures written as PNG files and lump files
// written by the vlfmake tool, as the game's data is made.

// Runs vlfmake with the arguments (shell words); returns its exit code and
// fills output with what it printed on both streams.
int RunVlfMake(const std::string& arguments, std::string* output = nullptr);

std::vector<uint8_t> ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteTextFile(const std::string& path, const std::string& text);

// Offset of the named lump's tag in a lump file's bytes (from its
// directory), or -1.
long LumpOffset(const std::vector<uint8_t>& file, const std::string& name);
// Offset of directory entry i's name-length byte, or -1.
long DirectoryEntryOffset(const std::vector<uint8_t>& file, int index);

void PutU32At(std::vector<uint8_t>& bytes, size_t at, uint32_t value);
void PutU16At(std::vector<uint8_t>& bytes, size_t at, uint16_t value);

// The standard small fixture, made in the working directory by vlfmake:
// a map of 20 by 12 pixels in chunks of 8 by 8 (3 by 2 chunks, the last
// column and row cut short) whose collision picture is solid where
// FixtureSolid says; a front layer only in chunk (1, 0); the IMAGE lumps
// "Pic" (4 by 4, top half red, bottom half blue) and "PicD" (the same as
// DXT1); the PALETTE "Pal"; the scripts "Hello.lua" and "Sub/Set.lua".
bool MakeFixtureFile(const std::string& path, std::string* output = nullptr);
bool FixtureSolid(int x, int y);
