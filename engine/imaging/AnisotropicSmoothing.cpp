// The edge and gradient-norm pipelines over the float image, and the disc
// morphology on bytes.
//
// The disc operations keep a ring of r + 1 rows and, per column, its
// extremum over rows j - l .. j + l for every l, updated by one row per
// output row; bands of output rows run side by side on the worker pool. An
// output row then takes, offset by offset, the column extremum of the disc's
// half-height at that offset. Both passes carry runs of 64 columns through
// every element or offset in vector registers, so each row they read is
// read once and each row they write is written once.

#include "engine/imaging/AnisotropicSmoothing.h"

#include "engine/imaging/FloatImg.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/VectorClones.h"
#include "platform/framework/WorkerPool.h"
#include "platform/windowing/WaitCursor.h"
#include "platform/windowing/WinThread.h"

#include <algorithm>
#include <cstddef>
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

#pragma GCC diagnostic ignored "-Wpsabi"  // vectors never cross this file's boundary
typedef BYTE Bytes32 __attribute__((vector_size(32)));

VS_VECTOR_INLINE Bytes32 LoadBytes32(const BYTE* p)
{
    Bytes32 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class Op>
VS_VECTOR_INLINE Bytes32 PickBytes32(Bytes32 a, Bytes32 b)
{
    return Op::kNeutral == 0 ? (a > b ? a : b) : (a < b ? a : b);
}

// to = the extremum of a, b and c, column by column.
template <class Op>
VS_VECTOR_INLINE void PickOfThree(BYTE* __restrict to, const BYTE* __restrict a, const BYTE* __restrict b,
                                  const BYTE* __restrict c, size_t columns)
{
    for (size_t x = 0; x < columns; ++x)
        to[x] = Op::Pick(a[x], Op::Pick(b[x], c[x]));
}

// Element l of every column becomes the extremum over rows j - l .. j + l:
// the old element l - 1 (rows j - l .. j + l - 2) with ring rows j + l - 1
// and j + l. A run of 64 columns goes up through every element at once, the
// old element below and the ring row below in registers, so that each
// element and ring row is read once.
template <class Op>
VS_VECTOR_INLINE void UpdateColumnExtrema(BYTE* const* elements, const BYTE* const* ring, int radius, size_t columns)
{
    size_t x = 0;
    for (; x + 64 <= columns; x += 64) {
        Bytes32 oldLow = LoadBytes32(elements[0] + x), oldHigh = LoadBytes32(elements[0] + x + 32);
        Bytes32 ringLow = LoadBytes32(ring[0] + x), ringHigh = LoadBytes32(ring[0] + x + 32);
        std::memcpy(elements[0] + x, &ringLow, sizeof ringLow);
        std::memcpy(elements[0] + x + 32, &ringHigh, sizeof ringHigh);
        for (int l = 1; l <= radius; ++l) {
            BYTE* element = elements[l] + x;
            const BYTE* row = ring[l] + x;
            const Bytes32 nextLow = LoadBytes32(element), nextHigh = LoadBytes32(element + 32);
            const Bytes32 rowLow = LoadBytes32(row), rowHigh = LoadBytes32(row + 32);
            const Bytes32 low = PickBytes32<Op>(oldLow, PickBytes32<Op>(ringLow, rowLow));
            const Bytes32 high = PickBytes32<Op>(oldHigh, PickBytes32<Op>(ringHigh, rowHigh));
            std::memcpy(element, &low, sizeof low);
            std::memcpy(element + 32, &high, sizeof high);
            oldLow = nextLow, oldHigh = nextHigh;
            ringLow = rowLow, ringHigh = rowHigh;
        }
    }
    // The columns left (fewer than 64, only at the image's right end).
    for (int l = radius; l >= 1; --l)
        PickOfThree<Op>(elements[l] + x, elements[l - 1] + x, ring[l - 1] + x, ring[l] + x, columns - x);
    if (x < columns)
        std::memcpy(elements[0] + x, ring[0] + x, columns - x);
}

// The output row picks, column offset by offset, the column extrema of the
// disc's half-height there: offset ±d reads element h(d) of the columns
// x - d and x + d. The margins of r neutral columns on each side stand for
// the columns outside the image. Each run of 64 outputs stays in registers
// while every offset is taken in, so the output row is written once, not
// once per offset.
template <class Op>
VS_VECTOR_INLINE void PickSixtyFour(const BYTE* const* elements, const int* heights, int r, size_t x, BYTE* out)
{
    Bytes32 low = LoadBytes32(elements[r] + x), high = LoadBytes32(elements[r] + x + 32);
    for (int d = 1; d <= r; ++d) {
        const BYTE* left = elements[heights[d]] + x - d;
        const BYTE* right = left + 2 * d;
        low = PickBytes32<Op>(low, PickBytes32<Op>(LoadBytes32(left), LoadBytes32(right)));
        high = PickBytes32<Op>(high, PickBytes32<Op>(LoadBytes32(left + 32), LoadBytes32(right + 32)));
    }
    std::memcpy(out + x, &low, sizeof low);
    std::memcpy(out + x + 32, &high, sizeof high);
}

template <class Op>
VS_VECTOR_INLINE void PickAcrossDisc(const BYTE* const* elements, const int* heights, int r, size_t width, BYTE* out)
{
    if (width < 64) {
        // Signed: x - d reaches into the left margin.
        for (std::ptrdiff_t x = 0; x < std::ptrdiff_t(width); ++x) {
            BYTE v = elements[r][x];
            for (int d = 1; d <= r; ++d)
                v = Op::Pick(v, Op::Pick(elements[heights[d]][x - d], elements[heights[d]][x + d]));
            out[x] = v;
        }
        return;
    }
    // The last run of 64 ends at the last output; it may redo outputs of the
    // run before, which come out the same.
    for (size_t x = 0; x < width; x += 64)
        PickSixtyFour<Op>(elements, heights, r, std::min(x, width - 64), out);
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
        const BYTE* const above = row((long long)first - 1 - l);
        const BYTE* const below = work.ring[size_t(l)];
        const BYTE* const previous = work.elements[size_t(l) - 1];
        BYTE* const element = work.elements[size_t(l)];
        VsRunVectorised([&]() VS_INLINE_LAMBDA { PickOfThree<Op>(element, previous, above, below, w); });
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
