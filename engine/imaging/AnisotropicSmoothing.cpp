// The edge and gradient-norm pipelines over the float image, and the disc
// morphology on bytes.
//
// The disc operations keep a ring of r + 1 rows and, per column, its
// extremum over rows j - l .. j + l for every l, updated by one row per
// output row. An output row then takes, offset by offset, the column
// extremum of the disc's half-height at that offset. Both passes are plain
// loops over whole rows of bytes, so they vectorise.

#include "engine/imaging/AnisotropicSmoothing.h"

#include "engine/imaging/FloatImg.h"
#include "platform/framework/VectorClones.h"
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

// Working memory of one disc operation, allocated whole before any pixel
// changes.
struct DiscWork {
    std::vector<int> heights;        // h(dx) at dx + r
    std::vector<BYTE> ringBytes;     // r + 1 rows
    std::vector<BYTE*> ring;         // ring slot l: row j + l
    std::vector<BYTE> elementBytes;  // r + 1 rows of at least width + 2r bytes
    std::vector<BYTE*> elements;     // element l of every column, r columns of margin each side
    std::vector<BYTE> output;

    bool Allocate(int radius, size_t width)
    {
        try {
            // Rows a whole number of cache lines apart plus one, so that the
            // rows read together do not compete for the same cache sets.
            const size_t slots = size_t(radius) + 1;
            const size_t widened = (width + 2 * size_t(radius) + 63) / 64 * 64 + 64;
            heights.resize(2 * slots - 1);
            ringBytes.resize(slots * widened);
            ring.resize(slots);
            elementBytes.resize(slots * widened);
            elements.resize(slots);
            output.resize(width);
            for (size_t l = 0; l < slots; ++l) {
                ring[l] = ringBytes.data() + l * widened;
                elements[l] = elementBytes.data() + l * widened + radius;
            }
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
};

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
    DiscWork work;
    if (!work.Allocate(r, size_t(width)))
        return;
    CAnisotropicSmoothing::DiscHalfWidths(work.heights.data(), r, r);
    const size_t w = size_t(width);
    const size_t pitch = w * size_t(bytesPerPixel);
    std::fill(work.elementBytes.begin(), work.elementBytes.end(), Op::kNeutral);

    auto loadSlot = [&](int slot, int row) {
        if (row < height)
            CAnisotropicSmoothing::ExtractRow(pixels, width, 0, row, width, work.ring[slot], channel, bytesPerPixel);
        else
            std::memset(work.ring[slot], Op::kNeutral, w);
    };
    std::memset(work.ring[0], Op::kNeutral, w);
    for (int l = 1; l <= r; ++l) {
        loadSlot(l, l - 1);
        for (size_t x = 0; x < w; ++x)
            work.elements[l][x] = Op::Pick(work.elements[l - 1][x], work.ring[l][x]);
    }

    const int* halfHeights = work.heights.data() + r; // h(d) for d = 0 .. r
    for (int j = 0; j < height; ++j) {
        std::rotate(work.ring.begin(), work.ring.begin() + 1, work.ring.end());
        loadSlot(r, j + r);
        VsRunVectorised([&]() VS_INLINE_LAMBDA {
            UpdateColumnExtrema<Op>(work.elements.data(), work.ring.data(), r, w);
            PickAcrossDisc<Op>(work.elements.data(), halfHeights, r, w, work.output.data());
        });
        BYTE* line = pixels + size_t(j) * pitch;
        const int byte = SelectedByte(channel);
        for (size_t x = 0; x < w; ++x) {
            BYTE* p = line + x * size_t(bytesPerPixel);
            if (channel == 0)
                p[0] = p[1] = p[2] = work.output[x];
            else
                p[byte] = work.output[x];
        }
    }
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
