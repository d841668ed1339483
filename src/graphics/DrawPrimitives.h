#pragma once

#include "core/Geometry.h"

// Untextured shapes in the current model-view space. Each turns texturing
// off for itself, turns it on again afterwards and leaves the current
// colour opaque white.
void DrawRectOutline(float x1, float y1, float x2, float y2, float r, float g, float b, float a, float lineWidth);
void DrawRectFilled(float x1, float y1, float x2, float y2, float r, float g, float b, float a);
// A ConvexPolygon: the point count as a float, then x and y of each point.
void DrawPolygon(const ConvexPolygon* points, float r, float g, float b, float a, float scale);
