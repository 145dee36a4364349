// Neighbourhood filters: box blur, sharpening, unsharp mask, median despeckle.

#include "platform/imaging/KitCommon.h"

#include <algorithm>
#include <cmath>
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
    for (UINT y = 0; y < height; ++y) std::memcpy(dst + size_t(y) * dstRowBytes, src + size_t(y) * srcRowBytes, rowLength);
}

// Separable sum over a window of `radius` on each side, edges repeated, for one
// byte of every pixel; results in `out` as sums (not averages) per axis pass.
void BoxPass(const std::vector<float>& in, std::vector<float>& out, UINT length, UINT count, size_t stride,
             size_t step, int radius)
{
    for (UINT line = 0; line < count; ++line) {
        const float* a = in.data() + line * stride;
        float* b = out.data() + line * stride;
        const int n = static_cast<int>(length);
        double sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += a[size_t(std::clamp(i, 0, n - 1)) * step];
        for (int i = 0; i < n; ++i) {
            b[size_t(i) * step] = static_cast<float>(sum);
            sum += a[size_t(std::min(i + radius + 1, n - 1)) * step] - a[size_t(std::max(i - radius, 0)) * step];
        }
    }
}

std::vector<float> Plane(const BYTE* src, UINT width, UINT height, UINT bpp, UINT rowBytes, UINT k)
{
    std::vector<float> p(size_t(width) * height);
    for (UINT y = 0; y < height; ++y) {
        const BYTE* s = src + size_t(y) * rowBytes + k;
        float* d = p.data() + size_t(y) * width;
        for (UINT x = 0; x < width; ++x, s += bpp) d[x] = *s;
    }
    return p;
}

// Gaussian with `sigma`, kernel radius ceil(3 sigma), edges repeated.
void GaussianPlane(std::vector<float>& p, UINT width, UINT height, double sigma)
{
    const int radius = std::max(1, static_cast<int>(std::ceil(sigma * 3)));
    std::vector<float> kernel(size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += kernel[size_t(i + radius)] = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
    for (float& v : kernel) v = static_cast<float>(v / sum);
    std::vector<float> tmp(p.size());
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    for (int y = 0; y < h; ++y) {
        const float* a = p.data() + size_t(y) * width;
        float* b = tmp.data() + size_t(y) * width;
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int i = -radius; i <= radius; ++i) acc += kernel[size_t(i + radius)] * a[std::clamp(x + i, 0, w - 1)];
            b[x] = acc;
        }
    }
    for (int y = 0; y < h; ++y) {
        float* b = p.data() + size_t(y) * width;
        for (int x = 0; x < w; ++x) b[x] = 0;
        for (int i = -radius; i <= radius; ++i) {
            const float* a = tmp.data() + size_t(std::clamp(y + i, 0, h - 1)) * width;
            const float kv = kernel[size_t(i + radius)];
            for (int x = 0; x < w; ++x) b[x] += kv * a[x];
        }
    }
}

} // namespace

BOOL _is6_BlurImage(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel, UINT srcRowBytes, BYTE* dst,
                    UINT dstRowBytes, UINT size, double level, UINT channels)
{
    if (!ValidPair(src, width, height, bytesPerPixel, srcRowBytes, dst, dstRowBytes) || !std::isfinite(level))
        return Fail(IS_ERR_BADPARAM);
    const int radius = static_cast<int>(std::clamp<UINT>(size, 3, 15) / 2);
    const float mix = static_cast<float>(std::clamp(level, 0.0, 1.0));
    const float area = static_cast<float>((2 * radius + 1) * (2 * radius + 1));
    try {
        CopyRows(src, height, srcRowBytes, dst, dstRowBytes, size_t(width) * bytesPerPixel);
        std::vector<float> tmp(size_t(width) * height);
        for (UINT k = 0; k < bytesPerPixel; ++k) {
            if (!Filtered(channels, k)) continue;
            std::vector<float> p = Plane(src, width, height, bytesPerPixel, srcRowBytes, k);
            BoxPass(p, tmp, width, height, width, 1, radius);
            BoxPass(tmp, p, height, width, 1, width, radius);
            for (UINT y = 0; y < height; ++y) {
                BYTE* d = dst + size_t(y) * dstRowBytes + k;
                const float* b = p.data() + size_t(y) * width;
                for (UINT x = 0; x < width; ++x, d += bytesPerPixel)
                    *d = ClampByte(static_cast<int>(*d + (b[x] / area - *d) * mix + 0.5f));
            }
        }
    } catch (const std::bad_alloc&) {
        return Fail(IS_ERR_MEM);
    }
    return Succeed();
}

