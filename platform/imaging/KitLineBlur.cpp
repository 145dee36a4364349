// The line (motion) blur: a one-dimensional Gaussian laid along a direction.

#include "platform/imaging/KitCommon.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace kit;

namespace {

struct Tap {
    int dx;
    int dy;
    float weight;
};

std::vector<Tap> LineTaps(double radius, double radians)
{
    const int reach = static_cast<int>(std::ceil(2.5 * radius));
    std::vector<Tap> taps;
    taps.reserve(size_t(2 * reach + 1));
    const float r = static_cast<float>(radius);
    float sum = 0;
    for (int t = -reach; t <= reach; ++t) {
        // Truncation after adding a half: -0.7 lands on 0, so a negative
        // tap next to the centre samples the centre again.
        const int dx = static_cast<int>(t * std::cos(radians) + 0.5);
        const int dy = static_cast<int>(t * std::sin(radians) + 0.5);
        const float w = std::pow(2.71828f, -float(t * t) / (2 * r * r)) / (2.5066282731988805f * r);
        taps.push_back({dx, dy, w});
        sum += w;
    }
    for (Tap& tap : taps) tap.weight /= sum;
    return taps;
}

} // namespace

BOOL _is6_MotionBlurImage(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel, UINT srcRowBytes, BYTE* dst,
                          UINT dstRowBytes, double radius, double radians, UINT channels)
{
    if (bytesPerPixel < 1 || bytesPerPixel > 4 || !ValidBuffer(src, width, height, srcRowBytes, 8 * bytesPerPixel) ||
        !ValidBuffer(dst, width, height, dstRowBytes, 8 * bytesPerPixel) || src == dst || !std::isfinite(radius) ||
        !std::isfinite(radians))
        return Fail(IS_ERR_BADPARAM);
    // Longer lines than the image's diagonal only add taps that fall outside.
    radius = std::min(radius, std::hypot(double(width), double(height)));
    if (radius < 0.2) return Succeed();
    try {
        const std::vector<Tap> taps = LineTaps(radius, radians);
        const int w = static_cast<int>(width), h = static_cast<int>(height);
        // A row's work grows with the line's length: bands sized by it end
        // soon after a stop however long the line.
        CWorkerPool::Shared().ForBands(height, CWorkerPool::RowsPerBand(size_t(width) * bytesPerPixel * taps.size()),
                                       [&](size_t first, size_t last) {
            for (int y = static_cast<int>(first); y < static_cast<int>(last); ++y) {
                BYTE* d = dst + size_t(y) * dstRowBytes;
                for (int x = 0; x < w; ++x) {
                    float sums[4] = {};
                    float weights = 0;
                    for (const Tap& tap : taps) {
                        const int sx = x + tap.dx, sy = y + tap.dy;
                        if (sx < 0 || sx >= w || sy < 0 || sy >= h) continue;
                        const BYTE* s = src + size_t(sy) * srcRowBytes + size_t(sx) * bytesPerPixel;
                        for (UINT k = 0; k < bytesPerPixel; ++k) sums[k] += tap.weight * s[k];
                        weights += tap.weight;
                    }
                    for (UINT k = 0; k < bytesPerPixel; ++k)
                        if ((channels >> k) & 1)
                            d[size_t(x) * bytesPerPixel + k] = ClampByte(static_cast<int>(sums[k] / weights));
                }
            }
        });
    } catch (const std::bad_alloc&) {
        return Fail(IS_ERR_MEM);
    }
    return Succeed();
}
