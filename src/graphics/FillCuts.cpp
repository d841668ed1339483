/*
 * Classifies each window row of a textured quad as clear, solid or mixed, and then draws only the
 * rows that can change the picture. Plan reads the texture's row bands and the live GL state
 * (matrices, viewport, alpha test, blending, depth) and fills the per-row lists; it must run
 * before the rest. Between two planned quads, Covers decides whether a later one replaces an
 * earlier one, and HideUnder then marks the earlier one's rows as clear. Draw issues the caller's
 * draw once for each run of equal rows, under a scissor, and adds the rows it saves to the global
 * counters.
 */
#include "graphics/FillCuts.h"

#include "graphics/Texture.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

bool gFillCuts = true;
FillCutCounts gFillCutCounts = {0, 0};
TexturedQuadObserver gTexturedQuadObserver = nullptr;

namespace
{
// How far from a row's edge, in window pixels, a pixel centre must lie to
// count as inside it: far more than the renderer's rounding of texture
// coordinates, far less than a pixel.
const float kMargin = 0.25f;

// out = a × b, column-major as GL keeps them.
void Multiply(const float a[16], const float b[16], float out[16])
{
    // Column-major means element (row, column) sits at [column * 4 + row], so the sum runs over
    // a's row and b's column.
    for (int column = 0; column < 4; column++)
        for (int row = 0; row < 4; row++)
        {
            float sum = 0;
            for (int k = 0; k < 4; k++) sum += a[k * 4 + row] * b[column * 4 + k];
            out[column * 4 + row] = sum;
        }
}

RowFill Combine(RowFill a, RowFill b)
{
    // Equal kinds stay as they are; any disagreement makes the result mixed, so a mixed row can
    // never become plain again.
    return a == b ? a : ROW_MIXED;
}

// The alpha test drops a fragment of alpha 0.
bool DropsClear()
{
    if (!glIsEnabled(GL_ALPHA_TEST)) return false;
    GLint func = 0;
    GLfloat reference = 0;
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &func);
    glGetFloatv(GL_ALPHA_TEST_REF, &reference);
    // GL_GREATER with a reference of 0 or more fails for alpha 0 because 0 > 0 is false; GL_GEQUAL
    // needs a reference above 0; GL_NEVER drops every fragment.
    return (func == GL_GREATER && reference >= 0.0f) || (func == GL_GEQUAL && reference > 0.0f) || func == GL_NEVER;
}

// A fragment of alpha 1 passes the alpha test and, blended as usual,
// replaces what lies below it.
bool OpaqueReplaces(bool blending)
{
    GLfloat colour[4] = {0, 0, 0, 0};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // The texel's alpha is multiplied by this colour under GL_MODULATE, so anything below 1 would
    // let an opaque texel show what lies below it.
    if (colour[3] != 1.0f) return false;
    if (glIsEnabled(GL_ALPHA_TEST))
    {
        GLint func = 0;
        GLfloat reference = 0;
        glGetIntegerv(GL_ALPHA_TEST_FUNC, &func);
        glGetFloatv(GL_ALPHA_TEST_REF, &reference);
        bool passes = func == GL_ALWAYS || (func == GL_GREATER && reference < 1.0f) ||
                      (func == GL_GEQUAL && reference <= 1.0f) || (func == GL_NOTEQUAL && reference != 1.0f);
        if (!passes) return false;
    }
    if (!blending) return true;
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    // Only the source-alpha / one-minus-source-alpha pair gives 1 × source + 0 × destination for
    // alpha 1.
    return source == GL_SRC_ALPHA && destination == GL_ONE_MINUS_SRC_ALPHA;
}
}

