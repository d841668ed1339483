#pragma once

#include "graphics/TextureSettings.h"

#include <cstdint>
#include <vector>

// What the rows of a picture hold, so that a draw can leave out the rows
// that show nothing and draw the opaque ones without blending, with the
// same pixels as a draw of the whole.
enum RowFill : uint8_t
{
    ROW_CLEAR = 0,  // every texel fully transparent: the alpha test drops it
    ROW_SOLID = 1,  // every texel fully opaque: it replaces what lies below
    ROW_MIXED = 2,
};

// Consecutive rows of one fill, counted in data rows from row 0 (t = 0).
struct RowBand
{
    int first;
    int count;
    RowFill fill;
};

// The bands of width by height RGBA texels, 4 bytes each, tightly packed.
// Empty for no texels.
std::vector<RowBand> FindRowBands(const uint8_t* rgba, int width, int height);

// How a texture's rows show once sampled: a filter that is not the nearest
// texel mixes each row with the rows beside it (so a row counts as clear or
// solid only when they are too), and a wrap mode that samples the border
// colour (transparent) beside an edge leaves the edge rows, and every row
// where s leaves 0 to 1, short of solid. The fill of each data row.
std::vector<RowFill> SampledRowFills(const std::vector<RowBand>& bands, const TextureSettings& settings,
                                     bool sBeyondEdges);
