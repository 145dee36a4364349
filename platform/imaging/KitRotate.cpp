// Rotation of a pixel buffer by any angle about its centre.

#include "platform/imaging/KitCommon.h"

#include <cmath>

using namespace kit;

// Turns a pixel buffer clockwise about its centre into a destination sized to hold the whole
// turned picture. The size function adds up the absolute extents of the turned sides; the rotation
// calls it first, and the destination must hold at least that many rows and columns. Each
// destination pixel is then mapped back into the source, so the result has no holes, and takes
// either the nearest pixel or a blend of four.
BOOL _is6_GetRotatedPixelSize(double radians, UINT width, UINT height, UINT* outWidth, UINT* outHeight)
{
    if (!outWidth || !outHeight || width == 0 || height == 0 || !std::isfinite(radians)) return Fail(IS_ERR_BADPARAM);
    const double c = std::fabs(std::cos(radians));
    const double s = std::fabs(std::sin(radians));
    // The small allowance keeps exact quarter turns from growing by a pixel through rounding.
    const double w = std::ceil(width * c + height * s - 1e-6);
    // A 100 x 50 picture at 45 degrees needs 150 * 0.7071 = 106.07, so 107 pixels each way; at 90
    // degrees it becomes exactly 50 x 100.
    const double h = std::ceil(width * s + height * c - 1e-6);
    // Checked while still floating point, so the casts below cannot leave the range of UINT.
    if (w > 1e6 || h > 1e6) return Fail(IS_ERR_BADPARAM);
    *outWidth = static_cast<UINT>(std::max(w, 1.0));
    *outHeight = static_cast<UINT>(std::max(h, 1.0));
    return Succeed();
}

BOOL _is6_RotateImage(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel, UINT srcRowBytes, BYTE* dst,
                      UINT dstRowBytes, UINT extra1, UINT extra2, double radians, UINT fast)
{
    UINT outW = 0, outH = 0;
    // The order matters: outW and outH must be set before the destination is checked against them.
    if (bytesPerPixel < 1 || bytesPerPixel > 4 || extra1 || extra2 ||
        !_is6_GetRotatedPixelSize(radians, width, height, &outW, &outH) ||
        !ValidBuffer(src, width, height, srcRowBytes, 8 * bytesPerPixel) ||
        !ValidBuffer(dst, outW, outH, dstRowBytes, 8 * bytesPerPixel))
        return Fail(IS_ERR_BADPARAM);

    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double srcCx = width / 2.0, srcCy = height / 2.0;
    const double dstCx = outW / 2.0, dstCy = outH / 2.0;
    ForRowBands(outH, size_t(outW) * bytesPerPixel, [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            BYTE* d = dst + y * dstRowBytes;
            const double dy = double(y) + 0.5 - dstCy;
            for (UINT x = 0; x < outW; ++x, d += bytesPerPixel) {
                const double dx = x + 0.5 - dstCx;
                // Inverse of a clockwise turn (rows run downwards).
                const double sx = dx * c + dy * s + srcCx - 0.5;
                // With a 4 x 2 source at 90 degrees, destination pixel (0, 0) has dx = -0.5 and dy
                // = -1.5, which gives source (0, 1): the bottom left corner moves to the top left.
                const double sy = -dx * s + dy * c + srcCy - 0.5;
                // Pixels that fall outside the source keep what the destination already held, so
                // the caller fills in the background beforehand.
                if (sx < -0.5 || sy < -0.5 || sx > width - 0.5 || sy > height - 0.5) continue;
                if (fast) {
                    // sx + 0.5 is not negative here, so the cast rounds to the nearest column; on
                    // the far edge it can equal width, hence the min.
                    const UINT ix = std::min(static_cast<UINT>(sx + 0.5), width - 1);
                    const UINT iy = std::min(static_cast<UINT>(sy + 0.5), height - 1);
                    const BYTE* p = src + size_t(iy) * srcRowBytes + size_t(ix) * bytesPerPixel;
                    for (UINT k = 0; k < bytesPerPixel; ++k) d[k] = p[k];
                    continue;
                }
                // floor rather than a cast, because sx can lie between -0.5 and 0. For sx = -0.3,
                // fx is -1 and both x0 and x1 end up as 0, so the edge pixel is repeated.
                const double fx = std::floor(sx), fy = std::floor(sy);
                const double ax = sx - fx, ay = sy - fy;
                const int x0 = std::max(static_cast<int>(fx), 0), y0 = std::max(static_cast<int>(fy), 0);
                const int x1 = std::min(static_cast<int>(fx) + 1, static_cast<int>(width) - 1);
                const int y1 = std::min(static_cast<int>(fy) + 1, static_cast<int>(height) - 1);
                const BYTE* p00 = src + size_t(y0) * srcRowBytes + size_t(x0) * bytesPerPixel;
                const BYTE* p01 = src + size_t(y0) * srcRowBytes + size_t(x1) * bytesPerPixel;
                const BYTE* p10 = src + size_t(y1) * srcRowBytes + size_t(x0) * bytesPerPixel;
                const BYTE* p11 = src + size_t(y1) * srcRowBytes + size_t(x1) * bytesPerPixel;
                for (UINT k = 0; k < bytesPerPixel; ++k) {
                    const double top = p00[k] + (p01[k] - p00[k]) * ax;
                    const double bottom = p10[k] + (p11[k] - p10[k]) * ax;
                    d[k] = ClampByte(top + (bottom - top) * ay);
                }
            }
        }
    }, BlocksApart(src, size_t(srcRowBytes) * height, dst, size_t(dstRowBytes) * outH));
    return Succeed();
}
