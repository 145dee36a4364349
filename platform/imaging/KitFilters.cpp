// Neighbourhood filters: box blur and arithmetic mean, sharpening, unsharp
// mask, median despeckle and median filter.

#include "platform/imaging/KitCommon.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/VectorClones.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace kit;

namespace {

bool ValidPair(const BYTE* src, UINT width, UINT height, UINT bpp, UINT srcRowBytes, const BYTE* dst, UINT dstRowBytes)
{
    return bpp >= 1 && bpp <= 4 && ValidBuffer(src, width, height, srcRowBytes, 8 * bpp) &&
           ValidBuffer(dst, width, height, dstRowBytes, 8 * bpp) && src != dst;
}

// Copies the source, then each filtered channel comes from `filtered`, a packed plane set.
bool Filtered(UINT channels, UINT k) { return (channels >> k) & 1; }

void CopyRows(const BYTE* src, UINT height, UINT srcRowBytes, BYTE* dst, UINT dstRowBytes, size_t rowLength)
{
    ForRowBands(height, rowLength, [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) std::memcpy(dst + y * dstRowBytes, src + y * srcRowBytes, rowLength);
    }, RowsIndependent(src, srcRowBytes, dst, dstRowBytes, height));
}

// Sums of 2 radius + 1 neighbours along the row, edges repeated, for every
// byte of a row of interleaved pixels: a running sum in integers.
void BoxRowSums(const BYTE* row, UINT width, UINT bpp, int radius, uint16_t* sums)
{
    const int n = static_cast<int>(width);
    for (UINT k = 0; k < bpp; ++k) {
        auto at = [&](int x) { return int(row[size_t(std::clamp(x, 0, n - 1)) * bpp + k]); };
        int sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += at(i);
        for (int x = 0; x < n; ++x) {
            sums[size_t(x) * bpp + k] = static_cast<uint16_t>(sum);
            sum += at(x + radius + 1) - at(x - radius);
        }
    }
}

// The box blur of rows first .. last - 1: row sums kept in a ring of
// 2 radius + 2 rows, column sums running down the band row by row.
// A negative mix writes the plain mean, truncated toward zero.
void BoxBlurBand(const BYTE* src, UINT width, UINT height, UINT bpp, UINT srcRowBytes, BYTE* dst, UINT dstRowBytes,
                 int radius, float mix, UINT channels, size_t first, size_t last)
{
    const size_t rowLength = size_t(width) * bpp;
    const int ring = 2 * radius + 2;
    const int h = static_cast<int>(height);
    std::vector<uint16_t> rows(rowLength * size_t(ring));
    std::vector<uint32_t> columns(rowLength, 0);
    auto rowSums = [&](int y) -> uint16_t* { return rows.data() + size_t((y + 2 * ring) % ring) * rowLength; };
    auto makeRow = [&](int y) { BoxRowSums(src + size_t(std::clamp(y, 0, h - 1)) * srcRowBytes, width, bpp, radius, rowSums(y)); };
    const int top = static_cast<int>(first);
    for (int y = top - radius; y <= top + radius; ++y) {
        makeRow(y);
        const uint16_t* r = rowSums(y);
        for (size_t i = 0; i < rowLength; ++i) columns[i] += r[i];
    }
    const uint32_t count = uint32_t(2 * radius + 1) * uint32_t(2 * radius + 1);
    const float area = static_cast<float>(count);
    bool filtered[4];
    for (UINT k = 0; k < 4; ++k) filtered[k] = Filtered(channels, k);
    for (int y = top; y < static_cast<int>(last); ++y) {
        const BYTE* s = src + size_t(y) * srcRowBytes;
        BYTE* d = dst + size_t(y) * dstRowBytes;
        for (size_t i = 0; i < rowLength; i += bpp)
            for (UINT k = 0; k < bpp; ++k) {
                const int v = s[i + k];
                if (!filtered[k])
                    d[i + k] = BYTE(v);
                else if (mix < 0)
                    d[i + k] = BYTE(columns[i + k] / count);
                else
                    d[i + k] = ClampByte(static_cast<int>(v + (float(columns[i + k]) / area - v) * mix + 0.5f));
            }
        if (y + 1 == static_cast<int>(last)) break;
        makeRow(y + radius + 1);
        const uint16_t* add = rowSums(y + radius + 1);
        const uint16_t* drop = rowSums(y - radius);
        for (size_t i = 0; i < rowLength; ++i) columns[i] += uint32_t(add[i]) - drop[i];
    }
}

