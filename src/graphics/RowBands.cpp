/*
 * Classifies each row of tightly packed RGBA texels by its alpha bytes as clear, solid or mixed,
 * and merges runs of equal rows into bands. SampledRowFills expands the bands back to one fill per
 * row. It then demotes to mixed any row that filtering or wrapping can blend with a row of another
 * fill or with the border colour.
 */
#include "graphics/RowBands.h"

#include <GL/gl.h>
#include <cstddef>

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif
#ifndef GL_MIRRORED_REPEAT
#define GL_MIRRORED_REPEAT 0x8370
#endif

namespace
{
// Stops scanning once a row is known to be neither clear nor solid. A zero width counts as clear.
RowFill FillOfRow(const uint8_t* row, int width)
{
    bool clear = true, solid = true;
    for (int x = 0; x < width && (clear || solid); x++)
    {
        uint8_t alpha = row[4 * x + 3];
        clear = clear && alpha == 0;
        solid = solid && alpha == 255;
    }
    return clear ? ROW_CLEAR : solid ? ROW_SOLID : ROW_MIXED;
}

bool SamplesNearestTexel(int filter)
{
    return filter == GL_NEAREST || filter == GL_NEAREST_MIPMAP_NEAREST;
}

// Wrap modes that never sample the border colour.
bool StaysInside(int wrap)
{
    return wrap == GL_REPEAT || wrap == GL_MIRRORED_REPEAT || wrap == GL_CLAMP_TO_EDGE;
}
}

// For example, rows whose alphas are all 0, all 0, all 255 and mixed give the bands {0,2,CLEAR},
// {2,1,SOLID} and {3,1,MIXED}.
std::vector<RowBand> FindRowBands(const uint8_t* rgba, int width, int height)
{
    std::vector<RowBand> bands;
    if (!rgba || width <= 0 || height <= 0) return bands;
    // Computed in size_t so that the offset of a late row cannot overflow int.
    const size_t pitch = 4 * static_cast<size_t>(width);
    for (int y = 0; y < height; y++)
    {
        RowFill fill = FillOfRow(rgba + pitch * static_cast<size_t>(y), width);
        if (!bands.empty() && bands.back().fill == fill) bands.back().count++;
        else bands.push_back(RowBand{y, 1, fill});
    }
    return bands;
}

std::vector<RowFill> SampledRowFills(const std::vector<RowBand>& bands, const TextureSettings& settings,
                                     bool sBeyondEdges)
{
    std::vector<RowFill> raw;
    for (const RowBand& band : bands) raw.insert(raw.end(), static_cast<size_t>(band.count), band.fill);
    const int height = static_cast<int>(raw.size());
    const bool nearest = SamplesNearestTexel(settings.minFilter) && SamplesNearestTexel(settings.magFilter);
    // Columns: beyond 0 to 1, or mixed with the column beside the edge,
    // a border colour may come in.
    const bool solidAcross = StaysInside(settings.wrapS) || (nearest && !sBeyondEdges);
    std::vector<RowFill> sampled(raw);
    for (int y = 0; y < height; y++)
    {
        if (raw[y] == ROW_SOLID && !solidAcross) sampled[y] = ROW_MIXED;
        // Nearest sampling on both filters reads only the texel's own row, so the neighbour rows
        // do not matter.
        if (nearest || sampled[y] == ROW_MIXED) continue;
        for (int dy = -1; dy <= 1; dy += 2)
        {
            int n = y + dy;
            RowFill neighbour;
            // For example, with a height of 4 and GL_REPEAT, the row above row 0 is raw[3].
            // Mirroring and clamping take the row itself.
            if (n >= 0 && n < height) neighbour = raw[n];
            else if (settings.wrapT == GL_REPEAT) neighbour = raw[(n + height) % height];
            else if (settings.wrapT == GL_MIRRORED_REPEAT || settings.wrapT == GL_CLAMP_TO_EDGE) neighbour = raw[y];
            // The border colour: transparent black.
            else neighbour = ROW_CLEAR;
            // Any difference makes the row mixed, including a clear row that lies beside a solid
            // one.
            if (neighbour != raw[y]) sampled[y] = ROW_MIXED;
        }
    }
    return sampled;
}
