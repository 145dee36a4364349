#include "effects/PlaneBlurPasses.h"

#include "platform/framework/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// A kernel longer than this could never be held next to its plane.
const double kLongestHalfWidth = 1 << 24;

template <class T>
void SizeBuffer(std::vector<T>& buffer, size_t count)
{
    try {
        buffer.resize(count);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

// The float weights add up to 1 only within their rounding, and every
// product and partial sum rounds again, so a flat area could come out a level
// darker than it went in (255 × weights summing to 254.99998). Before
// truncating, the sum gets an allowance as large as that rounding can be: a
// half unit in the last place of a sum below 256 for every product and every
// addition, and one more for the weights themselves.
float RoundingAllowance(size_t taps)
{
    return static_cast<float>(taps + 1) * (1.0f / 65536);
}

inline BYTE StoreSum(float sum, float allowance)
{
    sum += allowance;
    return sum > 0.0f ? (sum < 255.0f ? static_cast<BYTE>(sum) : BYTE(255)) : BYTE(0);
}

} // namespace

int MakePlaneKernel(double sigma, std::vector<float>& kernel)
{
    const double halfWidth = (sigma + 1.5) * 2;
    if (!(halfWidth < kLongestHalfWidth))
        AfxThrowMemoryException();
    const int half = static_cast<int>(halfWidth);
    SizeBuffer(kernel, 2 * static_cast<size_t>(half) + 1);
    double sum = 0.0;
    for (int i = 0; i <= 2 * half; ++i) {
        const double t = (i - half) / sigma;
        kernel[i] = static_cast<float>(std::exp(-0.5 * t * t));
        sum += kernel[i];
    }
    for (float& weight : kernel)
        weight = static_cast<float>(weight / sum);
    return half;
}

void BlurPlaneRows(const BYTE* source, BYTE* target, int width, int height, const std::vector<float>& kernel,
                   float outside)
{
    const int taps = static_cast<int>(kernel.size());
    const int half = taps / 2;
    const float allowance = RoundingAllowance(taps);
    // One row at a time, widened to floats with the outside value on both
    // sides, so that every tap is a plain multiply-add over the whole row.
    std::vector<float> padded, sums;
    SizeBuffer(padded, static_cast<size_t>(width) + taps - 1);
    SizeBuffer(sums, width);
    std::fill(padded.begin(), padded.begin() + half, outside);
    std::fill(padded.begin() + half + width, padded.end(), outside);
    for (int y = 0; y < height; ++y) {
        const BYTE* row = source + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x)
            padded[half + x] = row[x];
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (int k = 0; k < taps; ++k) {
            const float weight = kernel[k];
            const float* samples = padded.data() + k;
            float* out = sums.data();
            for (int x = 0; x < width; ++x)
                out[x] += weight * samples[x];
        }
        BYTE* result = target + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x)
            result[x] = StoreSum(sums[x], allowance);
    }
}

void BlurPlaneColumns(const BYTE* source, BYTE* target, int width, int height, const std::vector<float>& kernel,
                      float outside)
{
    const int taps = static_cast<int>(kernel.size());
    const int half = taps / 2;
    const float allowance = RoundingAllowance(taps);
    // Every column's sum grows tap by tap in the same order as along a row,
    // a whole target row at a time, so memory is read row after row.
    std::vector<float> sums;
    SizeBuffer(sums, width);
    float* out = sums.data();
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (int k = 0; k < taps; ++k) {
            const float weight = kernel[k];
            const int sourceRow = y + k - half;
            if (sourceRow < 0 || sourceRow >= height) {
                const float term = weight * outside;
                for (int x = 0; x < width; ++x)
                    out[x] += term;
                continue;
            }
            const BYTE* samples = source + static_cast<size_t>(sourceRow) * width;
            for (int x = 0; x < width; ++x)
                out[x] += weight * samples[x];
        }
        BYTE* result = target + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x)
            result[x] = StoreSum(out[x], allowance);
    }
}
