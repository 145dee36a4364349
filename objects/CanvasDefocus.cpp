// The defocus: the canvas under the object blurred by a Gaussian, its red
// and green drawn apart along an angle, then mixed with the object's colour.
// The kernel is built at every composite, as the look follows the settings
// live.

#include "objects/CanvasLens.h"

#include "objects/BevelShading.h"
#include "objects/CanvasSampling.h"
#include "platform/framework/Constants.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// A width from a file is held to a kernel that stays a loop, not an outage.
constexpr double kWidestKernel = 4096;

std::vector<double> DefocusKernel(double width)
{
    const double sigma = width + 0.5;
    if (!(sigma > 0)) return {1.0};
    const int r = int(std::trunc((std::min(sigma, kWidestKernel) + 1.5) * 2));
    std::vector<double> taps(size_t(2 * r + 1));
    double sum = 0;
    for (int i = 0; i <= 2 * r; ++i) {
        const double t = (i - r) / sigma;
        taps[size_t(i)] = std::exp(-0.5 * t * t);
        sum += taps[size_t(i)];
    }
    for (double& t : taps) t /= sum;
    return taps;
}

// One channel of the canvas read for the blur: premultiplied against white
// by its own alpha when the canvas alpha counts.
inline int Premultiplied(int value, int alpha, bool useAlpha)
{
    return useAlpha ? ((value - 255) * alpha + 65025) / 255 : value;
}
} // namespace

void CompositeDefocus(const CLensTarget& target, const CLensCanvas& canvas, const CLensSettings& settings)
{
    const int W = target.width, H = target.height;
    if (!target.own || !target.image || !target.alphaPlane || W < 1 || H < 1) return;
    const double theta = (360 - settings.angle) * kObjectAnglePi / 180, split = settings.offset / 100.0;
    const long long dx = (long long)std::clamp(std::trunc(std::cos(theta) * 10 * split * settings.renderScale), -1e9, 1e9);
    const long long dy = (long long)std::clamp(std::trunc(std::sin(theta) * 10 * split * settings.renderScale), -1e9, 1e9);
    const bool splitColours = settings.offset >= 1;
    const std::vector<double> taps = DefocusKernel(settings.width);
    const int r = int(taps.size() / 2);
    // An empty canvas reads as one pixel of the fill colour, clear.
    CLensCanvas source = canvas;
    const CCanvasSample fill = FillSample(canvas);
    const BYTE fillPixel[4] = {BYTE(fill.c[0]), BYTE(fill.c[1]), BYTE(fill.c[2]), 0};
    if (CanvasEmpty(canvas)) {
        source.pixels = fillPixel;
        source.width = source.height = 1;
    }

    VsPixelBuffer work(size_t(W) * size_t(H) * 4);
    if (!work) AfxThrowMemoryException();
    const size_t stride = size_t(W) * 4;
    const size_t band = CWorkerPool::RowsPerBand(stride * taps.size());

    // Blue stays, green moves by (dx, dy) and red the other way; every
    // position is clamped into the canvas. The canvas column of each channel
    // for each object column, once.
    const long long shifts[3] = {0, splitColours ? 1 : 0, splitColours ? -1 : 0};
    std::vector<int> columns(size_t(W) * 3);
    for (int ch = 0; ch < 3; ++ch)
        for (int c = 0; c < W; ++c)
            columns[size_t(ch) * W + c] =
                int(std::clamp<long long>(c + (long long)canvas.offsetX + shifts[ch] * dx, 0, source.width - 1));

    // Horizontal pass.
    CWorkerPool::Shared().ForBands(size_t(H), band, [&](size_t first, size_t last) {
        for (int y = int(first); y < int(last); ++y) {
            const BYTE* rows[3];
            for (int ch = 0; ch < 3; ++ch)
                rows[ch] = ClampedPixel(source, 0, (long long)y + canvas.offsetY + shifts[ch] * dy);
            BYTE* out = work.Data() + size_t(y) * stride;
            for (int x = 0; x < W; ++x, out += 4) {
                double sum[4] = {0, 0, 0, 0};
                for (int i = 0; i <= 2 * r; ++i) {
                    const int c = std::clamp(x + i - r, 0, W - 1);
                    int alphas = 0;
                    const double w = taps[size_t(i)];
                    for (int ch = 0; ch < 3; ++ch) {
                        const BYTE* p = rows[ch] + size_t(columns[size_t(ch) * W + c]) * 4;
                        alphas += p[3];
                        sum[ch] += w * Premultiplied(p[ch], p[3], canvas.useAlpha);
                    }
                    sum[3] += w * (alphas / 3);
                }
                for (int ch = 0; ch < 4; ++ch) out[ch] = BYTE(std::clamp(sum[ch], 0.0, 255.0));
            }
        }
    });

    // Vertical pass over the work image, then the mix with the object's colour.
    const int intensity = settings.intensity;
    CWorkerPool::Shared().ForBands(size_t(H), band, [&](size_t first, size_t last) {
        for (int y = int(first); y < int(last); ++y) {
            const BYTE* own = target.own + size_t(y) * stride;
            BYTE* pixel = target.image + size_t(y) * stride;
            for (int x = 0; x < W; ++x, pixel += 4, own += 4) {
                double sum[4] = {0, 0, 0, 0};
                for (int i = 0; i <= 2 * r; ++i) {
                    const BYTE* p = work.Data() + size_t(std::clamp(y + i - r, 0, H - 1)) * stride + size_t(x) * 4;
                    for (int ch = 0; ch < 4; ++ch) sum[ch] += taps[size_t(i)] * p[ch];
                }
                int result[4];
                for (int ch = 0; ch < 4; ++ch) result[ch] = int(std::clamp(sum[ch], 0.0, 255.0));
                for (int ch = 0; ch < 3; ++ch)
                    pixel[ch] = ClampByte(((long long)own[ch] * (255 - intensity) + (long long)result[ch] * intensity) >> 8);
                pixel[3] = LensAlpha(own[3], result[3], canvas.useAlpha);
                target.alphaPlane[size_t(H - 1 - y) * W + x] = pixel[3];
            }
        }
    });
}
