/*
 * Holds a line-art level as a columns-by-rows grid of owned LineartChunk pointers. Each chunk
 * covers chunkWidth by chunkHeight pixels, 256 square by default. The level also keeps three name
 * prefixes and an extra value and text. AllocateGrid sizes the grid once, SetChunk fills cells,
 * and IsSolidAt maps a level pixel to a chunk's mask. Update and Render both take the visible
 * chunk range from the active camera. Update uploads chunks in range and unloads ones idle too
 * long, and Render draws the range. With preload set, chunks load when placed and are never
 * unloaded by Update.
 */
#include "world/LineartLevel.h"

#include "core/TextHelpers.h"
#include "core/Truncate.h"
#include "graphics/LoadInterrupt.h"
#include "graphics/Projection.h"
#include "world/Camera.h"
#include "world/LineartChunk.h"
#include "world/MapManager.h"

#include <GL/gl.h>
#include <cstdlib>

namespace
{
// Ticks a loaded chunk may stay out of the visible range before it drops
// its textures.
const int kIdleTicksBeforeUnload = 300;
}

LineartLevel::LineartLevel()
    : preload(false), columns(0), rows(0), backPrefix(nullptr), frontPrefix(nullptr), clipPrefix(nullptr),
      chunkWidth(256), chunkHeight(256), grid(nullptr), extraValue(0), extraText(nullptr)
{
}

LineartLevel::~LineartLevel()
{
    // ClearGrid deletes every chunk still placed.
    ClearGrid();
    free(backPrefix);
    free(frontPrefix);
    free(clipPrefix);
    free(extraText);
}

