/*
 * Brackets for fixed-function drawing. Each projection push loads its matrix, then pushes the
 * projection matrix, a reset modelview matrix and all attributes, and PopProjection undoes them in
 * reverse. Because the attribute push comes after GL_MODELVIEW is selected, the attribute pop
 * restores that matrix mode. Every push must be matched by its own pop, or the GL matrix and
 * attribute stacks drift.
 */
#include "graphics/Projection.h"

#include "graphics/ScreenRecord.h"
#include "graphics/Viewport.h"

#include <GL/gl.h>

void PushOrthoProjection(int w, int h)
{
    // The projection is loaded before the push, so the pop keeps it in place.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Top and bottom are given as h and 0 so that y grows downward.
    glOrtho(0, w, h, 0, 0, 1);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPushMatrix();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
}

void PushLogicalProjection()
{
    ScreenRecord* screen = GetScreenRecord();
    PushOrthoProjection(screen->logicalWidth, screen->logicalHeight);
    const Viewport& v = GetViewport();
    // A viewport of zero width or height has not been computed yet, so the current GL viewport is
    // kept.
    if (v.width != 0 && v.height != 0) glViewport(v.x, v.y, v.width, v.height);
}

void PopProjection()
{
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

// Unlike the projection pushes, this keeps the current modelview matrix instead of resetting it.
void PushModelView()
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
}

void PopModelView()
{
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void PushAllAttributes()
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
}

void PopAllAttributes()
{
    glPopAttrib();
}

void PushPerspectiveProjection()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glPushMatrix();
    // Bottom 0.75 and top -0.75 are swapped so that y points down, as in the orthographic
    // projection.
    glFrustum(-1, 1, 0.75, -0.75, 1, 256);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPushMatrix();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
}

void PopPerspectiveProjection()
{
    PopProjection();
}
