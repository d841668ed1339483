/*
 * Fills a Color from 0–255 integers, bytes or floats, and passes a Color to GL as the current
 * drawing colour.
 */
#include "graphics/Color.h"

#include <GL/gl.h>

Color& Color::SetRGB(int red, int green, int blue)
{
    return SetRGBA(red, green, blue, 255);
}

Color& Color::SetRGBA(int red, int green, int blue, int alpha)
{
    // Masking wraps out-of-range values instead of clamping them: 256 becomes 0, and -1 becomes
    // 255, which is 1.0.
    r = (red & 0xFF) / 255.0f;
    g = (green & 0xFF) / 255.0f;
    b = (blue & 0xFF) / 255.0f;
    a = (alpha & 0xFF) / 255.0f;
    return *this;
}

Color& Color::SetRGBf(float red, float green, float blue)
{
    return SetRGBAf(red, green, blue, 1.0f);
}

Color& Color::SetRGBAf(float red, float green, float blue, float alpha)
{
    r = red;
    g = green;
    b = blue;
    a = alpha;
    return *this;
}

Color& Color::SetRGBBytes(uint8_t red, uint8_t green, uint8_t blue)
{
    return SetRGBA(red, green, blue, 255);
}

Color& Color::SetRGBABytes(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    return SetRGBA(red, green, blue, alpha);
}

void SetGLColor(Color c)
{
    glColor4f(c.r, c.g, c.b, c.a);
}

void SetGLColorAlpha(Color c, float alpha)
{
    // The colour's own alpha is ignored, and the alpha argument is used in its place.
    glColor4f(c.r, c.g, c.b, alpha);
}

void SetGLColorChoice(bool first, Color a, Color b)
{
    SetGLColor(first ? a : b);
}
