#pragma once

#include <cstdint>

// One region record of an IMAGE lump: four signed 16-bit values, carried
// with the texture; nothing in the engine interprets them.
struct TextureRegion
{
    int16_t a;
    int16_t b;
    int16_t c;
    int16_t d;
};
