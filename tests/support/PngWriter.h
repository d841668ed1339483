#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The tests' one way to make a picture file: a PNG written through Allegro,
// as the game's own pictures are read back through it.

struct FixturePixel
{
    uint8_t r, g, b, a;
};

// Writes a width x height PNG whose pixel (x, y), top row first, is
// pixel(x, y). Allegro's settings for new bitmaps are left as they were.
bool WritePng(const std::string& path, int width, int height, const std::function<FixturePixel(int x, int y)>& pixel);
// The same from width x height RGBA bytes, top row first.
bool WritePng(const std::string& path, const unsigned char* rgba, int width, int height);
