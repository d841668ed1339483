#include "graphics/FontGlyph.h"

void AtlasPacker::Place(int width, int rows, float* x, float* y)
{
    float w = static_cast<float>(width), r = static_cast<float>(rows);
    *x = penX;
    *y = rowY;
    if (r > rowHeight) rowHeight = r;
    penX += w;
    if (penX > atlasWidth)
    {
        // The row being closed already counts this glyph's rows.
        *x = 0;
        rowY += rowHeight;
        *y = rowY;
        penX = w;
        rowHeight = r;
    }
}
