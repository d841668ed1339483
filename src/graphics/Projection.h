#pragma once

// Brackets for every draw: each push saves the matrices and all GL
// attributes, and its pop restores them.

// y-down orthographic projection of w by h pixels, depth 0 to 1.
void PushOrthoProjection(int w, int h);
// The logical screen, placed through the last computed viewport.
void PushLogicalProjection();
void PopProjection();

void PushModelView();
void PopModelView();

void PushAllAttributes();
void PopAllAttributes();

void PushPerspectiveProjection();
void PopPerspectiveProjection();