void LineartLevel::AllocateGrid(unsigned newColumns, unsigned newRows)
{
    // Only a level with no grid takes one, so a second call is ignored until ClearGrid; zero sizes
    // are ignored too.
    if (columns != 0 || rows != 0 || newColumns == 0 || newRows == 0) return;
    // Indexed as grid[column][row], one calloc'd array of row pointers per column, all starting
    // NULL.
    grid = static_cast<LineartChunk***>(calloc(newColumns, sizeof(LineartChunk**)));
    if (!grid) return;
    for (unsigned c = 0; c < newColumns; c++)
    {
        grid[c] = static_cast<LineartChunk**>(calloc(newRows, sizeof(LineartChunk*)));
        if (!grid[c])
        {
            // On a partial failure, the columns already allocated are recorded so ClearGrid frees
            // exactly those, and it skips the NULL column.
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
    // Zero sizes are ignored because the sizes are divisors in IsSolidAt and GetVisibleRange.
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
    // The level takes ownership of a non-null chunk; one outside the grid is deleted at once.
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
    // -1 keeps Update from counting idle ticks until the chunk first comes into range.
    chunk->idleTicks = -1;
    // With preload set, chunks upload when placed, since Update returns early in that mode.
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
    // The unsigned product is cast to int.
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

bool LineartLevel::IsSolidAt(int x, int y) const
{
    MapManager* map = GetMapManager();
    // With no map manager, the sky counts as open. An open sky lifts points above the top to row
    // 0, so the top row's mask extends upward; otherwise anything above the level is solid.
    bool openSky = map ? map->openSky : true;
    if (openSky && y < 0) y = 0;
    // For example, with 256-pixel chunks, x = 300 and y = 10 give column 1, row 0 and local pixel
    // (44, 10).
    unsigned column = static_cast<unsigned>(x) / chunkWidth;
    unsigned row = static_cast<unsigned>(y) / chunkHeight;
    // The left, right and bottom outsides are solid. A negative x wraps to a large unsigned column
    // above, but the x < 0 test catches it first.
    if (x < 0 || y < 0 || column >= columns || row >= rows) return true;
    // An empty cell is free.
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

void LineartLevel::GetVisibleRange(int* x0, int* y0, int* x1, int* y1) const
{
    // With no camera or an empty grid, the range stays all zeros, which is empty.
    int range[4] = {0, 0, 0, 0};
    Camera* camera = GetActiveCamera();
    if (camera && columns > 0 && rows > 0)
    {
        Hitbox view = camera->GetViewHitbox();
        float width = static_cast<float>(chunkWidth), height = static_cast<float>(chunkHeight);
        // Truncated as the view may lie anywhere: a view far off the level,
        // or no number at all, still gives a range inside the grid.
        range[0] = TruncateToInt(view.left / width - 2.0f);
        range[1] = TruncateToInt(view.top / height - 2.0f);
        range[2] = TruncateToInt(view.right / width + 2.0f);
        range[3] = TruncateToInt(view.bottom / height + 2.0f);
        // For example, with 256-pixel chunks and 10 columns, view.left 300 gives -0.83, truncated
        // to 0; view.right 1100 gives 6.30, truncated to 6. Columns 0 to 5 are in range, since x1
        // and y1 are exclusive.
        const int limits[4] = {static_cast<int>(columns), static_cast<int>(rows), static_cast<int>(columns),
                               static_cast<int>(rows)};
        // Held inside [0, size]: past either end a range is simply empty.
        for (int i = 0; i < 4; i++)
        {
            if (range[i] <= 0) range[i] = 0;
            if (range[i] >= limits[i]) range[i] = limits[i];
        }
    }
    if (x0) *x0 = range[0];
    if (y0) *y0 = range[1];
    if (x1) *x1 = range[2];
    if (y1) *y1 = range[3];
}

void LineartLevel::Update()
{
    if (preload || !grid) return;
    int x0, y0, x1, y1;
    GetVisibleRange(&x0, &y0, &x1, &y1);

    for (unsigned c = 0; c < columns; c++)
    {
        for (unsigned r = 0; r < rows; r++)
        {
            LineartChunk* chunk = grid[c][r];
            // -1 marks chunks that are not counting: newly placed or already unloaded.
            if (!chunk || chunk->idleTicks < 0) continue;
            // An out-of-range chunk unloads on its 301st Update after leaving view. Chunks in
            // range are reset to 0 below on every tick, so they never reach the limit.
            if (++chunk->idleTicks > kIdleTicksBeforeUnload)
            {
                chunk->UnloadTextures();
                chunk->idleTicks = -1;
            }
        }
    }

    // Chunks upload as the view nears them, with no loading screen.
    LoadInterrupt* screen = GetLoadInterrupt();
    bool suppressed = screen && screen->suppressed;
    // The previous flag is saved and restored, so a caller that had already suppressed the screen
    // keeps that setting.
    if (screen) screen->suppressed = true;
    for (int c = x0; c < x1; c++)
    {
        for (int r = y0; r < y1; r++)
        {
            // The range is clamped to the grid, so the indices are valid. LoadTextures returns at
            // once for chunks already loaded.
            LineartChunk* chunk = grid[c][r];
            if (!chunk) continue;
            chunk->LoadTextures();
            chunk->idleTicks = 0;
        }
    }
    if (screen) screen->suppressed = suppressed;
}

void LineartLevel::Render()
{
    if (!grid) return;
    int x0, y0, x1, y1;
    GetVisibleRange(&x0, &y0, &x1, &y1);
    PushModelView();
    if (Camera* camera = GetActiveCamera()) camera->ApplyView();
    // The whole level sits 0.75 back along z, which places a chunk's front layer at -0.25. The
    // alpha test discards pixels whose alpha is exactly zero.
    glTranslatef(0.0f, 0.0f, -0.75f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    for (int c = x0; c < x1; c++)
    {
        for (int r = y0; r < y1; r++)
        {
            float x = static_cast<float>(static_cast<unsigned>(c) * chunkWidth);
            float y = static_cast<float>(static_cast<unsigned>(r) * chunkHeight);
            // Each chunk is drawn at its pixel origin, and the translation is undone right after
            // rather than pushing a matrix per chunk.
            glTranslatef(x, y, 0.0f);
            if (grid[c][r]) grid[c][r]->Render();
            glTranslatef(-x, -y, 0.0f);
        }
    }
    PopModelView();
}
