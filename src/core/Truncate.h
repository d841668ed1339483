#pragma once

#include <climits>
#include <cmath>

// Truncates toward zero as a cast does, but stays defined for every value a
// script can hand in: past the int range it holds at the nearest end, and a
// NaN gives 0.
inline int TruncateToInt(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0) return INT_MAX;
    if (value <= -2147483649.0) return INT_MIN;
    return static_cast<int>(value);
}