bool QuadCuts::Plan(const Texture& texture, float x0, float y0, float x1, float y1, float s0, float s1, float tTop,
                    float tBottom)
{
    // Cleared first, so any early false leaves Draw with no plan, and it draws the quad whole.
    planned = false;
    fills.clear();
    solidRows.clear();
    if (!gFillCuts) return false;
    const std::vector<RowBand>& bands = texture.GetRowBands();
    int height = 0;
    for (const RowBand& band : bands) height += band.count;
    // The bands must account for every texture row. For example, bands of 10 and 22 rows fit only
    // a texture 32 high.
    if (height <= 0 || height != texture.GetHeight()) return false;
    if (!(tTop >= 0.0f && tTop <= 1.0f && tBottom >= 0.0f && tBottom <= 1.0f) || tTop == tBottom) return false;
    // Draw sets its own scissor and switches the test off afterwards, so a scissor already in use
    // would be lost.
    if (glIsEnabled(GL_SCISSOR_TEST) || !glIsEnabled(GL_TEXTURE_2D)) return false;
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    if (mode != GL_MODULATE && mode != GL_REPLACE) return false;
    blending = glIsEnabled(GL_BLEND);
    bool dropsClear = DropsClear();
    bool replaces = OpaqueReplaces(blending);
    if (!dropsClear && !replaces) return false;

    // Window coordinates of the quad: only a scale and a translation along
    // the axes keep its rows rows of the window.
    float modelView[16], projection[16], m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    Multiply(projection, modelView, m);
    // These entries would mix x into clip y or w, or y into clip x or w. With them at zero, quad
    // rows stay window rows, and a zero m[15] would divide by zero below.
    if (m[1] != 0 || m[2] != 0 || m[3] != 0 || m[4] != 0 || m[6] != 0 || m[7] != 0 || m[15] == 0) return false;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return false;
    auto windowX = [&](float x) {
        // The viewport transform of NDC x. With identity matrices and a viewport of 0, 0, 640,
        // 480, x = 0 maps to 320.
        return static_cast<float>(viewport[0]) + ((m[0] * x + m[12]) / m[15] + 1.0f) * 0.5f * static_cast<float>(viewport[2]);
    };
    auto windowY = [&](float y) {
        return static_cast<float>(viewport[1]) + ((m[5] * y + m[13]) / m[15] + 1.0f) * 0.5f * static_cast<float>(viewport[3]);
    };
    float top = windowY(y0), bottom = windowY(y1);
    float low = std::min(top, bottom), high = std::max(top, bottom);
    float xa = windowX(x0), xb = windowX(x1);
    float xLow = std::min(xa, xb), xHigh = std::max(xa, xb);
    if (!(high > low) || !(xHigh > xLow)) return false;
    // The window depth of a z = 0 vertex, with NDC z taken from -1..1 to 0..1. Covers compares
    // this value between quads.
    depth = (m[14] / m[15] + 1.0f) * 0.5f;
    depthFunc = 0;
    if (glIsEnabled(GL_DEPTH_TEST)) glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    viewportX = viewport[0];
    viewportWidth = viewport[2];
    int viewLeft = viewport[0], viewRight = viewport[0] + viewport[2];
    // Columns whose pixel centres (column + 0.5) lie surely inside, and
    // those that may.
    coverLeft = std::max(viewLeft, static_cast<int>(std::ceil(xLow + kMargin - 0.5f)));
    coverRight = std::min(viewRight, static_cast<int>(std::ceil(xHigh - kMargin - 0.5f)));
    // Column c counts when its centre c + 0.5 clears the edge by the margin. With xLow = 10.3,
    // coverLeft is ceil(10.05) = 11 and touchLeft is ceil(9.55) = 10.
    touchLeft = std::max(viewLeft, static_cast<int>(std::ceil(xLow - kMargin - 0.5f)));
    touchRight = std::min(viewRight, static_cast<int>(std::ceil(xHigh + kMargin - 0.5f)));

    bool sBeyondEdges = s0 < 0.0f || s0 > 1.0f || s1 < 0.0f || s1 > 1.0f;
    std::vector<RowFill> sampled = SampledRowFills(bands, texture.GetSampling(), sBeyondEdges);
    // A texture row's coordinate (t times the height) at a window row.
    auto rowAt = [&](float y) {
        // Interpolates t linearly between the quad's top and bottom. With height 64, t from 0 to
        // 1, top 100 and bottom 164, y = 132 gives texture row 32.
        return static_cast<float>(height) * (tTop + (tBottom - tTop) * (y - top) / (bottom - top));
    };
    firstRow = std::max(viewport[1], static_cast<int>(std::floor(low)));
    int lastRow = std::min(viewport[1] + viewport[3], static_cast<int>(std::ceil(high)));
    for (int row = firstRow; row < lastRow; row++)
    {
        float centre = static_cast<float>(row) + 0.5f;
        // Only a row whose pixel centres lie surely inside the quad is
        // covered by it.
        solidRows.push_back(false);
        bool inside = centre >= low + kMargin && centre <= high - kMargin;
        RowFill fill;
        if (centre < low - kMargin || centre > high + kMargin)
        {
            // No pixel centre of the quad lies here.
            fill = ROW_CLEAR;
        }
        else
        {
            // Samples the texture rows within the margin either side of the pixel centre. If any
            // two of them disagree, the row becomes mixed, and the loop stops early once that
            // happens.
            float a = rowAt(centre - kMargin), b = rowAt(centre + kMargin);
            int from = std::max(0, std::min(height - 1, static_cast<int>(std::floor(std::min(a, b)))));
            int to = std::max(0, std::min(height - 1, static_cast<int>(std::floor(std::max(a, b)))));
            fill = sampled[static_cast<size_t>(from)];
            for (int r = from + 1; r <= to && fill != ROW_MIXED; r++) fill = Combine(fill, sampled[static_cast<size_t>(r)]);
        }
        // A clear row can be left out only if the alpha test would drop it, and a solid row can be
        // drawn unblended only if opaque texels replace what lies below.
        if (fill == ROW_CLEAR && !dropsClear) fill = ROW_MIXED;
        if (fill == ROW_SOLID && !replaces) fill = ROW_MIXED;
        fills.push_back(fill);
        // Rows near the quad's top or bottom edge may be solid in fills, but they are not offered
        // to HideUnder, because the quad may not cover their pixel centres.
        solidRows.back() = fill == ROW_SOLID && inside;
    }
    planned = !fills.empty();
    return planned;
}

