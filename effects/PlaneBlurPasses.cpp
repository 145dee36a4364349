#include "effects/PlaneBlurPasses.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/VectorClones.h"
#include "raster/WorkBuffer.h"

#include <algorithm>
#include <cmath>

namespace {

// A kernel longer than this could never be held next to its plane.
const double kLongestHalfWidth = 1 << 24;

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
    SizeWorkBuffer(kernel, 2 * static_cast<size_t>(half) + 1);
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

// The passes are compiled for the baseline and for AVX2 and the processor
// picks one when they run; without contracted multiply-adds both give the
// same bits. They go through VsRunVectorised rather than target_clones, as
// clang's clones of a function called from other files do not link.

// Neighbouring targets summed together, their sums kept in registers across
// all taps instead of going through memory once a tap.
constexpr int kBlock = 32;

namespace {

// The taps a pass multiplies, and the rounding allowance of the whole kernel.
struct KernelSpan {
    const float* weights;
    int taps;
    float allowance;
};

// With nothing beyond the border, a tap further from the centre than the
// plane is long only ever adds zero, which leaves a float sum exactly as it
// was: a kernel far wider than the plane costs no more than one as wide.
KernelSpan SpanWithin(const std::vector<float>& kernel, int length, float outside)
{
    const int taps = static_cast<int>(kernel.size());
    const int half = taps / 2;
    const int reach = outside == 0.0f ? std::min(half, std::max(length - 1, 0)) : half;
    return KernelSpan{kernel.data() + (half - reach), 2 * reach + 1, RoundingAllowance(taps)};
}

VS_VECTOR_INLINE void BlurPlaneRowsBody(const BYTE* source, BYTE* target, int width, int height,
                                        const KernelSpan& kernel, float outside)
{
    const int taps = kernel.taps;
    const int half = taps / 2;
    const float allowance = kernel.allowance;
    const float* weights = kernel.weights;
    // One row at a time, widened to floats with the outside value on both
    // sides, so that every tap is a plain multiply-add.
    std::vector<float> paddedRow;
    SizeWorkBuffer(paddedRow, static_cast<size_t>(width) + taps - 1);
    float* padded = paddedRow.data();
    std::fill(padded, padded + half, outside);
    std::fill(padded + half + width, padded + width + taps - 1, outside);
    for (int y = 0; y < height; ++y) {
        const BYTE* row = source + static_cast<size_t>(y) * width;
        BYTE* result = target + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x)
            padded[half + x] = row[x];
        int x0 = 0;
        for (; x0 + kBlock <= width; x0 += kBlock) {
            float sums[kBlock] = {};
            for (int k = 0; k < taps; ++k) {
                const float weight = weights[k];
                const float* samples = padded + x0 + k;
                for (int j = 0; j < kBlock; ++j)
                    sums[j] += weight * samples[j];
            }
            for (int j = 0; j < kBlock; ++j)
                result[x0 + j] = StoreSum(sums[j], allowance);
        }
        for (int x = x0; x < width; ++x) {
            float sum = 0.0f;
            for (int k = 0; k < taps; ++k)
                sum += weights[k] * padded[x + k];
            result[x] = StoreSum(sum, allowance);
        }
    }
}

VS_VECTOR_INLINE void BlurPlaneColumnsBody(const BYTE* source, BYTE* target, int width, int height,
                                           const KernelSpan& kernel, float outside)
{
    const int taps = kernel.taps;
    const int half = taps / 2;
    const float allowance = kernel.allowance;
    const float* weights = kernel.weights;
    // Every column's sum grows tap by tap in the same order as along a row;
    // the taps above the first row and below the last add the outside value.
    for (int y = 0; y < height; ++y) {
        const int firstInside = std::clamp(half - y, 0, taps);
        const int endInside = std::clamp(height - y + half, firstInside, taps);
        const BYTE* top = source + (static_cast<ptrdiff_t>(y) - half) * width;
        BYTE* result = target + static_cast<size_t>(y) * width;
        auto sumColumns = [&](int x0, auto& sums, int count) {
            for (int k = 0; k < firstInside; ++k)
                for (int j = 0; j < count; ++j)
                    sums[j] += weights[k] * outside;
            for (int k = firstInside; k < endInside; ++k) {
                const float weight = weights[k];
                const BYTE* samples = top + static_cast<ptrdiff_t>(k) * width + x0;
                for (int j = 0; j < count; ++j)
                    sums[j] += weight * samples[j];
            }
            for (int k = endInside; k < taps; ++k)
                for (int j = 0; j < count; ++j)
                    sums[j] += weights[k] * outside;
        };
        int x0 = 0;
        for (; x0 + kBlock <= width; x0 += kBlock) {
            float sums[kBlock] = {};
            sumColumns(x0, sums, kBlock);
            for (int j = 0; j < kBlock; ++j)
                result[x0 + j] = StoreSum(sums[j], allowance);
        }
        if (x0 < width) {
            float sums[kBlock] = {};
            sumColumns(x0, sums, width - x0);
            for (int j = 0; j < width - x0; ++j)
                result[x0 + j] = StoreSum(sums[j], allowance);
        }
    }
}

} // namespace

void BlurPlaneRows(const BYTE* source, BYTE* target, int width, int height, const std::vector<float>& kernel,
                   float outside)
{
    const KernelSpan span = SpanWithin(kernel, width, outside);
    VsRunVectorised([&]() VS_INLINE_LAMBDA { BlurPlaneRowsBody(source, target, width, height, span, outside); });
}

void BlurPlaneColumns(const BYTE* source, BYTE* target, int width, int height, const std::vector<float>& kernel,
                      float outside)
{
    const KernelSpan span = SpanWithin(kernel, height, outside);
    VsRunVectorised([&]() VS_INLINE_LAMBDA { BlurPlaneColumnsBody(source, target, width, height, span, outside); });
}
