#pragma once

// The box entities hand each other by value. Overlap tests use the four
// edges truncated to int with inclusive edges; terrain tests treat the right
// and bottom edges as excluded.
struct Hitbox
{
    float left;
    float top;
    float right;
    float bottom;
    float zNear;
    float zFar;
    float x;
    float y;
    float z;
    float fracX;
    float fracY;
    float spare;
};

// The box's edges at (x, y) with the given size, and its centre.
inline void PlaceBox(Hitbox* box, float x, float y, float width, float height)
{
    box->left = x;
    box->top = y;
    box->right = x + width;
    box->bottom = y + height;
    box->x = x + width / 2.0f;
    box->y = y + height / 2.0f;
}
