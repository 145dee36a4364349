// The edge and gradient-norm pipelines over the float image, and the disc
// morphology on bytes.
//
// The disc operations keep a ring of r + 1 rows and, per column, its
// extremum over rows j - l .. j + l for every l, updated by one row per
// output row; bands of output rows run side by side on the worker pool. An output row then takes, offset by offset, the column
// extremum of the disc's half-height at that offset. Both passes are plain
// loops over whole rows of bytes, so they vectorise.

#include "engine/imaging/AnisotropicSmoothing.h"

#include "engine/imaging/FloatImg.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/VectorClones.h"
#include "platform/framework/WorkerPool.h"
#include "platform/windowing/WaitCursor.h"
#include "platform/windowing/WinThread.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

namespace torvane {

namespace {

// The byte a channel selector reads (channel 0, the mean, reads 0 to 2).
int SelectedByte(int channel)
{
    return channel <= 0 ? 0 : std::min(channel, 3) - 1;
}

struct Brighter {
    static constexpr BYTE kNeutral = 0;
    static constexpr BYTE kSaturated = 255;
    static BYTE Pick(BYTE a, BYTE b) { return a > b ? a : b; }
};

struct Darker {
    static constexpr BYTE kNeutral = 255;
    static constexpr BYTE kSaturated = 0;
    static BYTE Pick(BYTE a, BYTE b) { return a < b ? a : b; }
};

// Element l of every column becomes the extremum over rows j - l .. j + l:
// the old element l - 1 (rows j - l .. j + l - 2) with ring rows j + l - 1
// and j + l. Two elements per pass, the higher first, so that each reads
// the old l - 1.
template <class Op>
inline void UpdateTwoElements(BYTE* __restrict upper, BYTE* __restrict middle, const BYTE* __restrict lower,
                              const BYTE* __restrict ringLower, const BYTE* __restrict ringMiddle,
                              const BYTE* __restrict ringUpper, size_t columns)
{
    for (size_t x = 0; x < columns; ++x) {
        const BYTE shared = ringMiddle[x];
        const BYTE oldMiddle = middle[x];
        upper[x] = Op::Pick(oldMiddle, Op::Pick(shared, ringUpper[x]));
        middle[x] = Op::Pick(lower[x], Op::Pick(ringLower[x], shared));
    }
}

template <class Op>
inline void UpdateOneElement(BYTE* __restrict to, const BYTE* __restrict below, const BYTE* __restrict a,
                             const BYTE* __restrict b, size_t columns)
{
    for (size_t x = 0; x < columns; ++x)
        to[x] = Op::Pick(below[x], Op::Pick(a[x], b[x]));
}

template <class Op>
VS_VECTOR_INLINE void UpdateColumnExtrema(BYTE* const* elements, const BYTE* const* ring, int radius, size_t columns)
{
    int l = radius;
    for (; l >= 2; l -= 2)
        UpdateTwoElements<Op>(elements[l], elements[l - 1], elements[l - 2], ring[l - 2], ring[l - 1], ring[l],
                              columns);
    if (l == 1)
        UpdateOneElement<Op>(elements[1], elements[0], ring[0], ring[1], columns);
    std::memcpy(elements[0], ring[0], columns);
}

// The output row picks, column offset by offset, the column extrema of the
// disc's half-height there: offset ±d reads element h(d) of the columns
// x - d and x + d. The margins of r neutral columns on each side stand for
// the columns outside the image.
template <class Op>
inline void PickPair(BYTE* __restrict out, const BYTE* __restrict left, const BYTE* __restrict right, size_t width)
{
    for (size_t x = 0; x < width; ++x)
        out[x] = Op::Pick(out[x], Op::Pick(left[x], right[x]));
}

// Offsets d and d + 1 in one pass: the output row is read and written half
// as often.
template <class Op>
inline void PickTwoPairs(BYTE* __restrict out, const BYTE* __restrict left, const BYTE* __restrict right,
                         const BYTE* __restrict farLeft, const BYTE* __restrict farRight, size_t width)
{
    for (size_t x = 0; x < width; ++x)
        out[x] = Op::Pick(Op::Pick(out[x], Op::Pick(left[x], right[x])), Op::Pick(farLeft[x], farRight[x]));
}

template <class Op>
VS_VECTOR_INLINE void PickAcrossDisc(const BYTE* const* elements, const int* heights, int r, size_t width, BYTE* out)
{
    std::memcpy(out, elements[r], width);
    int d = 1;
    for (; d + 1 <= r; d += 2)
        PickTwoPairs<Op>(out, elements[heights[d]] - d, elements[heights[d]] + d, elements[heights[d + 1]] - (d + 1),
                         elements[heights[d + 1]] + (d + 1), width);
    if (d == r)
        PickPair<Op>(out, elements[heights[d]] - d, elements[heights[d]] + d, width);
}

// Columns of a strip of one output row.
constexpr size_t kStripColumns = 256;

// Working memory of one band of a disc operation.
struct DiscWork {
    std::vector<const BYTE*> ring;   // ring slot l: row j + l of the values
    std::vector<BYTE> elementBytes;  // r + 1 rows of at least width + 2r bytes
    std::vector<BYTE*> elements;     // element l of every column, r columns of margin each side

