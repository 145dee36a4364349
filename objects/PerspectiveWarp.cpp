// The pixel loop of the perspective mapping: every destination pixel looks up
// its source position through the inverse matrix and samples it.
#include "objects/PerspectiveTrans.h"

#include "objects/PixelRows.h"

#include <cmath>
#include <cstring>

namespace {

struct WarpBuffers {
    const BYTE* sourcePixels;
    BYTE* destinationPixels;
    const BYTE* sourceAlpha;  // both planes or neither
    BYTE* destinationAlpha;
    int width;
    int height;
};

void PutTransparentWhite(BYTE* pixel, BYTE* alpha)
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

BYTE Interpolate(int p00, int p10, int p01, int p11, double fx, double fy)
{
    const double top = p00 + (p10 - p00) * fx;
    const double bottom = p01 + (p11 - p01) * fx;
    const double v = top * (1 - fy) + bottom * fy;
    if (!(v > 0)) return 0;
    return v >= 255 ? 255 : static_cast<BYTE>(v);
}

// Samples source position (u, v) into one destination pixel. The range is
// checked on the floored doubles, so huge or undefined positions never reach
// an integer conversion.
template <bool Bilinear>
void Sample(const WarpBuffers& b, double u, double v, BYTE* out, BYTE* outAlpha)
{
    const double fu = std::floor(u), fv = std::floor(v);
    if (!(fu >= 0 && fu < b.width && fv >= 0 && fv < b.height)) {
        PutTransparentWhite(out, outAlpha);
        return;
    }
    const int sx = static_cast<int>(fu), sy = static_cast<int>(fv);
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
    for (int k = 0; k < 4; ++k)
        out[k] = Interpolate(row[4 * sx + k], row[4 * sx1 + k], lower[4 * sx + k], lower[4 * sx1 + k], fx, fy);
    if (outAlpha) {
        const BYTE* a0 = b.sourceAlpha + size_t(sy) * b.width;
        const BYTE* a1 = b.sourceAlpha + size_t(sy1) * b.width;
        *outAlpha = Interpolate(a0[sx], a0[sx1], a1[sx], a1[sx1], fx, fy);
    }
}

// Backward mapping through the inverse matrix. Numerators and denominator
// advance along the row; a denominator of exactly 0 keeps the previous
// pixel's source position.
template <bool Bilinear>
void WarpBgra(const CPerspectiveTrans::Matrix& inverse, const WarpBuffers& b)
{
    const double* n = inverse.m;
    double u = 0, v = 0;
    for (int y = 0; y < b.height; ++y) {
        BYTE* out = BgraRowFromTop(b.destinationPixels, b.width, b.height, y);
        BYTE* outAlpha = b.destinationAlpha ? b.destinationAlpha + size_t(y) * b.width : nullptr;
        double nx = n[1] * y + n[2], ny = n[4] * y + n[5], w = n[7] * y + n[8];
        for (int x = 0; x < b.width; ++x, out += 4) {
            if (w == 1) {
                u = nx;
                v = ny;
            } else if (w != 0) {
                u = nx / w;
                v = ny / w;
            }
            Sample<Bilinear>(b, u, v, out, outAlpha ? outAlpha + x : nullptr);
            nx += n[0];
            ny += n[3];
            w += n[6];
        }
    }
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
    if (IsNearUnitOrZero(m[0]) && IsNearUnitOrZero(m[1]) && IsNearUnitOrZero(m[3]) && IsNearUnitOrZero(m[4]))
        WarpBgra<false>(inverse, buffers);
    else
        WarpBgra<true>(inverse, buffers);
}
