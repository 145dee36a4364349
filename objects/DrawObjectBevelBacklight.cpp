// The backlight bevels: the object shrunk towards a light behind it, then
// rays from the light streak its colours and coverage outwards, either along
// the bevel angle or as a zoom from the light point. The outline source casts
// only a band along the edge; the blur source smears the object itself.

#include "objects/DrawObject.h"

#include "effects/GaussianBlur.h"
#include "objects/BevelShading.h"
#include "objects/PixelRows.h"
#include "objects/ShrunkImage.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
inline BYTE ToByte(double v) { return BYTE(std::clamp(std::trunc(v), 0.0, 255.0)); }

// Step 5: the shrunken copy placed at (ox, oy); outside it the nearest
// colour of the copy shows with no coverage.
void PlaceShrunk(const CShrunkImage& copy, int ox, int oy, BYTE* image, BYTE* mask, BYTE* plane, int W, int H)
{
    CWorkerPool::Shared().ForBands(size_t(H), CWorkerPool::RowsPerBand(size_t(W) * 4), [&](size_t first, size_t last) {
        for (int y = int(first); y < int(last); ++y) {
            BYTE* pixel = BgraRowFromTop(image, W, H, y);
            for (int x = 0; x < W; ++x, pixel += 4) {
                const long long sx = (long long)x + ox, sy = (long long)y + oy;
                const bool inside = sx >= 0 && sx < copy.width && sy >= 0 && sy < copy.height;
                const BYTE* from = copy.FromTop(int(std::clamp<long long>(sx, 0, copy.width - 1)),
                                                int(std::clamp<long long>(sy, 0, copy.height - 1)));
                std::memcpy(pixel, from, 3);
                pixel[3] = inside ? from[3] : 0;
                mask[size_t(y) * W + x] = plane[size_t(y) * W + x] = pixel[3];
            }
        }
    });
}
} // namespace