    DiscWork(int radius, size_t width, BYTE neutral)
    {
        // Rows a whole number of cache lines apart plus one, so that the
        // rows read together do not compete for the same cache sets.
        const size_t slots = size_t(radius) + 1;
        const size_t widened = (width + 2 * size_t(radius) + 63) / 64 * 64 + 64;
        ring.resize(slots);
        elementBytes.assign(slots * widened, neutral);
        elements.resize(slots);
        for (size_t l = 0; l < slots; ++l)
            elements[l] = elementBytes.data() + l * widened + radius;
    }
};

// Output rows first .. last - 1 of the disc operation over the values plane
// into the result plane. The column extrema start from the rows around the
// band, as the rows before it would have left them.
template <class Op>
void DiscBand(const BYTE* values, const BYTE* neutralRow, int width, int height, int r, const int* halfHeights,
              int first, int last, BYTE* result)
{
    const size_t w = size_t(width);
    DiscWork work(r, w, Op::kNeutral);
    auto row = [&](long long y) { return y >= 0 && y < height ? values + size_t(y) * w : neutralRow; };
    for (int l = 0; l <= r; ++l)
        work.ring[size_t(l)] = row((long long)first - 1 + l);
    std::memcpy(work.elements[0], work.ring[0], w);
    for (int l = 1; l <= r; ++l) {
        const BYTE* above = row((long long)first - 1 - l);
        const BYTE* below = work.ring[size_t(l)];
        for (size_t x = 0; x < w; ++x)
            work.elements[l][x] = Op::Pick(work.elements[l - 1][x], Op::Pick(above[x], below[x]));
    }
    // A row is done strip by strip, so that the elements and ring rows a
    // strip works on stay in the core's nearest cache: a strip's columns are
    // brought up to date, then the outputs whose disc reaches no further
    // right are picked (those further left were updated by earlier strips).
    const size_t slots = size_t(r) + 1;
    std::vector<BYTE*> elements(slots);
    std::vector<const BYTE*> ring(slots);
    auto shifted = [&](size_t x0) {
        for (size_t l = 0; l < slots; ++l) {
            elements[l] = work.elements[l] + x0;
            ring[l] = work.ring[l] + x0;
        }
    };
    for (int j = first; j < last; ++j) {
        std::rotate(work.ring.begin(), work.ring.begin() + 1, work.ring.end());
        work.ring[size_t(r)] = row((long long)j + r);
        BYTE* out = result + size_t(j) * w;
        size_t picked = 0;  // outputs done
        for (size_t x0 = 0; x0 < w; x0 += kStripColumns) {
            const size_t columns = std::min(kStripColumns, w - x0);
            const size_t end = x0 + columns == w ? w : std::max(x0 + columns, size_t(r)) - size_t(r);
            shifted(x0);
            VsRunVectorised([&]() VS_INLINE_LAMBDA { UpdateColumnExtrema<Op>(elements.data(), ring.data(), r, columns); });
            if (end <= picked) continue;
            shifted(picked);
            VsRunVectorised([&]() VS_INLINE_LAMBDA {
                PickAcrossDisc<Op>(elements.data(), halfHeights, r, end - picked, out + picked);
            });
            picked = end;
        }
    }
}

template <class Op>
void DiscExtremum(BYTE* pixels, int width, int height, int radius, int channel, int bytesPerPixel)
{
    const int needed = channel == 0 ? 3 : SelectedByte(channel) + 1;
    if (!pixels || width <= 0 || height <= 0 || radius <= 0 || bytesPerPixel < needed)
        return;
    // A disc wider than the image's diagonal covers all of it from every
    // pixel: a larger radius gives the same result.
    const int r = int(std::min<long long>(radius, (long long)width + height));
    std::optional<CWaitCursor> waitCursor;
    if (AfxGetThread()) // only the user-interface thread owns the cursor
        waitCursor.emplace();
    const size_t w = size_t(width);
    const size_t pitch = w * size_t(bytesPerPixel);
    CWorkerPool& pool = CWorkerPool::Shared();
    const size_t rowsPerBand = CWorkerPool::RowsPerBand(pitch);
    // The values the disc reads and the results, one byte a pixel: bands
    // read rows beyond their own, so nothing is written back before every
    // band has ended (nor at all when memory runs out).
    const VsPixelBuffer values(w * size_t(height)), result(w * size_t(height));
    if (!values || !result)
        return;
    std::vector<BYTE> neutralRow;
    std::vector<int> halfWidths;
    try {
        neutralRow.assign(w, Op::kNeutral);
        halfWidths.resize(2 * size_t(r) + 1);
        pool.ForBands(size_t(height), rowsPerBand, [&](size_t first, size_t last) {
            for (size_t y = first; y < last; ++y)
                CAnisotropicSmoothing::ExtractRow(pixels, width, 0, int(y), width, values.Data() + y * w, channel,
                                                  bytesPerPixel);
        });
        CAnisotropicSmoothing::DiscHalfWidths(halfWidths.data(), r, r);
        // Each band first rebuilds the column extrema of the r rows around
        // its start, about as much work as r / 2 rows: bands are made tall
        // enough that this stays small beside them.
        const size_t discRows = std::max(rowsPerBand, size_t(r) * 2);
        pool.ForBands(size_t(height), discRows, [&](size_t first, size_t last) {
            DiscBand<Op>(values.Data(), neutralRow.data(), width, height, r, halfWidths.data() + r, int(first),
                         int(last), result.Data());
        });
    } catch (const std::bad_alloc&) {
        return;
    }
    const int byte = SelectedByte(channel);
    pool.ForBands(size_t(height), rowsPerBand, [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            BYTE* line = pixels + y * pitch;
            const BYTE* from = result.Data() + y * w;
            for (size_t x = 0; x < w; ++x) {
                BYTE* p = line + x * size_t(bytesPerPixel);
                if (channel == 0)
                    p[0] = p[1] = p[2] = from[x];
                else
                    p[byte] = from[x];
            }
        }
    });
}

} // namespace

