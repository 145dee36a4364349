#pragma once
// The frames of the animation benchmarks: 100 frames of 640 x 480, two
// gradients with a disc and a square that move.

#include "platform/framework/Types.h"

#include <cmath>
#include <vector>

namespace bench {

constexpr int kWidth = 640, kHeight = 480, kFrames = 100;

// R, G, B, A pixels of frame k.
inline std::vector<BYTE> MakeFrame(int k)
{
    std::vector<BYTE> pixels(size_t(kWidth) * kHeight * 4);
    const double discX = 80 + 4.8 * k, discY = 240 + 120 * std::sin(k * 0.12);
    const int squareX = 600 - 5 * k, squareY = 60 + 3 * k;
    BYTE* p = pixels.data();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x, p += 4) {
            const double dx = x - discX, dy = y - discY;
            if (dx * dx + dy * dy < 60 * 60) {
                p[0] = 250, p[1] = BYTE(200 - y / 4), p[2] = 40;
            } else if (x >= squareX && x < squareX + 70 && y >= squareY && y < squareY + 70) {
                p[0] = 30, p[1] = 90, p[2] = BYTE(160 + (x - squareX));
            } else {
                p[0] = BYTE(x * 255 / kWidth);
                p[1] = BYTE(y * 255 / kHeight);
                p[2] = BYTE((x + y + 2 * k) * 255 / (kWidth + kHeight + 2 * kFrames));
            }
            p[3] = 255;
        }
    return pixels;
}

} // namespace bench