void QuadCuts::Hide(int from, int to)
{
    if (!planned) return;
    // Clamps the rows to those this quad has. Rows below firstRow or past the end of fills are
    // ignored.
    for (int row = std::max(from, firstRow); row < to && row - firstRow < static_cast<int>(fills.size()); row++)
        fills[static_cast<size_t>(row - firstRow)] = ROW_CLEAR;
}

bool QuadCuts::Covers(const QuadCuts& other) const
{
    // With the depth test off (0), draw order alone decides. Otherwise both quads must use the
    // same function, so the comparison below means the same for each.
    if (!planned || !other.planned || depthFunc != other.depthFunc) return false;
    // A quad beyond the depth range is clipped away and covers nothing.
    if (!(depth >= 0.0f && depth <= 1.0f)) return false;
    if (depthFunc == GL_LEQUAL && !(depth <= other.depth)) return false;
    if (depthFunc == GL_LESS && !(depth < other.depth)) return false;
    if (depthFunc != 0 && depthFunc != GL_LEQUAL && depthFunc != GL_LESS) return false;
    // Every column the other quad may touch must lie among the columns this quad surely covers.
    return coverLeft <= other.touchLeft && coverRight >= other.touchRight;
}

// Does not check Covers itself. It marks each of this quad's solid rows as clear in the other
// quad, one row at a time.
void QuadCuts::HideUnder(QuadCuts* other) const
{
    if (!other) return;
    for (size_t i = 0; i < solidRows.size(); i++)
    {
        if (!solidRows[i]) continue;
        int row = firstRow + static_cast<int>(i);
        other->Hide(row, row + 1);
    }
}

void QuadCuts::Draw(const std::function<void()>& draw) const
{
    if (!planned)
    {
        draw();
        return;
    }
    bool scissor = false;
    bool blendOn = blending;
    size_t count = fills.size();
    // Groups consecutive rows of the same kind into one run, so a quad of long plain stretches
    // costs only a few draw calls.
    for (size_t i = 0; i < count;)
    {
        size_t j = i + 1;
        while (j < count && fills[j] == fills[i]) j++;
        RowFill fill = fills[i];
        if (fill == ROW_CLEAR) gFillCutCounts.rowsLeftOut += static_cast<long long>(j - i);
        if (fill == ROW_SOLID && blending) gFillCutCounts.rowsUnblended += static_cast<long long>(j - i);
        if (fill != ROW_CLEAR)
        {
            if (!scissor) glEnable(GL_SCISSOR_TEST);
            scissor = true;
            // The scissor spans the whole viewport width, so only rows are cut. Each call draws
            // the full quad, and the scissor keeps only this run.
            glScissor(viewportX, firstRow + static_cast<int>(i), viewportWidth, static_cast<int>(j - i));
            bool wantBlend = blending && fill != ROW_SOLID;
            if (wantBlend != blendOn)
            {
                if (wantBlend) glEnable(GL_BLEND);
                else glDisable(GL_BLEND);
                blendOn = wantBlend;
            }
            draw();
        }
        i = j;
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
    // Puts blending back to the state Plan saw. This assumes the caller has not changed it between
    // Plan and Draw.
    if (blendOn != blending)
    {
        if (blending) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
    }
}
