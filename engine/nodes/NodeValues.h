#pragma once
// Parameter values as whole numbers. Values come from effect files as raw
// doubles, so a NaN or a value beyond int must not reach a plain conversion.

#include <cmath>
#include <limits>

namespace torvane {

// Truncated toward zero, limited to the int range; NaN gives 0.
inline int TruncParam(double v)
{
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

} // namespace torvane
