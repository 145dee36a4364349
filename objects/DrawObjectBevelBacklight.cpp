// The backlight bevels: the object shrunk towards a light behind it, then
// rays from the light streak its colours and coverage outwards, either along
// the bevel angle or as a zoom from the light point. The outline source casts
// only a band along the edge; the blur source smears the object itself.

#include "objects/DrawObject.h"

#include "objects/BevelShading.h"
#include "objects/PixelRows.h"
#include "objects/ShrunkImage.h"
#include "platform/framework/Constants.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/VectorClones.h"
#include "platform/framework/WorkerPool.h"
#include "raster/GaussianBlur.h"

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

// a / b, in 32 bits when both fit: the same quotient at a fraction of the cost.
inline uint64_t Quotient(uint64_t a, uint64_t b)
{
    return (a | b) >> 32 ? a / b : uint64_t(uint32_t(a) / uint32_t(b));
}

// Sums of B, G, R and P along the rays from the pixels of one row, and how
// many pixels each ray took: in 32 bits while every sum fits, in 64 beyond.
struct RaySums {
    RaySums(int width, bool wide) : wide(wide), width(size_t(width))
    {
        if (wide)
            wideSums.resize(this->width * 5);
        else
            narrowSums.resize(this->width * 5);
    }
    // Channel c (4 for the count) of column x.
    uint64_t At(int c, int x) const
    {
        const size_t i = size_t(c) * width + size_t(x);
        return wide ? wideSums[i] : narrowSums[i];
    }
    bool wide;
    size_t width;
    std::vector<uint32_t> narrowSums;
    std::vector<uint64_t> wideSums;
};

// The walk from a pixel: step k reads the pixel at (x − k cos, y − k sin),
// or for a zoom at (cx, cy) + (1 − k / 100) × ((x, y) − (cx, cy)), each
// coordinate truncated, and the walk ends at the first step outside the
// image. Along a walk each coordinate moves one way only, so the steps
// inside are the first ones: a row's walks are summed step by step, every
// step adding the pixels whose walk is still inside, in any order, as the
// sums are integers. The row of a step is the same for the whole row.
struct RayWalk {
    const uint32_t* packed;
    int W, H, cx, cy;
    bool zoom;
    int steps;
    const float* step;   // the zoom factor, or the distance along x
    const float* stepY;  // the distance along y

    // A 32-bit sum holds this many steps of 255.
    static constexpr size_t kSteps32 = 0xFFFFFFFFu / 255;
    bool NeedsWideSums() const { return size_t(steps) > kSteps32; }

    void SumRow(int y, RaySums& sums) const
    {
        if (sums.wide)
            SumRow(y, sums.wideSums.data());
        else
            SumRow(y, sums.narrowSums.data());
    }

    template <class Sum>
    void SumRow(int y, Sum* sums) const
    {
        const size_t w = size_t(W);
        Sum* const b = sums;
        Sum* const g = sums + w;
        Sum* const r = sums + 2 * w;
        Sum* const p = sums + 3 * w;
        Sum* const count = sums + 4 * w;
        const uint32_t* own = packed + size_t(y) * w;
        // Step 0 is the pixel itself, for every walk: it sets the sums.
        VsRunVectorised([&]() VS_INLINE_LAMBDA {
            for (size_t x = 0; x < w; ++x) {
                const uint32_t v = own[x];
                b[x] = v & 0xFF;
                g[x] = (v >> 8) & 0xFF;
                r[x] = (v >> 16) & 0xFF;
                p[x] = v >> 24;
                count[x] = 1;
            }
        });
        for (int k = 1; k < steps; ++k) {
            const float fy = zoom ? step[size_t(k)] * (y - cy) + cy : y - stepY[size_t(k)];
            if (!(fy > -1.0f && fy < H)) break;  // every walk of the row has left
            const uint32_t* row = packed + size_t(int(fy)) * w;
            const float a = step[size_t(k)];
            VsRunVectorised([&]() VS_INLINE_LAMBDA {
                if (zoom)
                    AddRow(row, W, [this, a](int x) VS_INLINE_LAMBDA { return a * (x - cx) + cx; }, b, g, r, p, count);
                else
                    AddRow(row, W, [a](int x) VS_INLINE_LAMBDA { return x - a; }, b, g, r, p, count);
            });
        }
    }

