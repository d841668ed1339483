#pragma once

#include "core/Hitbox.h"

// A convex polygon: the vertex count (as a float), then that many x, y pairs,
// listed clockwise as seen on a y-down screen.
typedef float ConvexPolygon;

bool IsPointInRect(int x, int y, int left, int top, int right, int bottom);
bool IsPointInRectF(int x, int y, float left, float top, float right, float bottom);
bool RectsOverlap(int l1, int t1, int r1, int b1, int l2, int t2, int r2, int b2);
bool HitboxOverlapsRect(Hitbox box, int left, int top, int right, int bottom);
bool HitboxesOverlap(Hitbox a, Hitbox b);
bool HitboxesOverlapF(Hitbox a, Hitbox b);
bool RectsNested(int l1, int t1, int r1, int b1, int l2, int t2, int r2, int b2);
bool HitboxRectNested(Hitbox box, int left, int top, int right, int bottom);
bool IsPointInConvexPolygon(float x, float y, const ConvexPolygon* polygon);
// Takes x1, x2, y1, y2 in that order, not two points.
float Distance2D(float x1, float x2, float y1, float y2);

// Offered for completeness; nothing in the game calls these.
bool Box6OverlapsEdges(const float* box6, float left, float top, float right, float bottom);
bool Box6OverlapsRect(const float* box6, int left, int top, int right, int bottom);
bool Box6RectNested(const float* box6, int left, int top, int right, int bottom);
bool HitboxEdgesNested(Hitbox box, float left, float top, float right, float bottom);
float RectOverlapFraction(int l1, int t1, int r1, int b1, int l2, int t2, int r2, int b2);
float HitboxOverlapFraction(Hitbox box, int left, int top, int right, int bottom);
bool IsPointInPolygonXY(float x, float y, int count, const float* xs, const float* ys);
float Distance3D(float x1, float x2, float y1, float y2, float z1, float z2);
bool PolygonsOverlap(const ConvexPolygon* a, const ConvexPolygon* b);
bool PolygonsOverlapXY(int countA, const float* xa, const float* ya, int countB, const float* xb,
                       const float* yb);
bool HitboxOverlapsPolygon(Hitbox box, int count, const float* xs, const float* ys);