BOOL _is6_SharpenImage(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel, UINT srcRowBytes, BYTE* dst,
                       UINT dstRowBytes, UINT size, double level, UINT channels)
{
    if (!ValidPair(src, width, height, bytesPerPixel, srcRowBytes, dst, dstRowBytes) || !std::isfinite(level))
        return Fail(IS_ERR_BADPARAM);
    const double strength = std::clamp(level, 0.0, 10.0) * std::clamp<UINT>(size, 3, 15) / 3.0;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    CopyRows(src, height, srcRowBytes, dst, dstRowBytes, size_t(width) * bytesPerPixel);
    for (int y = 0; y < h; ++y) {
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
        for (UINT k = 0; k < bytesPerPixel; ++k) {
            if (!Filtered(channels, k)) continue;
            std::vector<float> p = Plane(src, width, height, bytesPerPixel, srcRowBytes, k);
            GaussianPlane(p, width, height, sigma);
            for (UINT y = 0; y < height; ++y) {
                BYTE* d = dst + size_t(y) * dstRowBytes + k;
                const float* b = p.data() + size_t(y) * width;
                for (UINT x = 0; x < width; ++x, d += bytesPerPixel) {
                    const double diff = *d - b[x];
                    if (std::fabs(diff) > threshold) *d = ClampByte(*d + amount * diff);
                }
            }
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
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const UINT colourBytes = std::min<UINT>(bytesPerPixel, 3);
    try {
        std::vector<BYTE> source(size_t(rowBytes) * height);
        std::memcpy(source.data(), pixels, source.size());
        const int total = (2 * radius + 1) * (2 * radius + 1);
        for (UINT k = 0; k < colourBytes; ++k) {
            // Sliding histogram along each row: one column in, one column out per step.
            for (int y = 0; y < h; ++y) {
                int hist[256] = {};
                for (int dy = -radius; dy <= radius; ++dy)
                    for (int dx = -radius; dx <= radius; ++dx) {
                        const int sy = std::clamp(y + dy, 0, h - 1), sx = std::clamp(dx, 0, w - 1);
                        ++hist[source[size_t(sy) * rowBytes + size_t(sx) * bytesPerPixel + k]];
                    }
                BYTE* d = pixels + size_t(y) * rowBytes + k;
                for (int x = 0; x < w; ++x) {
                    int seen = 0, median = 0;
                    while ((seen += hist[median]) <= total / 2) ++median;
                    d[size_t(x) * bytesPerPixel] = static_cast<BYTE>(median);
                    if (x + 1 == w) break;
                    const int out = std::clamp(x - radius, 0, w - 1), in = std::clamp(x + radius + 1, 0, w - 1);
                    for (int dy = -radius; dy <= radius; ++dy) {
                        const size_t row = size_t(std::clamp(y + dy, 0, h - 1)) * rowBytes;
                        --hist[source[row + size_t(out) * bytesPerPixel + k]];
                        ++hist[source[row + size_t(in) * bytesPerPixel + k]];
                    }
                }
            }
        }
    } catch (const std::bad_alloc&) {
        return Fail(IS_ERR_MEM);
    }
    return Succeed();
}