// Unsharp mask of byte k of every pixel: a Gaussian with `sigma`, kernel
// radius ceil(3 sigma), edges repeated, rows then columns in single precision;
// then v + amount × (v - blurred) where |v - blurred| exceeds the threshold.
// Rows of both passes run in bands on the pool; every output adds its taps in
// the same order wherever it is computed, so the bits never depend on the
// bands. Rows are padded with their edge values, so every output of a row
// takes the same taps and the row vectorises.
void UnsharpChannel(const BYTE* src, UINT width, UINT height, UINT bpp, UINT srcRowBytes, BYTE* dst, UINT dstRowBytes,
                    UINT k, double sigma, UINT threshold, double amount, float* rowsBlurred)
{
    const int radius = std::max(1, static_cast<int>(std::ceil(sigma * 3)));
    std::vector<float> kernel(size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += kernel[size_t(i + radius)] = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
    for (float& v : kernel) v = static_cast<float>(v / sum);
    const float* weights = kernel.data() + radius;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    CWorkerPool& pool = CWorkerPool::Shared();
    const size_t band = CWorkerPool::RowsPerBand(size_t(width) * sizeof(float));
    pool.ForBands(height, band, [&](size_t first, size_t last) {
        // The row with its edge values repeated radius times on either side.
        std::vector<float> padded(size_t(width) + 2 * size_t(radius));
        float* a = padded.data() + radius;
        for (size_t y = first; y < last; ++y) {
            const BYTE* s = src + y * srcRowBytes + k;
            for (UINT x = 0; x < width; ++x) a[x] = s[size_t(x) * bpp];
            std::fill(padded.begin(), padded.begin() + radius, a[0]);
            std::fill(padded.end() - radius, padded.end(), a[w - 1]);
            ConvolveRow(a, w, weights, radius, rowsBlurred + y * width);
        }
    });
    pool.ForBands(height, band, [&](size_t first, size_t last) {
        std::vector<float> b(width);
        for (int y = static_cast<int>(first); y < static_cast<int>(last); ++y) {
            std::fill(b.begin(), b.end(), 0.0f);
            for (int i = -radius; i <= radius; ++i)
                AddWeightedRow(rowsBlurred + size_t(std::clamp(y + i, 0, h - 1)) * width, w, weights[i], b.data());
            BYTE* d = dst + size_t(y) * dstRowBytes + k;
            for (UINT x = 0; x < width; ++x, d += bpp) {
                const double diff = *d - b[x];
                if (std::fabs(diff) > threshold) *d = ClampByte(*d + amount * diff);
            }
        }
    });
}

// Half the window of the mean and median filters: an even size is raised
// by one (0 to 1); windows past 255 act as 255, so the row sums of the
// box filter stay within 16 bits.
int WindowRadius(UINT size)
{
    return static_cast<int>(std::min<UINT>(size | 1, 255) / 2);
}

BOOL BoxFilter(const BYTE* src, UINT width, UINT height, UINT bpp, UINT srcRowBytes, BYTE* dst, UINT dstRowBytes,
               int radius, float mix, UINT channels)
{
    // Bands overlap by the window, so they are made a few windows tall.
    const size_t band = std::max<size_t>(CWorkerPool::RowsPerBand(size_t(width) * bpp), 8 * size_t(radius));
    try {
        CWorkerPool::Shared().ForBands(height, band, [&](size_t first, size_t last) {
            BoxBlurBand(src, width, height, bpp, srcRowBytes, dst, dstRowBytes, radius, mix, channels, first, last);
        });
    } catch (const std::bad_alloc&) {
        return Fail(IS_ERR_MEM);
    }
    return Succeed();
}

// The median of the (2 radius + 1)² window, edges repeated, of each filtered
// byte of rows first .. last - 1: a histogram slides along each row, one
// column in and one out per step. The median is the middle sorted sample.
void MedianBand(const BYTE* src, UINT width, UINT height, UINT bpp, UINT srcRowBytes, BYTE* dst, UINT dstRowBytes,
                int radius, UINT channels, size_t first, size_t last)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const int total = (2 * radius + 1) * (2 * radius + 1);
    std::vector<const BYTE*> rows(size_t(2 * radius + 1));
    for (UINT k = 0; k < bpp; ++k) {
        if (!Filtered(channels, k)) continue;
        for (int y = static_cast<int>(first); y < static_cast<int>(last); ++y) {
            for (int dy = -radius; dy <= radius; ++dy)
                rows[size_t(dy + radius)] = src + size_t(std::clamp(y + dy, 0, h - 1)) * srcRowBytes + k;
            int hist[256] = {};
            for (const BYTE* row : rows)
                for (int dx = -radius; dx <= radius; ++dx) ++hist[row[size_t(std::clamp(dx, 0, w - 1)) * bpp]];
            BYTE* d = dst + size_t(y) * dstRowBytes + k;
            for (int x = 0; x < w; ++x) {
                int seen = 0, median = 0;
                while ((seen += hist[median]) <= total / 2) ++median;
                d[size_t(x) * bpp] = static_cast<BYTE>(median);
                if (x + 1 == w) break;
                const size_t out = size_t(std::clamp(x - radius, 0, w - 1)) * bpp;
                const size_t in = size_t(std::clamp(x + radius + 1, 0, w - 1)) * bpp;
                for (const BYTE* row : rows) {
                    --hist[row[out]];
                    ++hist[row[in]];
                }
            }
        }
    }
}

