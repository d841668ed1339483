#pragma once

class LineartChunk;

// A level of map type 1: one large line-art picture cut into a grid of
// equal chunks, with its top-left corner at world (0, 0). The level owns
// every chunk and answers the pixel solidity test.
class LineartLevel
{
public:
    LineartLevel();
    ~LineartLevel();

    LineartLevel(const LineartLevel&) = delete;
    LineartLevel& operator=(const LineartLevel&) = delete;

    // Ignored once a grid size is set, or when either size is 0.
    void AllocateGrid(unsigned columns, unsigned rows);
    // Ignored unless both are non-zero.
    void SetChunkSize(unsigned width, unsigned height);
    void SetNames(const char* back, const char* front, const char* clip);
    void SetExtra(int value, const char* text);
    // Stores the chunk (owned) and marks it unloaded; a chunk outside the
    // grid is destroyed.
    void SetChunk(int column, int row, LineartChunk* chunk);
    LineartChunk* GetChunk(int column, int row) const;

    void GetSizeInChunks(unsigned* columns, unsigned* rows) const;
    void GetSizeInPixels(int* width, int* height) const;
    void GetChunkSize(unsigned* width, unsigned* height) const;
    void GetNames(const char** back, const char** front, const char** clip) const;
    int GetExtraValue() const { return extraValue; }
    const char* GetExtraText() const { return extraText; }

    // Outside the grid is solid, except above the level while openSky is
    // set (the MapManager's flag): there a point reads like the level's top
    // row in its column. A cell without a chunk is free.
    bool IsSolidAt(int x, int y, bool openSky) const;

    void ClearGrid();

    bool preload;

private:
    unsigned columns;
    unsigned rows;
    char* backPrefix;
    char* frontPrefix;
    char* clipPrefix;
    unsigned chunkWidth;
    unsigned chunkHeight;
    LineartChunk*** grid;
    int extraValue;
    char* extraText;
};
