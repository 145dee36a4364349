#include "raster/OilPaint.h"

#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kReach = 4;  // the window is 2 x 4 + 1 pixels on a side

// The lowest value of the highest count: the maximum first (a loop the
// compiler vectorises), then the first bin that holds it.
inline BYTE Mode(const uint16_t* bins)
{
    uint16_t best = 0;
    for (int v = 0; v < 256; ++v)
        best = std::max(best, bins[v]);
    int v = 0;
    while (bins[v] != best)
        ++v;
    return BYTE(v);
}

struct Histograms {
    alignas(32) uint16_t bins[3][256];

    void Clear() { std::memset(bins, 0, sizeof bins); }
    // Adds (sign 1) or removes (sign -1) column x of rows top .. bottom.
    void Column(const BYTE* source, int width, int x, int top, int bottom, int sign)
    {
        for (int y = top; y <= bottom; ++y) {
            const BYTE* p = source + (size_t(y) * width + x) * 4;
            bins[0][p[0]] = uint16_t(bins[0][p[0]] + sign);
            bins[1][p[1]] = uint16_t(bins[1][p[1]] + sign);
            bins[2][p[2]] = uint16_t(bins[2][p[2]] + sign);
        }
    }
};

void PaintRows(const BYTE* source, BYTE* target, int width, int height, size_t first, size_t last)
{
    Histograms h;
    for (size_t row = first; row < last; ++row) {
        const int y = int(row);
        const int top = std::max(0, y - kReach);
        const int bottom = std::min(height - 1, y + kReach);
        h.Clear();
        for (int x = 0; x <= std::min(width - 1, kReach); ++x)
            h.Column(source, width, x, top, bottom, 1);
        BYTE* out = target + size_t(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            if (x > 0) {
                if (x - kReach - 1 >= 0)
                    h.Column(source, width, x - kReach - 1, top, bottom, -1);
                if (x + kReach < width)
                    h.Column(source, width, x + kReach, top, bottom, 1);
            }
            out[x * 4 + 0] = Mode(h.bins[0]);
            out[x * 4 + 1] = Mode(h.bins[1]);
            out[x * 4 + 2] = Mode(h.bins[2]);
        }
    }
}

}  // namespace

void OilPaintBGRA(BYTE* pixels, int width, int height, CWorkerPool* pool)
{
    if (!pixels || width <= 0 || height <= 0)
        return;
    const size_t bytes = size_t(width) * size_t(height) * 4;
    std::vector<BYTE> source(pixels, pixels + bytes);
    CWorkerPool& workers = pool ? *pool : CWorkerPool::Shared();
    // Each row costs about a histogram scan per pixel; bands of a few rows
    // spread even a small picture over the threads.
    const size_t rowsPerBand = std::max<size_t>(1, 65536 / size_t(width));
    workers.ForBands(size_t(height), std::min<size_t>(rowsPerBand, 16),
                     [&](size_t first, size_t last) { PaintRows(source.data(), pixels, width, height, first, last); });
}
