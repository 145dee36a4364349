#include "engine/imaging/NoiseReduction.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/VectorClones.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace torvane {

namespace {

size_t BandRows(int width, size_t bytesPerPixel)
{
    return CWorkerPool::RowsPerBand(static_cast<size_t>(width) * bytesPerPixel);
}

// A float plane from the pixel allocator.
struct Plane {
    VsPixelBuffer buffer;
    explicit Plane(size_t count) : buffer(count * sizeof(float))
    {
        if (!buffer)
            AfxThrowMemoryException();
    }
    float* Data() const { return reinterpret_cast<float*>(buffer.Data()); }
};

// i reflected into 0 .. n - 1 without repeating the end values; lines
// shorter than the tap distance reflect more than once.
inline int Mirror(int i, int n)
{
    if (n == 1)
        return 0;
    while (i < 0 || i >= n)
        i = i < 0 ? -i : 2 * n - 2 - i;
    return i;
}

// t[i] = (2 b[i] + b[i - s] + b[i + s]) × 0.25 over a line of n values,
// mirrored at both ends.
void HatLine(const float* b, float* t, int n, int s)
{
    const int safeFirst = std::min(s, n);
    const int safeLast = std::max(safeFirst, n - s);
    for (int i = 0; i < safeFirst; ++i)
        t[i] = (2 * b[i] + b[Mirror(i - s, n)] + b[Mirror(i + s, n)]) * 0.25f;
    for (int i = safeFirst; i < safeLast; ++i)
        t[i] = (2 * b[i] + b[i - s] + b[i + s]) * 0.25f;
    for (int i = safeLast; i < n; ++i)
        t[i] = (2 * b[i] + b[Mirror(i - s, n)] + b[Mirror(i + s, n)]) * 0.25f;
}

struct NoiseSums {
    std::array<double, 5> squares{};
    std::array<double, 5> counts{};
};

// One row of the column transform into t, the detail of the row (hp - t)
// into detail, and the squares and counts of the detail values below thr
// into sums by the brightness band of t: above 0.8, 0.6, 0.4, 0.2, and the rest.
VS_VECTOR_CLONES void ColumnRow(const float* above, const float* own, const float* below, float* t, float* detail,
                                size_t n, float thr, NoiseSums& sums)
{
    for (size_t x = 0; x < n; ++x) {
        t[x] = (2 * own[x] + above[x] + below[x]) * 0.25f;
        detail[x] -= t[x];
    }
    // Float sums within a row in eight lanes, so the loop runs on vectors
    // (strict arithmetic never reorders one running sum); rows add up in double.
    static constexpr float kEdges[6] = {3.4e38f, 0.8f, 0.6f, 0.4f, 0.2f, -3.4e38f};
    constexpr size_t kLanes = 8;
    for (int b = 0; b < 5; ++b) {
        const float upper = kEdges[b], lower = kEdges[b + 1];
        float sq[kLanes] = {}, count[kLanes] = {};
        // The test as a factor of 0 or 1: exact, and free of branches.
        auto weight = [&](size_t x) {
            const float level = t[x];
            return (std::fabs(detail[x]) < thr ? 1.0f : 0.0f) * (level > lower ? 1.0f : 0.0f) *
                   (level > upper ? 0.0f : 1.0f);
        };
        size_t x = 0;
        for (; x + kLanes <= n; x += kLanes)
            for (size_t lane = 0; lane < kLanes; ++lane) {
                const float m = weight(x + lane);
                sq[lane] += m * (detail[x + lane] * detail[x + lane]);
                count[lane] += m;
            }
        for (; x < n; ++x) {
            const float m = weight(x);
            sq[0] += m * (detail[x] * detail[x]);
            count[0] += m;
        }
        for (size_t lane = 0; lane < kLanes; ++lane) {
            sums.squares[static_cast<size_t>(b)] += sq[lane];
            sums.counts[static_cast<size_t>(b)] += count[lane];
        }
    }
}

// Shrinks one row of detail towards 0 by the limit of its pixel's band
// (reach = limit - limit × keep beyond it, × keep within), and adds the
// result to sum when there is one.
VS_VECTOR_CLONES void ShrinkRow(float* hp, const float* lp, float* sum, size_t n, const float (&limit)[5],
                                const float (&reach)[5], float keep)
{
    const float l0 = limit[0], l1 = limit[1], l2 = limit[2], l3 = limit[3], l4 = limit[4];
    const float r0 = reach[0], r1 = reach[1], r2 = reach[2], r3 = reach[3], r4 = reach[4];
    // Selects in sequence rather than branches, so the loop runs on vectors.
    for (size_t x = 0; x < n; ++x) {
        const float level = lp[x];
        float t = l4, r = r4;
        t = level > 0.2f ? l3 : t;
        r = level > 0.2f ? r3 : r;
        t = level > 0.4f ? l2 : t;
        r = level > 0.4f ? r2 : r;
        t = level > 0.6f ? l1 : t;
        r = level > 0.6f ? r1 : r;
        t = level > 0.8f ? l0 : t;
        r = level > 0.8f ? r0 : r;
        // Every candidate computed, then chosen: selects of values, no branches.
        const float v = hp[x];
        const float above = v - r, below = v + r;
        float shrunk = v * keep;
        shrunk = v > t ? above : shrunk;
        shrunk = v < -t ? below : shrunk;
        hp[x] = shrunk;
    }
    if (sum)
        for (size_t x = 0; x < n; ++x)
            sum[x] += hp[x];
}

// One channel through the five levels; false when stopped.
bool DenoiseChannel(BYTE* pixels, int width, int height, int channel, float threshold, float keep, float* p0,
                    float* p1, float* p2, float* work, const std::atomic<bool>* stop)
{
    CWorkerPool& pool = CWorkerPool::Shared();
    const size_t w = static_cast<size_t>(width);
    const size_t rows = BandRows(width, 4 * sizeof(float));
    if (!pool.ForBands(static_cast<size_t>(height), rows, [&](size_t first, size_t last) {
            for (size_t y = first; y < last; ++y)
                for (size_t x = 0; x < w; ++x)
                    p0[y * w + x] = pixels[(y * w + x) * 4 + channel] / 255.0f;
        }, stop))
        return false;
    float* hp = p0;
    for (int lev = 0; lev < 5; ++lev) {
        // Even levels low-pass into p1, odd ones into p2.
        float*& lpSlot = lev % 2 == 0 ? p1 : p2;
        float* lp = lpSlot;
        const int s = 1 << lev;
        // Rows into lp, then columns of lp through work back into lp.
        if (!pool.ForBands(static_cast<size_t>(height), rows, [&](size_t first, size_t last) {
                for (size_t y = first; y < last; ++y)
                    HatLine(hp + y * w, lp + y * w, width, s);
            }, stop))
            return false;
        // The columns a whole row at a time (row y takes rows y - s, y and
        // y + s, mirrored, so the pass stays along memory) into work, which
        // becomes the low-pass plane; meanwhile the detail hp - lp and the
        // noise sums of its small values.
        const float thr = static_cast<float>(5.0 / 64 * std::exp(-2.6 * std::sqrt(lev + 1.0)) * 0.8002 / std::exp(-2.6));
        const size_t bands = (static_cast<size_t>(height) + rows - 1) / rows;
        std::vector<NoiseSums> sums(bands);
        if (!pool.ForBands(static_cast<size_t>(height), rows, [&](size_t first, size_t last) {
                NoiseSums& band = sums[first / rows];
                for (size_t y = first; y < last; ++y)
                    ColumnRow(lp + static_cast<size_t>(Mirror(static_cast<int>(y) - s, height)) * w, lp + y * w,
                              lp + static_cast<size_t>(Mirror(static_cast<int>(y) + s, height)) * w, work + y * w,
                              hp + y * w, w, thr, band);
            }, stop))
            return false;
        std::swap(lpSlot, work);
        lp = lpSlot;
        NoiseSums total;
        for (const NoiseSums& band : sums)
            for (int b = 0; b < 5; ++b) {
                total.squares[b] += band.squares[b];
                total.counts[b] += band.counts[b];
            }
        float limit[5], reach[5];
        for (int b = 0; b < 5; ++b) {
            limit[b] = threshold * static_cast<float>(std::sqrt(total.squares[b] / (total.counts[b] + 1)));
            reach[b] = limit[b] - limit[b] * keep;
        }
        float* sum = lev > 0 ? p0 : nullptr;
        if (!pool.ForBands(static_cast<size_t>(height), rows, [&](size_t first, size_t last) {
                for (size_t y = first; y < last; ++y)
                    ShrinkRow(hp + y * w, lp + y * w, sum ? sum + y * w : nullptr, w, limit, reach, keep);
            }, stop))
            return false;
        hp = lp;
    }
    return pool.ForBands(static_cast<size_t>(height), rows, [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y)
            for (size_t x = 0; x < w; ++x) {
                const float v = (p0[y * w + x] + hp[y * w + x]) * 255.0f;
                pixels[(y * w + x) * 4 + channel] = static_cast<BYTE>(v >= 255.0f ? 255 : v > 0.0f ? int(v) : 0);
            }
    }, stop);
}

} // namespace

