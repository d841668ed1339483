#pragma once

class LineartChunk;
class LineartLevel;
class VeskoLumpManager;

// The map readers, over the file open in the VeskoLumpManager. They build
// the world's level objects, so they sit on the world floor and read the
// file through the lump manager's cursor and bounded reads; a damaged lump
// is reported as the lump manager reports one.

// MAPINFO into a new LineartLevel with its grid allocated (not yet filled),
// or NULL when no file is open, the lump is missing or not of map type 1,
// or its fields are damaged or out of range.
LineartLevel* GetLineartLevel(VeskoLumpManager* lumps, const char* name);
// Fills the level's grid: a chunk for every column and row, with its two
// image lumps and its CLIP lump.
void PrecacheLevel(VeskoLumpManager* lumps, LineartLevel* level);
// The per-chunk steps of PrecacheLevel.
void LoadChunkImages(VeskoLumpManager* lumps, LineartChunk* chunk, const char* backName, const char* frontName);
void LoadClipLump(VeskoLumpManager* lumps, LineartChunk* chunk, const char* clipName);
