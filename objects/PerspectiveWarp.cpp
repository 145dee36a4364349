// The pixel loop of the perspective mapping: every destination pixel looks up
// its source position through the inverse matrix and samples it.
#include "objects/PerspectiveTrans.h"

#include "objects/PixelRows.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <vector>

namespace {

struct WarpBuffers {
    const BYTE* sourcePixels;
    BYTE* destinationPixels;
    const BYTE* sourceAlpha;  // both planes or neither
    BYTE* destinationAlpha;
    int width;
    int height;
};

// The per-pixel helpers go inline into each vector clone of the row loop.
#define VS_WARP_INLINE inline __attribute__((always_inline))

VS_WARP_INLINE void PutTransparentWhite(BYTE* pixel, BYTE* alpha)
{
    pixel[0] = pixel[1] = pixel[2] = 255;
    pixel[3] = 0;
    if (alpha) *alpha = 0;
}

// Everything outside: what a mapping that cannot be inverted produces.
void FillTransparentWhite(const WarpBuffers& b)
{
    const size_t pixels = size_t(b.width) * size_t(b.height);
    for (size_t k = 0; k < pixels; ++k)
        PutTransparentWhite(b.destinationPixels + 4 * k, nullptr);
    if (b.destinationAlpha) std::memset(b.destinationAlpha, 0, pixels);
}

// Weights in 0..1 keep the value within the bytes up to rounding; the
// limits hold it there.
VS_WARP_INLINE BYTE Interpolate(int p00, int p10, int p01, int p11, double fx, double fy)
{
    const double top = p00 + (p10 - p00) * fx;
    const double bottom = p01 + (p11 - p01) * fx;
    const double v = top * (1 - fy) + bottom * fy;
    return static_cast<BYTE>(std::min(std::max(v, 0.0), 255.0));
}

// Interpolate for the four bytes of a pixel at once: lane by lane the same
// operations in the same order, so the same results, in fewer instructions.
#pragma GCC diagnostic ignored "-Wpsabi"  // vectors never cross this file's boundary
typedef double Double4 __attribute__((vector_size(32)));
typedef int32_t Int4 __attribute__((vector_size(16)));

// The four bytes of a little-endian word spread over four lanes, by shifts
// the vector units do in one step.
const Int4 kByteShifts = {0, 8, 16, 24};

VS_WARP_INLINE Double4 PixelBytes(const BYTE* p)
{
    int32_t word;
    std::memcpy(&word, p, 4);
    const Int4 lanes = (Int4{word, word, word, word} >> kByteShifts) & 0xFF;
    return __builtin_convertvector(lanes, Double4);
}

VS_WARP_INLINE void InterpolatePixel(const BYTE* p00, const BYTE* p10, const BYTE* p01, const BYTE* p11, double fx,
                                     double fy, BYTE* out)
{
    const Double4 a = PixelBytes(p00), b = PixelBytes(p10), c = PixelBytes(p01), d = PixelBytes(p11);
    const Double4 top = a + (b - a) * fx;
    const Double4 bottom = c + (d - c) * fx;
    Double4 v = top * (1 - fy) + bottom * fy;
    const Double4 zero = {0, 0, 0, 0}, full = {255, 255, 255, 255};
    v = v > zero ? v : zero;
    v = v < full ? v : full;
    // Every lane holds 0 .. 255: the saturating packs keep the values.
    __m128i word = reinterpret_cast<__m128i>(__builtin_convertvector(v, Int4));
    word = _mm_packs_epi32(word, word);
    word = _mm_packus_epi16(word, word);
    const int32_t packed = _mm_cvtsi128_si32(word);
    std::memcpy(out, &packed, 4);
}

// Samples source position (u, v) into one destination pixel. The range is
// checked on the doubles, so huge or undefined positions never reach an
// integer conversion: floor(u) lies in 0..width - 1 exactly when u lies in
// [0, width), and there truncation is the floor.
template <bool Bilinear>
VS_WARP_INLINE void Sample(const WarpBuffers& b, double u, double v, BYTE* out, BYTE* outAlpha)
{
    if (!(u >= 0 && u < b.width && v >= 0 && v < b.height)) {
        PutTransparentWhite(out, outAlpha);
        return;
    }
    const int sx = static_cast<int>(u), sy = static_cast<int>(v);
    const double fu = sx, fv = sy;
    const BYTE* row = BgraRowFromTop(b.sourcePixels, b.width, b.height, sy);
    if (!Bilinear) {
        std::memcpy(out, row + 4 * sx, 4);
        if (outAlpha) *outAlpha = b.sourceAlpha[size_t(sy) * b.width + sx];
        return;
    }
    // The right and lower neighbours stop at the last column and row.
    const int sx1 = sx + 1 < b.width ? sx + 1 : b.width - 1;
    const int sy1 = sy + 1 < b.height ? sy + 1 : b.height - 1;
    const BYTE* lower = BgraRowFromTop(b.sourcePixels, b.width, b.height, sy1);
    const double fx = u - fu, fy = v - fv;
    InterpolatePixel(row + 4 * sx, row + 4 * sx1, lower + 4 * sx, lower + 4 * sx1, fx, fy, out);
    if (outAlpha) {
        const BYTE* a0 = b.sourceAlpha + size_t(sy) * b.width;
        const BYTE* a1 = b.sourceAlpha + size_t(sy1) * b.width;
        *outAlpha = Interpolate(a0[sx], a0[sx1], a1[sx], a1[sx1], fx, fy);
    }
}

constexpr size_t kPrefetchAhead = 48;

// Asks for the two source rows a position samples (pixels and alpha plane);
// a position outside the picture asks for nothing.
VS_WARP_INLINE void Prefetch(const WarpBuffers& b, double u, double v)
{
    if (!(u >= 0 && u < b.width && v >= 0 && v < b.height))
        return;
    const int sx = static_cast<int>(u), sy = static_cast<int>(v);
    const int sy1 = sy + 1 < b.height ? sy + 1 : b.height - 1;
    __builtin_prefetch(BgraRowFromTop(b.sourcePixels, b.width, b.height, sy) + 4 * sx);
    __builtin_prefetch(BgraRowFromTop(b.sourcePixels, b.width, b.height, sy1) + 4 * sx);
    if (b.sourceAlpha) {
        __builtin_prefetch(b.sourceAlpha + size_t(sy) * b.width + sx);
        __builtin_prefetch(b.sourceAlpha + size_t(sy1) * b.width + sx);
    }
}

// The source position a pixel with a denominator of exactly 0 keeps: that of
// the last pixel before row y (in reading order) whose denominator was not 0,
// (0, 0) when there is none. Numerators and denominator advance along each
// row as the warp advances them.
void PositionBeforeRow(const double* n, int y, int width, double& u, double& v)
{
    u = v = 0;
    for (int row = y - 1; row >= 0; --row) {
        double nx = n[1] * row + n[2], ny = n[4] * row + n[5], w = n[7] * row + n[8];
        double lastX = 0, lastY = 0, lastW = 0;
        for (int x = 0; x < width; ++x) {
            if (w != 0) {
                lastX = nx;
                lastY = ny;
                lastW = w;
            }
            nx += n[0];
            ny += n[3];
            w += n[6];
        }
        if (lastW == 1) {
            u = lastX;
            v = lastY;
            return;
        }
        if (lastW != 0) {
            u = lastX / lastW;
            v = lastY / lastW;
            return;
        }
    }
}

// Backward mapping through the inverse matrix, rows first .. last - 1.
// Numerators and denominator advance along the row; a denominator of
// exactly 0 keeps the previous pixel's source position. A row's positions
// are worked out first, the quotients side by side, then sampled.
template <bool Bilinear>
VS_WARP_INLINE void WarpRows(const CPerspectiveTrans::Matrix& inverse, const WarpBuffers& b, int first, int last)
{
    const double* n = inverse.m;
    double u, v;
    PositionBeforeRow(n, first, b.width, u, v);
    const size_t width = size_t(b.width);
    std::vector<double> positions(4 * width);
    double* us = positions.data();
    double* vs = us + width;
    double* ws = vs + width;
    double* ys = ws + width;
    for (int y = first; y < last; ++y) {
        double nx = n[1] * y + n[2], ny = n[4] * y + n[5], w = n[7] * y + n[8];
        bool anyZero = false;
        for (size_t x = 0; x < width; ++x) {
            us[x] = nx;
            ys[x] = ny;
            ws[x] = w;
            anyZero |= w == 0;
            nx += n[0];
            ny += n[3];
            w += n[6];
        }
        for (size_t x = 0; x < width; ++x) {
            // A denominator of 1 divides exactly too.
            vs[x] = ys[x] / ws[x];
            us[x] = us[x] / ws[x];
        }
        if (anyZero) {
            for (size_t x = 0; x < width; ++x) {
                if (ws[x] == 0) {
                    us[x] = u;
                    vs[x] = v;
                }
                u = us[x];
                v = vs[x];
            }
        } else {
            u = us[width - 1];
            v = vs[width - 1];
        }
        BYTE* out = BgraRowFromTop(b.destinationPixels, b.width, b.height, y);
        BYTE* outAlpha = b.destinationAlpha ? b.destinationAlpha + size_t(y) * b.width : nullptr;
        for (size_t x = 0; x < width; ++x, out += 4) {
            // A row's source positions run across source rows, which the
            // processor's own prefetching does not follow: the pixels a few
            // steps ahead are asked for now. Reading never changes a result.
            if (x + kPrefetchAhead < width)
                Prefetch(b, us[x + kPrefetchAhead], vs[x + kPrefetchAhead]);
            Sample<Bilinear>(b, us[x], vs[x], out, outAlpha ? outAlpha + x : nullptr);
        }
    }
}

// Bilinear sampling is compiled twice, for the baseline and for AVX2, and
// the loader picks the one the processor runs; both give the same bits.
__attribute__((target_clones("avx2", "default"))) void WarpRowsBilinear(const CPerspectiveTrans::Matrix& inverse,
                                                                        const WarpBuffers& b, int first, int last)
{
    WarpRows<true>(inverse, b, first, last);
}

void WarpRowsNearest(const CPerspectiveTrans::Matrix& inverse, const WarpBuffers& b, int first, int last)
{
    WarpRows<false>(inverse, b, first, last);
}

// Every row is computed from the matrix alone (and, for a pixel whose
// denominator is 0, the rows before it): bands of rows run on the pool.
void WarpBands(const CPerspectiveTrans::Matrix& inverse, const WarpBuffers& b, bool bilinear)
{
    CWorkerPool::Shared().ForBands(size_t(b.height), CWorkerPool::RowsPerBand(size_t(b.width)),
                                   [&](size_t first, size_t last) {
        (bilinear ? WarpRowsBilinear : WarpRowsNearest)(inverse, b, int(first), int(last));
    });
}

// A unit-scale axis-aligned copy, mirror or quarter turn samples whole pixels.
bool IsNearUnitOrZero(double value)
{
    const double tolerance = 1e-6;
    return std::fabs(value) < tolerance || std::fabs(value - 1) < tolerance || std::fabs(value + 1) < tolerance;
}

} // namespace

void CPerspectiveTrans::Warp(const BYTE* sourceAlpha, BYTE* destinationAlpha, const BYTE* sourcePixels,
                             BYTE* destinationPixels)
{
    const bool planes = sourceAlpha && destinationAlpha;
    const WarpBuffers buffers = {sourcePixels,       destinationPixels, planes ? sourceAlpha : nullptr,
                                 planes ? destinationAlpha : nullptr, m_width, m_height};
    Matrix inverse;
    if (!Invert(m_forward, inverse)) {
        FillTransparentWhite(buffers);
        return;
    }
    const double* m = m_forward.m;
    const bool wholePixels =
        IsNearUnitOrZero(m[0]) && IsNearUnitOrZero(m[1]) && IsNearUnitOrZero(m[3]) && IsNearUnitOrZero(m[4]);
    WarpBands(inverse, buffers, !wholePixels);
}
