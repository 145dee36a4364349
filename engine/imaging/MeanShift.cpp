#include "engine/imaging/NoiseReduction.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace torvane {

namespace {

// Bounds the work for a pixel whose state keeps moving and never meets the settling test.
constexpr int kMaxSteps = 100;
// Larger windows are as wide as any picture a run sees and cost beyond use.
constexpr double kMaxRadius = 4096;

// Limits before converting, since casting a float outside the integer's range is undefined.
// Fractions are cut off, so 254.9 gives 254, and NaN fails both tests and gives 0.
BYTE ToByte(float v)
{
    return static_cast<BYTE>(v >= 255.0f ? 255 : v > 0.0f ? static_cast<int>(v) : 0);
}

} // namespace

bool MeanShift(const BYTE* source, BYTE* target, int width, int height, double radius, float colourRadius,
               const std::atomic<bool>* stop)
{
    if (!source || !target || width < 1 || height < 1)
        return true;
    // The cap is applied before the cast. A radius below 1, or NaN, gives r = 0: the window is
    // then the pixel alone and no neighbour is mixed in.
    const int r = radius >= 1 ? static_cast<int>(std::min(radius, kMaxRadius)) : 0;
    const size_t count = static_cast<size_t>(width) * height;
    VsPixelBuffer planes(count * 3 * sizeof(float));
    if (!planes)
        AfxThrowMemoryException();
    float* Y = reinterpret_cast<float*>(planes.Data());
    float* I = Y + count;
    float* Q = I + count;
    CWorkerPool& pool = CWorkerPool::Shared();
    const size_t w = static_cast<size_t>(width);
    pool.ForBands(static_cast<size_t>(height), CWorkerPool::RowsPerBand(w * 16), [&](size_t first, size_t last) {
        for (size_t i = first * w; i < last * w; ++i) {
            const float b = source[i * 4], g = source[i * 4 + 1], red = source[i * 4 + 2];
            Y[i] = 0.299f * red + 0.587f * g + 0.114f * b;
            I[i] = 0.5957f * red - 0.2744f * g - 0.3212f * b;
            Q[i] = 0.2114f * red - 0.5226f * g + 0.3111f * b;
        }
    });
    // Half-widths of the disc's rows: dx² + dy² <= r².
    std::vector<int> half(static_cast<size_t>(2 * r + 1));
    // For r = 2 the half-widths are 0, 1, 2, 1, 0, the 1 being the square root of 3 cut down.
    for (int dy = -r; dy <= r; ++dy)
        half[static_cast<size_t>(dy + r)] = static_cast<int>(std::sqrt(static_cast<double>(r * r - dy * dy)));
    const size_t window = static_cast<size_t>(2 * r + 1) * static_cast<size_t>(2 * r + 1);
    // The cost of a row is estimated from the square around the disc, and a band keeps at least
    // one row however large that gets.
    const size_t rows = std::max<size_t>(1, CWorkerPool::RowsPerBand(w * window * 4));
    return pool.ForBands(static_cast<size_t>(height), rows, [&](size_t first, size_t last) {
        for (size_t py = first; py < last; ++py)
            for (size_t px = 0; px < w; ++px) {
                int row = static_cast<int>(py), column = static_cast<int>(px);
                const size_t own = py * w + px;
                float y = Y[own], i = I[own], q = Q[own];
                for (int step = 0; step < kMaxSteps; ++step) {
                    float sumRow = 0, sumColumn = 0, sumY = 0, sumI = 0, sumQ = 0;
                    int n = 0;
                    // The disc is clipped at the picture's borders, so a mean near an edge is
                    // taken over existing samples only: at row 1 with r = 3, dy starts at -1.
                    for (int dy = std::max(-r, -row); dy <= std::min(r, height - 1 - row); ++dy) {
                        const int hw = half[static_cast<size_t>(dy + r)];
                        const size_t base = static_cast<size_t>(row + dy) * w;
                        for (int sx = std::max(column - hw, 0), end = std::min(column + hw, width - 1); sx <= end; ++sx) {
                            const size_t k = base + static_cast<size_t>(sx);
                            const float ey = Y[k] - y, ei = I[k] - i, eq = Q[k] - q;
                            // The limit is compared with the squared distance, so 100 admits a
                            // difference of 10 in Y alone. Distance is measured from the current
                            // mean colour, not the pixel's original one, which lets the state
                            // drift towards a cluster.
                            if (ey * ey + ei * ei + eq * eq > colourRadius)
                                continue;
                            sumRow += static_cast<float>(row + dy);
                            sumColumn += static_cast<float>(sx);
                            sumY += Y[k];
                            sumI += I[k];
                            sumQ += Q[k];
                            ++n;
                        }
                    }
                    // No sample near enough in colour: the state stays where it is.
                    if (n == 0)
                        break;
                    const float samples = static_cast<float>(n);
                    // The position is rounded to a whole sample because it indexes the planes, so
                    // a mean row of 4.6 becomes 5. The mean colour keeps its fraction.
                    const int newRow = static_cast<int>(sumRow / samples + 0.5f);
                    const int newColumn = static_cast<int>(sumColumn / samples + 0.5f);
                    const float newY = sumY / samples, newI = sumI / samples, newQ = sumQ / samples;
                    // Squared movement in position and colour add up to one measure. A shift of
                    // one row and one column with no colour change gives 2 and ends the search; a
                    // shift of two rows gives 4 and continues.
                    const float change = static_cast<float>((newRow - row) * (newRow - row) +
                                                            (newColumn - column) * (newColumn - column)) +
                                         (newY - y) * (newY - y) + (newI - i) * (newI - i) + (newQ - q) * (newQ - q);
                    // The state takes the new mean before the test, so the last step also counts
                    // in the output.
                    row = newRow;
                    column = newColumn;
                    y = newY;
                    i = newI;
                    q = newQ;
                    if (change <= 3.0f)
                        break;
                }
                BYTE* out = target + own * 4;
                out[2] = ToByte(y + 0.9563f * i + 0.621f * q);
                out[1] = ToByte(y - 0.2721f * i - 0.6473f * q);
                out[0] = ToByte(y - 1.107f * i + 1.7046f * q);
            }
    }, stop);
}

} // namespace torvane
