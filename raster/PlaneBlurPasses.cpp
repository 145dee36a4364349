#include "raster/PlaneBlurPasses.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/VectorClones.h"
#include "platform/framework/WorkerPool.h"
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
//
// Every target's sum adds its taps in kernel order starting from 0, wherever
// and in whatever company it is computed: bands of rows on the worker pool,
// strips of columns and blocks of neighbouring targets only decide which
// sums are in flight together.

// Neighbouring targets summed together, their sums kept in registers across
// all taps: enough of them that the additions of one tap keep the vector
// units busy while the previous tap's are still in flight.
constexpr int kBlock = 64;
// Columns of a strip of the vertical pass: its source rows, widened to
// floats once, stay in the core's own cache while every tap reads them.
constexpr int kStripColumns = 512;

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

// Bands of rows for the pool: their number follows from the plane alone.
size_t RowsPerBand(int width)
{
    return CWorkerPool::RowsPerBand(static_cast<size_t>(width));
}

VS_VECTOR_INLINE void BlurRowsBand(const BYTE* source, BYTE* target, int width, int rows, const KernelSpan& kernel,
                                   float outside)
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
    for (int y = 0; y < rows; ++y) {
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

// Targets x0 .. x0 + count - 1 of one row of the vertical pass. samples
// points at the strip's column of the tap k = firstInside, pitch floats per
// row; the taps before firstInside and from endInside on lie outside.
template <int Count>
VS_VECTOR_INLINE void SumColumnBlock(const float* samples, size_t pitch, const float* weights, int taps,
                                     int firstInside, int endInside, float outside, int count, float* sums)
{
    for (int j = 0; j < Count; ++j)
        sums[j] = 0.0f;
    // Adding weight × 0 leaves every sum as it is: an empty outside is skipped.
    if (outside != 0.0f)
        for (int k = 0; k < firstInside; ++k)
            for (int j = 0; j < Count; ++j)
                sums[j] += weights[k] * outside;
    for (int k = firstInside; k < endInside; ++k, samples += pitch) {
        const float weight = weights[k];
        for (int j = 0; j < Count; ++j)
            sums[j] += weight * samples[j];
    }
    if (outside != 0.0f)
        for (int k = endInside; k < taps; ++k)
            for (int j = 0; j < Count; ++j)
                sums[j] += weights[k] * outside;
    (void)count;
}

// Rows first .. last - 1 of the vertical pass, strip by strip: the source
// rows the band reads are widened to floats once per strip.
VS_VECTOR_INLINE void BlurColumnsBand(const BYTE* source, BYTE* target, int width, int height, int first, int last,
                                      const KernelSpan& kernel, float outside, std::vector<float>& widened)
{
    const int taps = kernel.taps;
    const int half = taps / 2;
    const float allowance = kernel.allowance;
    const float* weights = kernel.weights;
    const int top = std::max(first - half, 0), bottom = std::min(last + half, height);
    for (int x0 = 0; x0 < width; x0 += kStripColumns) {
        const int columns = std::min(kStripColumns, width - x0);
        const size_t pitch = static_cast<size_t>(columns);
        SizeWorkBuffer(widened, pitch * static_cast<size_t>(bottom - top));
        for (int y = top; y < bottom; ++y) {
            const BYTE* row = source + static_cast<size_t>(y) * width + x0;
            float* to = widened.data() + static_cast<size_t>(y - top) * pitch;
            for (int x = 0; x < columns; ++x)
                to[x] = row[x];
        }
        for (int y = first; y < last; ++y) {
            const int firstInside = std::clamp(half - y, 0, taps);
            const int endInside = std::clamp(height - y + half, firstInside, taps);
            const float* samples = widened.data() + static_cast<size_t>(y - half + firstInside - top) * pitch;
            BYTE* result = target + static_cast<size_t>(y) * width + x0;
            int j0 = 0;
            float sums[kBlock];
            for (; j0 + kBlock <= columns; j0 += kBlock) {
                SumColumnBlock<kBlock>(samples + j0, pitch, weights, taps, firstInside, endInside, outside, kBlock,
                                       sums);
                for (int j = 0; j < kBlock; ++j)
                    result[j0 + j] = StoreSum(sums[j], allowance);
            }
            for (; j0 + 8 <= columns; j0 += 8) {
                SumColumnBlock<8>(samples + j0, pitch, weights, taps, firstInside, endInside, outside, 8, sums);
                for (int j = 0; j < 8; ++j)
                    result[j0 + j] = StoreSum(sums[j], allowance);
            }
            for (; j0 < columns; ++j0) {
                SumColumnBlock<1>(samples + j0, pitch, weights, taps, firstInside, endInside, outside, 1, sums);
                result[j0] = StoreSum(sums[0], allowance);
            }
        }
    }
}

} // namespace

void BlurPlaneRows(const BYTE* source, BYTE* target, int width, int height, const std::vector<float>& kernel,
                   float outside)
{
    const KernelSpan span = SpanWithin(kernel, width, outside);
    CWorkerPool::Shared().ForBands(size_t(height), RowsPerBand(width), [&](size_t first, size_t last) {
        const size_t offset = first * static_cast<size_t>(width);
        const int rows = static_cast<int>(last - first);
        VsRunVectorised(
            [&]() VS_INLINE_LAMBDA { BlurRowsBand(source + offset, target + offset, width, rows, span, outside); });
    });
}

void BlurPlaneColumns(const BYTE* source, BYTE* target, int width, int height, const std::vector<float>& kernel,
                      float outside)
{
    const KernelSpan span = SpanWithin(kernel, height, outside);
    CWorkerPool::Shared().ForBands(size_t(height), RowsPerBand(width), [&](size_t first, size_t last) {
        std::vector<float> widened;
        VsRunVectorised([&]() VS_INLINE_LAMBDA {
            BlurColumnsBand(source, target, width, height, int(first), int(last), span, outside, widened);
        });
    });
}
