/*
 * Smooths three interleaved byte channels in place, one after another, in a single allocation
 * split into three planes and a scratch line. Each level blurs the plane left by the level before,
 * keeps the difference as detail, shrinks it and gathers it in plane 0, while planes 1 and 2 take
 * turns holding the blur. The last blur plus the gathered detail is squared back into bytes.
 */
#include "raster/WaveletDenoise.h"

#include "raster/HatTransform.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

namespace {

const float kNoise[5] = {0.8002f, 0.2735f, 0.1202f, 0.0585f, 0.0291f};

// The most floats the denoise asks for: past this the sizes are not pictures
// but damage, and the request is refused rather than tried.
constexpr uint64_t kMaxFloats = uint64_t(1) << 34;

}  // namespace

int WaveletDenoise(BYTE* pixels, int width, int height, double threshold, int step)
{
    if (!(threshold > 0) || !pixels || width <= 0 || height <= 0 || step < 3)
        return 0;
    const uint64_t n = uint64_t(width) * uint64_t(height);
    // Both sizes are below 2^31, so this sum stays under 2^64 and cannot wrap before it is tested.
    const uint64_t floats = 3 * n + uint64_t(width) + uint64_t(height);
    if (floats > kMaxFloats || floats > SIZE_MAX / sizeof(float))
        return 0;
    std::unique_ptr<float[]> buffer(new (std::nothrow) float[size_t(floats)]);
    if (!buffer)
        return 0;
    float* planes[3] = {buffer.get(), buffer.get() + n, buffer.get() + 2 * n};
    float* temp = buffer.get() + 3 * n;
    float* image = planes[0];
    const size_t count = size_t(n);
    for (int c = 0; c < 3; ++c) {
        for (size_t i = 0; i < count; ++i)
            image[i] = std::sqrt(float(pixels[i * step + c]) * 65536.0f);
        int hp = 0;
        int lp = 0;
        for (int level = 0; level < 5; ++level) {
            // Runs 1, 2, 1, 2, 1: a blur never lands in plane 0, and high stays whole until the
            // subtraction.
            lp = (level & 1) + 1;
            const int hole = 1 << level;
            float* high = planes[hp];
            float* low = planes[lp];
            for (int row = 0; row < height; ++row) {
                HatTransform(temp, high + size_t(row) * width, 1, width, hole);
                for (int x = 0; x < width; ++x)
                    low[size_t(row) * width + x] = temp[x] * 0.25f;
            }
            for (int x = 0; x < width; ++x) {
                HatTransform(temp, low + x, width, height, hole);
                for (int row = 0; row < height; ++row)
                    low[size_t(row) * width + x] = temp[row] * 0.25f;
            }
            const float thold = float(threshold) * kNoise[level];
            for (size_t i = 0; i < count; ++i) {
                float& v = high[i];
                v -= low[i];
                // With thold 10, a detail of -25 becomes -15 and one of 4 becomes 0.
                if (v < -thold)
                    v += thold;
                else if (v > thold)
                    v -= thold;
                else
                    v = 0;
                // At level 0 high is plane 0 itself, so its detail is already in place.
                if (hp)
                    image[i] += v;
            }
            hp = lp;
        }
        const float* low = planes[lp];
        for (size_t i = 0; i < count; ++i) {
            const float sum = image[i] + low[i];
            const double value = double(sum) * double(sum) / 65536.0;
            pixels[i * step + c] = BYTE(value >= 255 ? 255 : int(value));
        }
    }
    return 1;
}