    // Adds one step of every walk still inside, its pixels in row.
    template <class Sum, class Column>
    VS_VECTOR_INLINE static void AddRow(const uint32_t* row, int W, Column column, Sum* __restrict b,
                                        Sum* __restrict g, Sum* __restrict r, Sum* __restrict p,
                                        Sum* __restrict count)
    {
        // The columns inside are one run, as the column moves one way along
        // the row too.
        auto inside = [&](int x) VS_INLINE_LAMBDA {
            const float fx = column(x);
            return fx > -1.0f && fx < W;
        };
        int first = 0, last = W;
        while (first < last && !inside(first)) ++first;
        while (last > first && !inside(last - 1)) --last;
        // Their words fetched in blocks, then spread over the sums side by side.
        constexpr int kBlock = 256;
        int columns[kBlock];
        uint32_t words[kBlock];
        for (int x0 = first; x0 < last; x0 += kBlock) {
            const int n = std::min(kBlock, last - x0);
            for (int j = 0; j < n; ++j) columns[j] = int(column(x0 + j));
            for (int j = 0; j < n; ++j) words[j] = row[columns[j]];
            Sum* bb = b + x0;
            Sum* gg = g + x0;
            Sum* rr = r + x0;
            Sum* pp = p + x0;
            Sum* cc = count + x0;
            for (int j = 0; j < n; ++j) {
                const uint32_t v = words[j];
                bb[j] += v & 0xFF;
                gg[j] += (v >> 8) & 0xFF;
                rr[j] += (v >> 16) & 0xFF;
                pp[j] += v >> 24;
                cc[j] += 1;
            }
        }
    }
};
} // namespace

void CDrawObject::BevelBacklight(BYTE* mask, CDIBSection& image, int rays, int source)
{
    const int W = image.GetWidth(), H = image.GetHeight();
    image.SetAlphaFromMask(mask);
    const float theta = float((540 - BevelAngle) * kObjectAnglePi / 180);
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
        const RayWalk walk = {packed, W, H, cx, cy, rays == RAYS_ZOOM, steps, step.data(), stepY.data()};
        CWorkerPool::Shared().ForBands(size_t(H), CWorkerPool::RowsPerBand(size_t(W) * 4 * size_t(std::min(steps, 64))),
                                       [&](size_t first, size_t last) {
            RaySums sums(W, walk.NeedsWideSums());
            for (int y = int(first); y < int(last); ++y) {
                walk.SumRow(y, sums);
                for (int x = 0; x < W; ++x) {
                    // The average of each channel along the ray.
                    int average[4];
                    for (int ch = 0; ch < 4; ++ch) average[ch] = int(Quotient(sums.At(ch, x), sums.At(4, x)));
                    const int averageP = average[3];
                    BYTE* pixel = BgraRowFromTop(out, W, H, y) + size_t(x) * 4;
                    if (source == SOURCE_BLUR) {
                        for (int ch = 0; ch < 3; ++ch) pixel[ch] = ToByte(pixel[ch] * (1 - I) + average[ch] * I);
                        pixel[3] = ToByte(pixel[3] * (1 - I) + averageP * I);
                    } else {
                        const double T = std::min(1.0, averageP / 255.0 * I);
                        const double a0 = pixel[3] / 255.0;
                        const double A = (1 - T) * a0 + T;
                        if (A > 0) {
                            for (int ch = 0; ch < 3; ++ch)
                                pixel[ch] = ToByte((pixel[ch] * a0 * (1 - T) + average[ch] * T) / A);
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
