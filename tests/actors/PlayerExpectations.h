#pragma once

#include <vector>

// The top edge of the player's box, tick by tick, through a jump with
// "Jump" held from ground 22 pixels below a top of 58 with open air above:
// tick 0 is the ground tick that jumps at -2.2; every later tick adds 0.08
// before it moves, and the remainder carries a whole pixel only once it
// reaches 1 in single precision (tick 24 stops 0.0000028 short). The box
// lands back on 58 on tick 55.
const std::vector<float> kHeldJumpTops = {
    56, 54, 52, 50, 48, 46, 45, 43, 42, 40, 39, 37, 36, 35, 34, 33, 32, 31, 30, 30, 29, 29, 28, 28, 28, 27, 27, 27,
    27, 27, 27, 27, 27, 28, 28, 29, 29, 30, 31, 32, 33, 34, 35, 36, 38, 39, 41, 42, 44, 46, 47, 49, 51, 53, 55, 58};
