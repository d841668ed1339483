#include "world/LineartLevel.h"

#include "core/TextHelpers.h"
#include "world/LineartChunk.h"

#include <cstdlib>

LineartLevel::LineartLevel()
    : preload(false), columns(0), rows(0), backPrefix(nullptr), frontPrefix(nullptr), clipPrefix(nullptr),
      chunkWidth(256), chunkHeight(256), grid(nullptr), extraValue(0), extraText(nullptr)
{
}

LineartLevel::~LineartLevel()
{
    ClearGrid();
    free(backPrefix);
    free(frontPrefix);
    free(clipPrefix);
    free(extraText);
}

void LineartLevel::AllocateGrid(unsigned newColumns, unsigned newRows)
{
    if (columns != 0 || rows != 0 || newColumns == 0 || newRows == 0) return;
    grid = static_cast<LineartChunk***>(calloc(newColumns, sizeof(LineartChunk**)));
    if (!grid) return;
    for (unsigned c = 0; c < newColumns; c++)
    {
        grid[c] = static_cast<LineartChunk**>(calloc(newRows, sizeof(LineartChunk*)));
        if (!grid[c])
        {
            columns = c;
            rows = newRows;
            ClearGrid();
            return;
        }
    }
    columns = newColumns;
    rows = newRows;
}

void LineartLevel::SetChunkSize(unsigned width, unsigned height)
{
    if (width == 0 || height == 0) return;
    chunkWidth = width;
    chunkHeight = height;
}

void LineartLevel::SetNames(const char* back, const char* front, const char* clip)
{
    ResetString(&backPrefix, back);
    ResetString(&frontPrefix, front);
    ResetString(&clipPrefix, clip);
}

void LineartLevel::SetExtra(int value, const char* text)
{
    extraValue = value;
    ResetString(&extraText, text);
}

void LineartLevel::SetChunk(int column, int row, LineartChunk* chunk)
{
    if (!chunk) return;
    if (!grid || column < 0 || row < 0 || static_cast<unsigned>(column) >= columns ||
        static_cast<unsigned>(row) >= rows)
    {
        delete chunk;
        return;
    }
    // A chunk placed twice replaces the one before it rather than leaking it.
    if (grid[column][row] != chunk) delete grid[column][row];
    grid[column][row] = chunk;
    chunk->idleTicks = -1;
    if (preload) chunk->LoadTextures();
}

LineartChunk* LineartLevel::GetChunk(int column, int row) const
{
    if (!grid || column < 0 || row < 0 || static_cast<unsigned>(column) >= columns ||
        static_cast<unsigned>(row) >= rows)
        return nullptr;
    return grid[column][row];
}

void LineartLevel::GetSizeInChunks(unsigned* outColumns, unsigned* outRows) const
{
    if (outColumns) *outColumns = columns;
    if (outRows) *outRows = rows;
}

void LineartLevel::GetSizeInPixels(int* width, int* height) const
{
    if (width) *width = static_cast<int>(columns * chunkWidth);
    if (height) *height = static_cast<int>(rows * chunkHeight);
}

void LineartLevel::GetChunkSize(unsigned* width, unsigned* height) const
{
    if (width) *width = chunkWidth;
    if (height) *height = chunkHeight;
}

void LineartLevel::GetNames(const char** back, const char** front, const char** clip) const
{
    if (back) *back = backPrefix;
    if (front) *front = frontPrefix;
    if (clip) *clip = clipPrefix;
}

bool LineartLevel::IsSolidAt(int x, int y, bool openSky) const
{
    if (openSky && y < 0) y = 0;
    unsigned column = static_cast<unsigned>(x) / chunkWidth;
    unsigned row = static_cast<unsigned>(y) / chunkHeight;
    if (x < 0 || y < 0 || column >= columns || row >= rows) return true;
    if (!grid || !grid[column][row]) return false;
    return grid[column][row]->IsSolidAt(static_cast<unsigned>(x) % chunkWidth, static_cast<unsigned>(y) % chunkHeight);
}

void LineartLevel::ClearGrid()
{
    if (grid)
    {
        for (unsigned c = 0; c < columns; c++)
        {
            if (!grid[c]) continue;
            for (unsigned r = 0; r < rows; r++) delete grid[c][r];
            free(grid[c]);
        }
        free(grid);
    }
    grid = nullptr;
    columns = 0;
    rows = 0;
}