void CDrawObject::BevelBacklight(BYTE* mask, CDIBSection& image, int rays, int source)
{
    const int W = image.GetWidth(), H = image.GetHeight();
    image.SetAlphaFromMask(mask);
    const float theta = float((540 - BevelAngle) * kBevelPi / 180);
    const float c = std::cos(theta), s = std::sin(theta);
    const int n = source == SOURCE_OUTLINE ? BevelWidth / 2 + 19 : BevelWidth;
    const int cx = int(std::trunc(W / 2 * -c + W / 2)), cy = int(std::trunc(H / 2 * -s + H / 2));

    // Amounts from a file are held to a range where the offsets stay integers.
    const double limit = 1 << 24;
    double nx = n, ny = n;
    if (rays == RAYS_ZOOM) {
        const double f = 1 - n / 100.0;
        nx = W - std::trunc(W * f);
        ny = H - std::trunc(H * f);
    }
    nx = std::clamp(nx, -limit, limit);
    ny = std::clamp(ny, -limit, limit);
    const int ox = int(std::trunc(-(float(nx) / 2) * (1 - c))), oy = int(std::trunc(-(float(ny) / 2) * (1 - s)));

    const size_t pixels = size_t(W) * size_t(H);
    VsPixelBuffer planeBuffer(pixels), raysBuffer(image.ByteCount());
    if (!planeBuffer || !raysBuffer) AfxThrowMemoryException();
    BYTE* P = planeBuffer.Data();
    {
        const CShrunkImage copy = ShrinkImage(image, int(nx), int(ny));
        PlaceShrunk(copy, ox, oy, image.GetBits(), mask, P, W, H);
    }
    if (source == SOURCE_OUTLINE) {
        GaussianBlur blur;
        blur.SetProfile(0);
        blur.Apply(P, W, H, BevelWidth / 30.0 * 2.5 + 0.6, 0);
        for (size_t i = 0; i < pixels; ++i)
            P[i] = BYTE(std::min(255.0, std::trunc((1 - std::fabs(0.5 - P[i] / 255.0) * 2) * 255)));
    }

    const BYTE* lit = image.GetBits();
    BYTE* out = raysBuffer.Data();
    std::memcpy(out, lit, image.ByteCount());
    const double I = BevelIntensity / 100.0;
    if (n >= 1) {
        // A walk leaves the image within 2 × its size along a ray, or once a
        // zoom factor passes the size (only the light point itself stays,
        // and its average is its own colour however long the walk): a width
        // from a file never walks further than that.
        const long long size = std::max(W, H);
        const int steps = int(std::min<long long>(n, rays == RAYS_ZOOM ? 100 * (size + 2) + 1 : 2 * size + 2));
        // Per step of the walk: the zoom factor, or the distance along the ray.
        std::vector<float> step(static_cast<size_t>(steps)), stepY(static_cast<size_t>(steps));
        for (int k = 0; k < steps; ++k) {
            step[size_t(k)] = rays == RAYS_ZOOM ? 1 - k / 100.0f : k * c;
            stepY[size_t(k)] = k * s;
        }
        // The walk reads colour and P of a pixel as one word, rows from the top.
        VsPixelBuffer packedBuffer(pixels * 4);
        if (!packedBuffer) AfxThrowMemoryException();
        uint32_t* packed = reinterpret_cast<uint32_t*>(packedBuffer.Data());
        for (int y = 0; y < H; ++y) {
            const BYTE* row = BgraRowFromTop(lit, W, H, y);
            for (int x = 0; x < W; ++x, row += 4)
                packed[size_t(y) * W + x] = uint32_t(row[0]) | uint32_t(row[1]) << 8 | uint32_t(row[2]) << 16 |
                                            uint32_t(P[size_t(y) * W + x]) << 24;
        }
        // Sums of B, G, R and P along the ray from (x, y), and their count.
        auto walk = [&](int x, int y, long long sum[4]) {
            long long count = 0;
            for (int k = 0; k < steps; ++k) {
                int px = x, py = y;
                if (k > 0) {
                    float fx, fy;
                    if (rays == RAYS_ZOOM) {
                        fx = step[size_t(k)] * (x - cx) + cx;
                        fy = step[size_t(k)] * (y - cy) + cy;
                    } else {
                        fx = x - step[size_t(k)];
                        fy = y - stepY[size_t(k)];
                    }
                    if (!(fx > -1.0f && fx < W && fy > -1.0f && fy < H)) break;
                    px = int(fx);
                    py = int(fy);
                }
                const uint32_t w = packed[size_t(py) * W + px];
                sum[0] += w & 0xFF;
                sum[1] += (w >> 8) & 0xFF;
                sum[2] += (w >> 16) & 0xFF;
                sum[3] += w >> 24;
                ++count;
            }
            return count;
        };
        CWorkerPool::Shared().ForBands(size_t(H), CWorkerPool::RowsPerBand(size_t(W) * 4 * size_t(std::min(steps, 64))),
                                       [&](size_t first, size_t last) {
            for (int y = int(first); y < int(last); ++y) {
                for (int x = 0; x < W; ++x) {
                    long long sum[4] = {0, 0, 0, 0};
                    const long long count = walk(x, y, sum);
                    const long long sumP = sum[3];
                    const int averageP = int(sumP / count);
                    BYTE* pixel = BgraRowFromTop(out, W, H, y) + size_t(x) * 4;
                    if (source == SOURCE_BLUR) {
                        for (int ch = 0; ch < 3; ++ch) pixel[ch] = ToByte(pixel[ch] * (1 - I) + int(sum[ch] / count) * I);
                        pixel[3] = ToByte(pixel[3] * (1 - I) + averageP * I);
                    } else {
                        const double T = std::min(1.0, averageP / 255.0 * I);
                        const double a0 = pixel[3] / 255.0;
                        const double A = (1 - T) * a0 + T;
                        if (A > 0) {
                            for (int ch = 0; ch < 3; ++ch)
                                pixel[ch] = ToByte((pixel[ch] * a0 * (1 - T) + int(sum[ch] / count) * T) / A);
                        }
                        pixel[3] = ToByte(std::min(255.0, A * 255));
                    }
                    mask[size_t(y) * W + x] = pixel[3];
                }
            }
        });
    }
    std::memcpy(image.GetBits(), out, image.ByteCount());
    if (TransparencyValue > 0) ReapplyTransparency(image, mask, false);
}