void CAnisotropicSmoothing::EdgeMap(BYTE* pixels, int width, int height, float sigma, float percent)
{
    if (!pixels || width <= 0 || height <= 0)
        return;
    CFloatImg image;
    image.FromBGRA(pixels, width, height).Blur(sigma, true).EdgeMask(percent).Normalize(0.0f, 255.0f);
    image.ToBGRA(pixels, width, height);
}

void CAnisotropicSmoothing::GradientNorm(BYTE* pixels, int width, int height, float exponent, float sigma,
                                         float lowPercent, float highPercent)
{
    if (!pixels || width <= 0 || height <= 0)
        return;
    CFloatImg image;
    image.FromBGRA(pixels, width, height).Blur(sigma, true).GradientMagnitude();
    image.Pow(exponent).ClampPercent(lowPercent, highPercent).Normalize(0.0f, 255.0f).Invert255();
    image.ToBGRA(pixels, width, height);
}

void CAnisotropicSmoothing::Expand(BYTE* pixels, int width, int height, int radius, int channel, int bytesPerPixel)
{
    DiscExtremum<Brighter>(pixels, width, height, radius, channel, bytesPerPixel);
}

void CAnisotropicSmoothing::Thin(BYTE* pixels, int width, int height, int radius, int channel, int bytesPerPixel)
{
    DiscExtremum<Darker>(pixels, width, height, radius, channel, bytesPerPixel);
}

void CAnisotropicSmoothing::DiscHalfWidths(int* table, int r, int scale)
{
    if (!table || r <= 0)
        return;
    const double factor = double(scale) / r;
    table[r] = std::min(std::max(scale, 0), r);
    for (int d = 1; d <= r; ++d) {
        const double edge = d - 0.5;
        const int half = int(std::floor(std::sqrt(double(r) * r - edge * edge) * factor + 0.5));
        // Heights index the column extrema, which reach r rows each way.
        table[r - d] = table[r + d] = std::min(std::max(half, 0), r);
    }
}

void CAnisotropicSmoothing::ExtractRow(const BYTE* pixels, int width, int firstColumn, int row, int count, BYTE* out,
                                       int channel, int bytesPerPixel)
{
    if (!pixels || !out || count <= 0 || bytesPerPixel <= 0)
        return;
    const BYTE* p = pixels + (size_t(row) * size_t(width) + size_t(firstColumn)) * size_t(bytesPerPixel);
    if (channel == 0) {
        for (int i = 0; i < count; ++i, p += bytesPerPixel)
            out[i] = BYTE(int((p[0] + p[1] + p[2]) * 0.3333333333333333));
        return;
    }
    const int byte = SelectedByte(channel);
    for (int i = 0; i < count; ++i, p += bytesPerPixel)
        out[i] = p[byte];
}

} // namespace torvane
