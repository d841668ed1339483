#pragma once

#include <cstdint>

// The engine's colour value: red, green, blue, alpha from 0 to 1. A plain
// record, copied and passed by value. Each setter returns the colour.
struct Color
{
    float r;
    float g;
    float b;
    float a;

    Color& SetRGB(int red, int green, int blue);
    // Only the low 8 bits of each argument count; each is divided by 255.
    Color& SetRGBA(int red, int green, int blue, int alpha);
    Color& SetRGBf(float red, float green, float blue);
    // Stored as given, without clamping (GL clamps when drawing).
    Color& SetRGBAf(float red, float green, float blue, float alpha);
    Color& SetRGBBytes(uint8_t red, uint8_t green, uint8_t blue);
    Color& SetRGBABytes(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
};

void SetGLColor(Color c);
void SetGLColorAlpha(Color c, float alpha);
void SetGLColorChoice(bool first, Color a, Color b);
