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

    // Outside the grid is solid, except above the level while the
    // MapManager's openSky is set (as it is while there is no MapManager):
    // there a point reads like the level's top row in its column. A cell
    // without a chunk is free.
    bool IsSolidAt(int x, int y) const;

    // The chunks near the active camera's view, half-open: columns
    // x0 <= c < x1 and rows y0 <= r < y1. Always inside the grid (empty
    // without a camera or when the view lies off the level).
    void GetVisibleRange(int* x0, int* y0, int* x1, int* y1) const;
    // Once per tick: chunks out of the range for 301 ticks drop their
    // textures; chunks in it upload theirs, without the loading screen.
    void Update();
    // Once per frame: the chunks in the range at the back layer's depth,
    // through the active camera's view.
    void Render();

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
