#pragma once
// The benchmarks' reproducible 12-megapixel photo-like picture: smooth
// shading in a few hues with sensor-like noise, several hundred thousand
// distinct colours, as a photograph has.

#include "platform/framework/Types.h"

#include <cmath>
#include <random>
#include <vector>

namespace bench {

const int kPhotoWidth = 4000, kPhotoHeight = 3000;

// Bytes B, G, R (only the first bytesPerPixel of them), and A = 255 for 4.
inline std::vector<BYTE> PhotoPicture(int bytesPerPixel)
{
    std::mt19937 generator(5);
    std::normal_distribution<float> noise(0.0f, 3.0f);
    std::vector<BYTE> pixels(size_t(kPhotoWidth) * kPhotoHeight * bytesPerPixel);
    for (int y = 0; y < kPhotoHeight; ++y)
        for (int x = 0; x < kPhotoWidth; ++x) {
            const float sky = float(y) / kPhotoHeight;
            const float ground = 0.5f + 0.5f * std::sin(x * 0.002f + y * 0.001f);
            const float rgb[3] = {40 + 160 * sky + 40 * ground, 70 + 120 * sky * ground, 180 - 140 * sky + 30 * ground};
            BYTE* p = &pixels[(size_t(y) * kPhotoWidth + x) * bytesPerPixel];
            for (int c = 0; c < 3 && c < bytesPerPixel; ++c)
                p[c] = BYTE(std::fmin(255.0f, std::fmax(0.0f, rgb[c] + noise(generator))));
            if (bytesPerPixel == 4)
                p[3] = 255;
        }
    return pixels;
}

}  // namespace bench
