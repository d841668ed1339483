#pragma once

#include "graphics/RowBands.h"

#include <functional>
#include <vector>

class Texture;

// Under a software renderer every pixel a layer covers costs the processor
// its texturing, depth test and blending, and the level's layers each span
// the whole window. These cuts leave out the pixels that cannot change the
// picture, with the same pixels as the whole draw: the rows of a layer
// where its texture is wholly transparent (the alpha test would drop them),
// rows that a later layer covers with opaque texels, and the blending of
// rows that are wholly opaque. They are made with a scissor around the
// rows that are drawn, so the quad itself, and every texel it samples,
// stays as it was.
//
// On by default; tests and the frame benchmark switch them off to compare.
extern bool gFillCuts;

// What the cuts have saved since the process started, in window rows of a
// quad: left out, and drawn without blending.
struct FillCutCounts
{
    long long rowsLeftOut;
    long long rowsUnblended;
};
extern FillCutCounts gFillCutCounts;

// Sees every textured quad of the level's layers, its sprites and the HUD
// just before it is drawn, in the current model-view space: the quad from
// (x0, y0) to (x1, y1), s from s0 at x0 to s1 at x1, t from tTop at y0 to
// tBottom at y1. NULL in the game; the frame benchmark records its frames
// through it, for a program of its own to draw the same without the engine.
typedef void (*TexturedQuadObserver)(const Texture& texture, float x0, float y0, float x1, float y1, float s0,
                                     float s1, float tTop, float tBottom);
extern TexturedQuadObserver gTexturedQuadObserver;

inline void ObserveQuad(const Texture& texture, float x0, float y0, float x1, float y1, float s0, float s1, float tTop,
                        float tBottom)
{
    if (gTexturedQuadObserver) gTexturedQuadObserver(texture, x0, y0, x1, y1, s0, s1, tTop, tBottom);
}

// A textured quad about to be drawn in the current model-view space: which
// window rows it shows in, and how.
class QuadCuts
{
public:
    // The quad from (x0, y0) to (x1, y1), its texture's s running from s0
    // at x0 to s1 at x1 and t from tTop at y0 to tBottom at y1. False, with
    // nothing to cut, when the cuts are off, the texture's rows are unknown,
    // t leaves 0 to 1, the transform is more than a scale and a translation
    // along the axes, or the GL state would let a cut show (a scissor in
    // use, no alpha test to drop transparent texels, a translucent colour,
    // a blending that is not the usual); the quad is then drawn whole.
    bool Plan(const Texture& texture, float x0, float y0, float x1, float y1, float s0, float s1, float tTop,
              float tBottom);

    // Window rows [from, to) (GL's, counted from the bottom) that a later
    // draw covers: nothing is drawn there.
    void Hide(int from, int to);
    // Whether this quad, drawn after the other, replaces it (colour and
    // depth) wherever it is solid: it covers the other's columns, its depth
    // passes wherever the other's did, and it is not clipped away.
    bool Covers(const QuadCuts& other) const;
    // Hides, in the other quad, the rows this one fills with opaque texels.
    void HideUnder(QuadCuts* other) const;

    // Calls draw once for every run of rows that shows, inside a scissor of
    // those rows, with blending off where they are opaque; without a plan,
    // once as it is.
    void Draw(const std::function<void()>& draw) const;

private:
    bool planned = false;
    int firstRow = 0;               // window row of fills[0]
    std::vector<RowFill> fills;     // one a window row of the quad, as drawn
    std::vector<bool> solidRows;    // the rows it fills opaquely, whatever hides them
    // Window columns [left, right) whose pixel centres the quad surely
    // covers, and those it may touch.
    int coverLeft = 0, coverRight = 0;
    int touchLeft = 0, touchRight = 0;
    int viewportX = 0, viewportWidth = 0;
    float depth = 0;                // window depth of the quad
    int depthFunc = 0;              // 0 when the depth test is off
    bool blending = false;
};
