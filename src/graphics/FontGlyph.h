#pragma once

// One character code's glyph in a font's atlas.
struct FontGlyph
{
    // Place in the atlas, pixels.
    float x;
    float y;
    float width;
    float height;
    unsigned list;  // display list, 0 = none
    // Metrics of the glyph as FreeType rendered it (pixels), kept so that
    // drawing and measuring need not render it again.
    bool present;
    float bearingX;
    float bearingY;
    float metricHeight;
    int advance;
};

// Row packing of the glyph atlas: glyphs go left to right; one that would
// end past the atlas width starts the next row at x 0.
struct AtlasPacker
{
    float penX;
    float rowY;
    float rowHeight;
    float atlasWidth;

    explicit AtlasPacker(float width) : penX(0), rowY(0), rowHeight(0), atlasWidth(width) {}
    // Places a glyph of width by rows pixels and returns its top-left corner.
    void Place(int width, int rows, float* x, float* y);
    // Height of the atlas that holds everything placed so far.
    float Height() const { return rowY + rowHeight; }
};
