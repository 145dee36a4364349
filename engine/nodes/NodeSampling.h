#pragma once
// Bilinear sampling of node images at a position that may lie anywhere.

#include "platform/framework/Types.h"

#include <algorithm>
#include <cmath>

namespace torvane {

// Blue, green and red of w × h B, G, R, A pixels at (sx, sy), bilinear over
// (x0, y0) .. (x0 + 1, y0 + 1) and truncated; once any of the four lies
// outside, each is clamped into the picture (fx and fy stay). NaN samples 0.
inline void SampleBilinearClamped(const BYTE* bits, int w, int h, float sx, float sy, BYTE* out)
{
    // Past the next pixel outside every sample lands on the edge alike, so
    // far positions are brought near before they become whole numbers.
    sx = std::isnan(sx) ? 0 : std::clamp(sx, -2.0f, static_cast<float>(w) + 1);
    sy = std::isnan(sy) ? 0 : std::clamp(sy, -2.0f, static_cast<float>(h) + 1);
    int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
    const float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
    int x1 = x0 + 1, y1 = y0 + 1;
    if (x0 < 0 || x1 >= w || y0 < 0 || y1 >= h) {
        x0 = std::clamp(x0, 0, w - 1);
        x1 = std::clamp(x1, 0, w - 1);
        y0 = std::clamp(y0, 0, h - 1);
        y1 = std::clamp(y1, 0, h - 1);
    }
    const auto at = [&](int x, int y) { return bits + (static_cast<size_t>(y) * w + x) * 4; };
    const BYTE *p00 = at(x0, y0), *p10 = at(x1, y0), *p01 = at(x0, y1), *p11 = at(x1, y1);
    for (int k = 0; k < 3; ++k) {
        const float v = (p01[k] * (1 - fx) + p11[k] * fx) * fy + (p00[k] * (1 - fx) + p10[k] * fx) * (1 - fy);
        out[k] = static_cast<BYTE>(std::clamp(v, 0.0f, 255.0f));
    }
}

} // namespace torvane
