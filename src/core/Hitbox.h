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
