/*
 * Draws flat-coloured rectangles and convex polygons with immediate-mode GL, each one inside the
 * same sequence of texturing off, then texturing on and the colour reset.
 */
#include "graphics/DrawPrimitives.h"

#include <GL/gl.h>

namespace
{
// One untextured rectangle in the given colour; the colour returns to white
// so that textured drawing after it is not tinted.
void DrawRect(GLenum mode, float x1, float y1, float x2, float y2, float r, float g, float b, float a)
{
    glColor4f(r, g, b, a);
    // Texturing is turned off so that the shape takes the plain colour instead of sampling
    // whatever texture is bound.
    glDisable(GL_TEXTURE_2D);
    glBegin(mode);
    glVertex2f(x1, y1);
    glVertex2f(x2, y1);
    glVertex2f(x2, y2);
    glVertex2f(x1, y2);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
}
}

void DrawRectOutline(float x1, float y1, float x2, float y2, float r, float g, float b, float a, float lineWidth)
{
    // The width stays set after this call and applies to any later line drawing.
    glLineWidth(lineWidth);
    DrawRect(GL_LINE_LOOP, x1, y1, x2, y2, r, g, b, a);
}

void DrawRectFilled(float x1, float y1, float x2, float y2, float r, float g, float b, float a)
{
    DrawRect(GL_QUADS, x1, y1, x2, y2, r, g, b, a);
}

void DrawPolygon(const ConvexPolygon* points, float r, float g, float b, float a, float scale)
{
    if (!points) return;
    // The first float is the count. For example, {3, 0,0, 1,0, 0,1} is a triangle, and scale 2
    // doubles both of its legs.
    int count = static_cast<int>(points[0]);
    glColor4f(r, g, b, a);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_POLYGON);
    // scale multiplies both x and y, so the shape grows about the origin.
    for (int i = 0; i < count; i++) glVertex2f(scale * points[1 + 2 * i], scale * points[2 + 2 * i]);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
}