BOOL MedianFilter(const BYTE* src, UINT width, UINT height, UINT bpp, UINT srcRowBytes, BYTE* dst, UINT dstRowBytes,
                  int radius, UINT channels)
{
    try {
        CWorkerPool::Shared().ForBands(height, CWorkerPool::RowsPerBand(size_t(width) * bpp * (2 * radius + 1)),
                                       [&](size_t first, size_t last) {
                                           MedianBand(src, width, height, bpp, srcRowBytes, dst, dstRowBytes, radius,
                                                      channels, first, last);
                                       });
    } catch (const std::bad_alloc&) {
        return Fail(IS_ERR_MEM);
    }
    return Succeed();
}

} // namespace

namespace {

// Tap after tap over the whole row, so the loops vectorise. The clones live
// behind plain entry points: a function cannot become multiversioned after
// callers have seen its plain declaration.
VS_VECTOR_CLONES void AddWeightedRowClones(const float* a, int width, float weight, float* __restrict b)
{
    for (int x = 0; x < width; ++x) b[x] += weight * a[x];
}

VS_VECTOR_CLONES void ConvolveRowClones(const float* a, int width, const float* weights, int radius,
                                        float* __restrict b)
{
    std::fill(b, b + width, 0.0f);
    for (int i = -radius; i <= radius; ++i) {
        const float* shifted = a + i;
        const float weight = weights[i];
        for (int x = 0; x < width; ++x) b[x] += weight * shifted[x];
    }
}

} // namespace

void kit::AddWeightedRow(const float* a, int width, float weight, float* __restrict b)
{
    AddWeightedRowClones(a, width, weight, b);
}

void kit::ConvolveRow(const float* a, int width, const float* weights, int radius, float* __restrict b)
{
    ConvolveRowClones(a, width, weights, radius, b);
}

BOOL _is6_BlurImage(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel, UINT srcRowBytes, BYTE* dst,
                    UINT dstRowBytes, UINT size, double level, UINT channels)
{
    if (!ValidPair(src, width, height, bytesPerPixel, srcRowBytes, dst, dstRowBytes) || !std::isfinite(level))
        return Fail(IS_ERR_BADPARAM);
    const int radius = static_cast<int>(std::clamp<UINT>(size, 3, 15) / 2);
    return BoxFilter(src, width, height, bytesPerPixel, srcRowBytes, dst, dstRowBytes, radius,
                     static_cast<float>(std::clamp(level, 0.0, 1.0)), channels);
}

BOOL _is6_MeanFilter(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel, UINT srcRowBytes, BYTE* dst,
                     UINT dstRowBytes, UINT size, UINT channels)
{
    if (!ValidPair(src, width, height, bytesPerPixel, srcRowBytes, dst, dstRowBytes))
        return Fail(IS_ERR_BADPARAM);
    return BoxFilter(src, width, height, bytesPerPixel, srcRowBytes, dst, dstRowBytes, WindowRadius(size), -1.0f,
                     channels);
}