void SaltAndPepper(const BYTE* source, BYTE* target, int width, int height)
{
    if (!source || !target || width < 1 || height < 1)
        return;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    CWorkerPool::Shared().ForBands(static_cast<size_t>(height), BandRows(width, 4), [&](size_t first, size_t last) {
        for (size_t yy = first; yy < last; ++yy) {
            const int y = static_cast<int>(yy);
            const bool inner = y > 0 && y < height - 1;
            for (int x = 0; x < width; ++x) {
                const bool innerColumn = x > 0 && x < width - 1;
                const BYTE* c = source + yy * rowBytes + static_cast<size_t>(x) * 4;
                auto at = [&](int dx, int dy, int k) {
                    return static_cast<int>(c[static_cast<ptrdiff_t>(dy) * static_cast<ptrdiff_t>(rowBytes) + dx * 4 + k]);
                };
                BYTE* out = target + yy * rowBytes + static_cast<size_t>(x) * 4;
                for (int k = 0; k < 3; ++k) {
                    int v = c[k];
                    auto pair = [&](int p, int q) {
                        if (v < p) ++v;
                        if (v < q) ++v;
                        if (p < v) --v;
                        if (q < v) --v;
                    };
                    if (inner)
                        pair(at(0, -1, k), at(0, 1, k));
                    if (innerColumn)
                        pair(at(-1, 0, k), at(1, 0, k));
                    if (inner && innerColumn) {
                        pair(at(-1, -1, k), at(1, 1, k));
                        pair(at(-1, 1, k), at(1, -1, k));
                    }
                    out[k] = static_cast<BYTE>(v);
                }
            }
        }
    });
}

void DespeckleHull(BYTE* pixels, int width, int height)
{
    if (!pixels || width < 1 || height < 1)
        return;
    const size_t pw = static_cast<size_t>(width) + 2;
    const size_t ph = static_cast<size_t>(height) + 2;
    std::vector<BYTE> f(pw * ph), g(pw * ph);
    CWorkerPool& pool = CWorkerPool::Shared();
    const size_t rows = BandRows(width, 8);
    // One pass over the inner pixels: to[i] = rule(from, i, offset of +e).
    auto pass = [&](const std::vector<BYTE>& from, std::vector<BYTE>& to, ptrdiff_t e, auto rule) {
        pool.ForBands(static_cast<size_t>(height), rows, [&](size_t first, size_t last) {
            for (size_t y = first + 1; y < last + 1; ++y)
                for (size_t i = y * pw + 1, end = y * pw + 1 + static_cast<size_t>(width); i < end; ++i)
                    to[i] = rule(from.data() + i, e);
        });
    };
    const auto plus1 = [](BYTE v) { return static_cast<BYTE>(v + 1); };
    const auto raise1 = [](const BYTE* p, ptrdiff_t e) { return static_cast<BYTE>(p[e] > p[0] ? p[0] + 1 : p[0]); };
    const auto raise2 = [&](const BYTE* p, ptrdiff_t e) {
        return static_cast<BYTE>(plus1(p[-e]) > p[0] && p[e] > p[0] ? p[0] + 1 : p[0]);
    };
    const auto lower1 = [&](const BYTE* p, ptrdiff_t e) { return static_cast<BYTE>(plus1(p[e]) < p[0] ? p[0] - 1 : p[0]); };
    const auto lower2 = [&](const BYTE* p, ptrdiff_t e) {
        return static_cast<BYTE>(plus1(p[-e]) < p[0] && p[e] < p[0] ? p[0] - 1 : p[0]);
    };
    const ptrdiff_t stride = static_cast<ptrdiff_t>(pw);
    const ptrdiff_t directions[4] = {stride, 1, stride + 1, stride - 1};
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int k = 0; k < 3; ++k) {
        std::fill(f.begin(), f.end(), 0);
        std::fill(g.begin(), g.end(), 0);
        for (size_t y = 0; y < static_cast<size_t>(height); ++y)
            for (size_t x = 0; x < static_cast<size_t>(width); ++x)
                f[(y + 1) * pw + x + 1] = pixels[y * rowBytes + x * 4 + k];
        for (const ptrdiff_t d : directions) {
            pass(f, g, d, raise1);
            pass(g, f, d, raise2);
            pass(f, g, -d, raise1);
            pass(g, f, -d, raise2);
            pass(f, g, -d, lower1);
            pass(g, f, -d, lower2);
            pass(f, g, d, lower1);
            pass(g, f, d, lower2);
        }
        for (size_t y = 0; y < static_cast<size_t>(height); ++y)
            for (size_t x = 0; x < static_cast<size_t>(width); ++x)
                pixels[y * rowBytes + x * 4 + k] = f[(y + 1) * pw + x + 1];
    }
}

bool WaveletDenoise(BYTE* pixels, int width, int height, float threshold, float keep, const std::atomic<bool>* stop)
{
    if (!pixels || width < 1 || height < 1)
        return true;
    const size_t count = static_cast<size_t>(width) * height;
    Plane p0(count), p1(count), p2(count), work(count);
    for (int channel = 0; channel < 3; ++channel)
        if (!DenoiseChannel(pixels, width, height, channel, threshold, keep, p0.Data(), p1.Data(), p2.Data(),
                            work.Data(), stop))
            return false;
    return true;
}

} // namespace torvane