BOOL _is6_SharpenImage(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel, UINT srcRowBytes, BYTE* dst,
                       UINT dstRowBytes, UINT size, double level, UINT channels)
{
    if (!ValidPair(src, width, height, bytesPerPixel, srcRowBytes, dst, dstRowBytes) || !std::isfinite(level))
        return Fail(IS_ERR_BADPARAM);
    const double strength = std::clamp(level, 0.0, 10.0) * std::clamp<UINT>(size, 3, 15) / 3.0;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    CopyRows(src, height, srcRowBytes, dst, dstRowBytes, size_t(width) * bytesPerPixel);
    ForRowBands(height, size_t(width) * bytesPerPixel, [&](size_t first, size_t last) {
        for (int y = int(first); y < int(last); ++y) {
            const BYTE* rows[3] = {src + size_t(std::max(y - 1, 0)) * srcRowBytes, src + size_t(y) * srcRowBytes,
                                   src + size_t(std::min(y + 1, h - 1)) * srcRowBytes};
            BYTE* d = dst + size_t(y) * dstRowBytes;
            for (int x = 0; x < w; ++x) {
                const size_t cols[3] = {size_t(std::max(x - 1, 0)) * bytesPerPixel, size_t(x) * bytesPerPixel,
                                        size_t(std::min(x + 1, w - 1)) * bytesPerPixel};
                for (UINT k = 0; k < bytesPerPixel; ++k) {
                    if (!Filtered(channels, k)) continue;
                    int sum = 0;
                    for (int r = 0; r < 3; ++r)
                        for (int c = 0; c < 3; ++c) sum += rows[r][cols[c] + k];
                    const int v = rows[1][cols[1] + k];
                    const double edge = (9.0 * v - sum) / 8.0;
                    d[cols[1] + k] = ClampByte(v + edge * strength);
                }
            }
        }
    }, RowsIndependent(src, srcRowBytes, dst, dstRowBytes, height));
    return Succeed();
}

BOOL _is6_UnsharpMaskImage(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel, UINT srcRowBytes,
                           BYTE* dst, UINT dstRowBytes, UINT threshold, double amount, double radius, UINT channels)
{
    if (!ValidPair(src, width, height, bytesPerPixel, srcRowBytes, dst, dstRowBytes) || !std::isfinite(amount) ||
        !std::isfinite(radius) || radius < 0)
        return Fail(IS_ERR_BADPARAM);
    try {
        CopyRows(src, height, srcRowBytes, dst, dstRowBytes, size_t(width) * bytesPerPixel);
        if (radius < 0.01 || amount == 0) return Succeed();
        const double sigma = std::min(radius, 100.0);
        // One plane of row-blurred values, reused for every channel.
        VsPixelBuffer rows(size_t(width) * height * sizeof(float));
        if (!rows) return Fail(IS_ERR_MEM);
        for (UINT k = 0; k < bytesPerPixel; ++k) {
            if (!Filtered(channels, k)) continue;
            UnsharpChannel(src, width, height, bytesPerPixel, srcRowBytes, dst, dstRowBytes, k, sigma, threshold, amount,
                           reinterpret_cast<float*>(rows.Data()));
        }
    } catch (const std::bad_alloc&) {
        return Fail(IS_ERR_MEM);
    }
    return Succeed();
}

BOOL _is6_DespeckleImage(BYTE* pixels, UINT width, UINT height, UINT bytesPerPixel, UINT rowBytes, UINT window)
{
    if (bytesPerPixel < 1 || bytesPerPixel > 4 || !ValidBuffer(pixels, width, height, rowBytes, 8 * bytesPerPixel))
        return Fail(IS_ERR_BADPARAM);
    const int radius = static_cast<int>(std::clamp<UINT>(window | 1, 3, 15) / 2);
    try {
        std::vector<BYTE> source(size_t(rowBytes) * height);
        std::memcpy(source.data(), pixels, source.size());
        // The colour bytes: the first three.
        return MedianFilter(source.data(), width, height, bytesPerPixel, rowBytes, pixels, rowBytes, radius, 7);
    } catch (const std::bad_alloc&) {
        return Fail(IS_ERR_MEM);
    }
}

BOOL _is6_MedianFilter(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel, UINT srcRowBytes, BYTE* dst,
                       UINT dstRowBytes, UINT size, UINT channels)
{
    if (!ValidPair(src, width, height, bytesPerPixel, srcRowBytes, dst, dstRowBytes))
        return Fail(IS_ERR_BADPARAM);
    return MedianFilter(src, width, height, bytesPerPixel, srcRowBytes, dst, dstRowBytes, WindowRadius(size), channels);
}
