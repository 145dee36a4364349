// Storage, ownership, the BGRA conversions and the point operations of the
// float image.

#include "engine/imaging/FloatImg.h"

#include "engine/imaging/FloatImgStencil.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/VectorClones.h"
#include "platform/framework/WorkerPool.h"
#include "raster/WorkBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace torvane {

namespace {

// Past this many elements an image is refused: indices and counts elsewhere
// in the engine are int-sized.
constexpr uint64_t kMostElements = uint64_t(1) << 31;

// Negative sizes become 0 here, before they reach unsigned arithmetic, where -1 would turn into
// 4294967295 and pass for a huge image.
unsigned Dimension(int value)
{
    return value > 0 ? static_cast<unsigned>(value) : 0u;
}

uint64_t ElementCount(unsigned width, unsigned height, unsigned depth, unsigned channels)
{
    // Widening the first factor makes the whole chain of products 64-bit. In 32 bits, 65536 ×
    // 65536 × 1 × 1 would wrap to 0 and the image would be taken for empty.
    return uint64_t(width) * height * depth * channels;
}

// Never returns null: a refused count and a failed allocation both leave by exception, so callers
// change their image only after this returns. The block must go back through VsFreePixels, as Free
// does.
float* NewValues(uint64_t count)
{
    // Exactly 2^31 elements still pass; the check comes before the byte size is computed.
    if (count > kMostElements)
        AfxThrowMemoryException();
    void* values = VsAllocPixels(static_cast<size_t>(count) * sizeof(float));
    if (!values)
        AfxThrowMemoryException();
    return static_cast<float*>(values);
}

// Tests two half-open ranges, so blocks that merely touch do not overlap: with a at 0 and b at 10,
// ten values each, the second comparison is 10 < 10 and fails.
bool Overlaps(const float* a, size_t countA, const float* b, size_t countB)
{
    return a < b + countB && b < a + countA;
}

using floatimg::ForValueBands;
using floatimg::kValuesPerBand;

// Runs an in-place operation over each band. The operation is shared by the bands, so it must
// depend on its argument alone and keep no changing state.
template <class Operation>
void ForEachValue(float* values, size_t count, Operation operation)
{
    ForValueBands(count, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i)
            values[i] = operation(values[i]);
    });
}

// The __restrict pointers are a promise by the caller that the pixels and the three planes do not
// overlap; the loop may be reordered on the strength of it.
VS_VECTOR_CLONES void SplitBgra(const BYTE* __restrict pixels, size_t count, float* __restrict blue,
                                float* __restrict green, float* __restrict red)
{
    for (size_t i = 0; i < count; ++i) {
        uint32_t word;
        // Copying four bytes into a word avoids any demand on the alignment of the pixel buffer.
        // The shifts below rely on little-endian order: bytes 10, 20, 30, 255 load as 0xFF1E140A
        // and give blue 10, green 20, red 30.
        std::memcpy(&word, pixels + i * 4, 4);
        blue[i] = static_cast<float>(word & 0xFF);
        green[i] = static_cast<float>((word >> 8) & 0xFF);
        red[i] = static_cast<float>((word >> 16) & 0xFF);
    }
}

// Clamped into [0, 255] (NaN to 0) and truncated; two selections so the loop
// vectorises.
inline uint32_t ToByte(float value)
{
    // A NaN fails this comparison and becomes 0, so the lower bound has to be applied first.
    // Examples: -3 gives 0, 300 gives 255, 254.9 gives 254.
    value = value > 0.0f ? value : 0.0f;
    value = value < 255.0f ? value : 255.0f;
    // The value is already within 0 to 255, so the conversion through a signed int cannot
    // overflow.
    return static_cast<uint32_t>(static_cast<int>(value));
}

VS_VECTOR_CLONES void MergeBgra(const float* __restrict blue, const float* __restrict green,
                                const float* __restrict red, size_t count, BYTE* __restrict pixels)
{
    for (size_t i = 0; i < count; ++i) {
        uint32_t word;
        // The old pixel is read first because its top byte has to survive; the mask below keeps
        // that byte and clears the other three. ToByte yields at most 255, so no colour spills
        // into its neighbour.
        std::memcpy(&word, pixels + i * 4, 4);
        word = (word & 0xFF000000u) | ToByte(blue[i]) | (ToByte(green[i]) << 8) | (ToByte(red[i]) << 16);
        std::memcpy(pixels + i * 4, &word, 4);
    }
}

} // namespace

// Ownership follows the source: a borrowed buffer is shared, so writes through either image show
// in both, while an owned one is duplicated and the two images are independent afterwards.
CFloatImg::CFloatImg(const CFloatImg& other)
{
    if (other.IsEmpty()) {
        SetShape(0, 0, 0, 0);
        return;
    }
    if (other.m_borrowed) {
        m_data = other.m_data;
    } else {
        m_data = NewValues(other.GetCount());
        std::memcpy(m_data, other.m_data, other.GetCount() * sizeof(float));
    }
    m_borrowed = other.m_borrowed;
    SetShape(other.m_width, other.m_height, other.m_depth, other.m_channels);
}

// The members start with their default initialisers, so after the swap the source is a valid empty
// image that owns nothing.
CFloatImg::CFloatImg(CFloatImg&& other) noexcept
{
    Swap(other);
}

// The copy or move happens while the parameter is built, so a failed allocation is thrown before
// this image changes. The old buffer leaves with the parameter and is released by its destructor
// if it was owned. Self-assignment needs no test for the same reason.
CFloatImg& CFloatImg::operator=(CFloatImg other) noexcept
{
    Swap(other);
    return *this;
}

CFloatImg::CFloatImg(int width, int height, int depth, int channels)
{
    const uint64_t count = ElementCount(Dimension(width), Dimension(height), Dimension(depth), Dimension(channels));
    // Returning here leaves the member defaults, 0 × 0 × 1 × 3 without a buffer, instead of
    // recording the dimensions that were asked for.
    if (count == 0)
        return;
    m_data = NewValues(count);
    SetShape(width, height, depth, channels);
}

// The delegated constructor has finished before the fill starts, so if the fill throws, the
// destructor still runs and frees the buffer.
CFloatImg::CFloatImg(int width, int height, int depth, int channels, float value)
    : CFloatImg(width, height, depth, channels)
{
    // In bands: the first touch of a whole picture's planes is slow enough
    // to want every core, and a stop of a run ends it within a band.
    float* const data = m_data;
    ForValueBands(GetCount(), [&](size_t first, size_t last) { std::fill(data + first, data + last, value); });
}

CFloatImg::~CFloatImg()
{
    Free();
}

CFloatImg CFloatImg::Borrowing(float* values, int width, int height, int depth, int channels)
{
    CFloatImg image;
    const uint64_t count = ElementCount(Dimension(width), Dimension(height), Dimension(depth), Dimension(channels));
    if (!values || count == 0)
        return image;
    // NewValues normally enforces this limit, but nothing is allocated here, so it has to be
    // checked separately.
    if (count > kMostElements)
        AfxThrowMemoryException();
    image.m_data = values;
    image.m_borrowed = true;
    image.SetShape(width, height, depth, channels);
    return image;
}

// Drops the buffer and clears the borrowed flag, so the image can own the next one. The dimensions
// are left alone: each caller must set a shape that fits whatever m_data becomes.
void CFloatImg::Free()
{
    if (!m_borrowed)
        VsFreePixels(m_data);
    m_data = nullptr;
    m_borrowed = false;
}

// The borrowed flag travels with the pointer; separated, one image would free a buffer it does not
// own and the other would leak its own. A field added to the class must be added here too, since
// move and assignment are built on this.
void CFloatImg::Swap(CFloatImg& other) noexcept
{
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    std::swap(m_depth, other.m_depth);
    std::swap(m_channels, other.m_channels);
    std::swap(m_borrowed, other.m_borrowed);
    std::swap(m_data, other.m_data);
}

// Only records the numbers. The caller guarantees that m_data holds as many values as their
// product.
void CFloatImg::SetShape(unsigned width, unsigned height, unsigned depth, unsigned channels)
{
    m_width = width;
    m_height = height;
    m_depth = depth;
    m_channels = channels;
}

void CFloatImg::TakeValues(CFloatImg&& result)
{
    // A borrowed image copies the result into its buffer so that the buffer's owner sees it. With
    // a different count that is impossible: the assignment below then drops the loan and takes
    // over the result's buffer.
    if (m_borrowed && m_data && result.m_data && result.GetCount() == GetCount()) {
        std::memcpy(m_data, result.m_data, GetCount() * sizeof(float));
        SetShape(result.m_width, result.m_height, result.m_depth, result.m_channels);
        return;
    }
    *this = std::move(result);
}

CFloatImg& CFloatImg::Assign(int width, int height, int depth, int channels)
{
    const unsigned w = Dimension(width), h = Dimension(height), d = Dimension(depth), c = Dimension(channels);
    const uint64_t count = ElementCount(w, h, d, c);
    if (count == 0) {
        Free();
        SetShape(0, 0, 0, 0);
        return *this;
    }
    // An image without a buffer counts as 0, so it always takes the allocating path for a non-zero
    // request.
    const uint64_t old = m_data ? GetCount() : 0;
    // Only the product matters: going from 4 × 3 to 6 × 2 keeps the 12 values where they are and
    // changes just how they are indexed.
    if (count != old) {
        if (m_borrowed)
            return *this;
        // Allocating before freeing leaves the image untouched when memory runs out, at the price
        // of holding both buffers for a moment.
        float* values = NewValues(count);
        Free();
        m_data = values;
    }
    SetShape(w, h, d, c);
    return *this;
}

CFloatImg& CFloatImg::AssignFrom(const float* values, int width, int height, int depth, int channels)
{
    const unsigned w = Dimension(width), h = Dimension(height), d = Dimension(depth), c = Dimension(channels);
    const uint64_t count = ElementCount(w, h, d, c);
    if (!values || count == 0)
        return Assign(0, 0, 0, 0);
    // Checked before the overlap test, which forms pointers from this count, and before a borrowed
    // image can return early.
    if (count > kMostElements)
        AfxThrowMemoryException();
    const uint64_t old = m_data ? GetCount() : 0;
    // The values are already in place, so this only reshapes; a borrowed image stays borrowed on
    // this path.
    if (values == m_data && count == old)
        return Assign(width, height, depth, channels);
    if (m_borrowed && count != old)
        return *this;
    if (m_borrowed || (m_data && Overlaps(values, count, m_data, old))) {
        // A fresh buffer: the block may be part of the old one, and a
        // borrowed buffer is never written through a copy.
        float* copy = NewValues(count);
        // The copy must precede Free, since the source block may lie inside the buffer about to be
        // released.
        std::memcpy(copy, values, count * sizeof(float));
        Free();
        m_data = copy;
        SetShape(w, h, d, c);
        return *this;
    }
    // By now the image owns its buffer or has none, and the source lies outside it, so Assign may
    // free or reuse the buffer without harming the source.
    Assign(width, height, depth, channels);
    std::memcpy(m_data, values, count * sizeof(float));
    return *this;
}

CFloatImg& CFloatImg::FromBGRA(const BYTE* pixels, int width, int height)
{
    // A null pointer with a real size leaves the image as it was. With a size of 0 or below the
    // pointer does not matter, and Assign empties the image.
    if (!pixels && width > 0 && height > 0)
        return *this;
    Assign(width, height, 1, 3);
    if (IsEmpty() || m_width != Dimension(width) || m_height != Dimension(height))
        return *this;
    const size_t plane = size_t(m_width) * m_height;
    float* const data = m_data;
    // Each band writes its own stretch of the three planes, so bands never touch the same values.
    // Offsets count pixels: four bytes each in the source, one float each in a plane.
    ForValueBands(plane, [&](size_t first, size_t last) {
        SplitBgra(pixels + first * 4, last - first, data + first, data + plane + first, data + 2 * plane + first);
    });
    return *this;
}

void CFloatImg::ToBGRA(BYTE* pixels, int width, int height) const
{
    if (!pixels || IsEmpty() || m_channels != 3 || Dimension(width) != m_width || Dimension(height) != m_height)
        return;
    const size_t plane = size_t(m_width) * m_height;
    // Channels are a full depth apart, so adding a multiple of this stride lands on slice 0 of
    // each channel. At 100 × 50 × 2 a plane is 5000 values and green starts at 10000.
    const size_t channelStride = plane * m_depth;
    const float* const data = m_data;
    ForValueBands(plane, [&](size_t first, size_t last) {
        MergeBgra(data + first, data + channelStride + first, data + 2 * channelStride + first, last - first,
                  pixels + first * 4);
    });
}

CFloatImg& CFloatImg::Add(const CFloatImg& other)
{
    if (IsEmpty() || other.IsEmpty())
        return *this;
    const size_t n = GetCount(), m = other.GetCount();
    std::vector<float> copy;
    const float* addend = other.m_data;
    // Adding in place from a shared buffer, as in adding an image to itself, could read values
    // that were already increased, so the addend is copied first.
    if (Overlaps(m_data, n, other.m_data, m)) {
        SizeWorkBuffer(copy, m);
        std::copy(other.m_data, other.m_data + m, copy.begin());
        addend = copy.data();
    }
    // Each run reads the addend from its first value again, which is what repeats a smaller image
    // over a larger one.
    auto addRun = [&](float* target, size_t count) {
        ForValueBands(count, [&](size_t first, size_t last) {
            for (size_t i = first; i < last; ++i)
                target[i] += addend[i];
        });
    };
    size_t done = 0;
    // With n = 10 and m = 4, full runs start at 0 and 4 and the call after the loop adds the first
    // 2 values at 8. With m above n the loop is skipped and one run of n remains. The empty check
    // above keeps m from being 0, which would never end.
    for (; m <= n - done; done += m)
        addRun(m_data + done, m);
    addRun(m_data + done, n - done);
    return *this;
}

CFloatImg& CFloatImg::AddScalar(float s)
{
    if (!IsEmpty())
        ForEachValue(m_data, GetCount(), [s](float v) { return v + s; });
    return *this;
}

CFloatImg& CFloatImg::SubtractScalar(float s)
{
    if (!IsEmpty())
        ForEachValue(m_data, GetCount(), [s](float v) { return v - s; });
    return *this;
}

CFloatImg& CFloatImg::MultiplyScalar(float s)
{
    if (!IsEmpty())
        ForEachValue(m_data, GetCount(), [s](float v) { return v * s; });
    return *this;
}

CFloatImg& CFloatImg::Square()
{
    if (!IsEmpty())
        ForEachValue(m_data, GetCount(), [](float v) { return v * v; });
    return *this;
}

CFloatImg& CFloatImg::Sqrt()
{
    if (!IsEmpty())
        ForEachValue(m_data, GetCount(), [](float v) { return std::sqrt(v); });
    return *this;
}

CFloatImg& CFloatImg::Exp()
{
    if (!IsEmpty())
        ForEachValue(m_data, GetCount(), [](float v) { return std::exp(v); });
    return *this;
}

CFloatImg& CFloatImg::Sin()
{
    if (!IsEmpty())
        ForEachValue(m_data, GetCount(), [](float v) { return std::sin(v); });
    return *this;
}

CFloatImg& CFloatImg::Cos()
{
    if (!IsEmpty())
        ForEachValue(m_data, GetCount(), [](float v) { return std::cos(v); });
    return *this;
}

CFloatImg& CFloatImg::Pow(double p)
{
    if (IsEmpty())
        return *this;
    const size_t n = GetCount();
    // The common exponents avoid the much slower general power. An exponent of 0 gives 1 even for
    // 0 and NaN, as std::pow does, and 1 falls through every branch.
    if (p == 0.0)
        std::fill_n(m_data, n, 1.0f);
    else if (p == 0.5)
        Sqrt();
    else if (p == 2.0)
        Square();
    else if (p == 3.0)
        ForEachValue(m_data, n, [](float v) { return v * v * v; });
    else if (p == 4.0)
        ForEachValue(m_data, n, [](float v) { return v * v * v * v; });
    else if (p != 1.0)
        ForEachValue(m_data, n, [p](float v) { return static_cast<float>(std::pow(double(v), p)); });
    return *this;
}

CFloatImg& CFloatImg::Invert255()
{
    if (!IsEmpty())
        ForEachValue(m_data, GetCount(), [](float v) { return 255.0f - v; });
    return *this;
}

CFloatImg& CFloatImg::InvertFromMax()
{
    if (IsEmpty())
        return *this;
    float min;
    // The maximum is copied out of the image at once: MinMax returns a pointer to an element that
    // the next step overwrites.
    const float max = *MinMax(min);
    ForEachValue(m_data, GetCount(), [max](float v) { return max - v; });
    return *this;
}

CFloatImg& CFloatImg::SumChannels()
{
    if (IsEmpty())
        return *this;
    const size_t plane = size_t(m_width) * m_height;
    const size_t channelStride = plane * m_depth;
    const unsigned summed = std::min(m_channels, 3u);
    float* p0 = m_data;
    float* p1 = summed > 1 ? m_data + channelStride : nullptr;
    float* p2 = summed > 2 ? m_data + 2 * channelStride : nullptr;
    ForValueBands(plane, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            // The sum is complete before any plane is written, because the results replace its own
            // inputs. Planes that do not exist are null and skipped; a fourth channel keeps its
            // values.
            float s = p1 ? p1[i] + p0[i] : p0[i];
            if (p2)
                s += p2[i];
            p0[i] = s;
            if (p1)
                p1[i] = s;
            if (p2)
                p2[i] = s;
        }
    });
    return *this;
}

CFloatImg& CFloatImg::Clamp(float a, float b)
{
    if (IsEmpty())
        return *this;
    // Ordering the bounds lets callers give them either way round: 200 and 50 clamp into 50 to
    // 200.
    const float lo = a < b ? a : b, hi = a < b ? b : a;
    ForEachValue(m_data, GetCount(), [lo, hi](float v) {
        v = v >= lo ? v : lo; // NaN fails the comparison too
        return v > hi ? hi : v;
    });
    return *this;
}

CFloatImg& CFloatImg::ClampPercent(float a, float b)
{
    if (IsEmpty())
        return *this;
    float m;
    const float M = *MinMax(m);
    const float range = M - m;
    // For a range of 50 to 250, 10 and 90 percent become the bounds 70 and 230.
    return Clamp(m + range * a * 0.01f, m + range * b * 0.01f);
}

CFloatImg& CFloatImg::Normalize(float a, float b)
{
    if (IsEmpty())
        return *this;
    const float lo = std::min(a, b), hi = std::max(a, b);
    float m;
    const float M = *MinMax(m);
    const size_t n = GetCount();
    // A single value has no range to stretch, and the scale below would divide by zero.
    if (m == M) {
        std::fill_n(m_data, n, a);
        return *this;
    }
    if (m == lo && M == hi)
        return *this;
    const float scale = 1.0f / (M - m), span = hi - lo;
    // Maps to 0..1 first and then onto the target: with values from 50 to 250 stretched to 0 and
    // 255, 150 becomes 0.5 and then 127.5.
    ForEachValue(m_data, n, [=](float v) { return ((v - m) * scale) * span + lo; });
    return *this;
}

const float* CFloatImg::MinMax(float& min) const
{
    min = 0.0f;
    if (IsEmpty())
        return nullptr;
    // One scan from the last value down, starting from the first value, keeps
    // the first maximum and minimum it meets and never takes a NaN. Bands do
    // the same alone on the pool, and their answers are taken from the last
    // band down with the same strict comparisons: the same answer (which of
    // equal maxima, which zero's sign) as the one scan.
    struct Extremes {
        const float* max = nullptr;
        const float* min = nullptr;
    };
    const size_t count = GetCount();
    std::vector<Extremes> bands((count + kValuesPerBand - 1) / kValuesPerBand);
    const float* const data = m_data;
    ForValueBands(count, [&](size_t first, size_t last) {
        Extremes e;
        for (size_t i = last; i-- > first;) {
            const float* v = data + i;
            // The first value that is not NaN starts the band's maximum; later ones must be
            // strictly greater. A band of nothing but NaN leaves its pointers null, which the
            // merge below skips.
            if (e.max ? *v > *e.max : !std::isnan(*v))
                e.max = v;
            if (e.min ? *v < *e.min : !std::isnan(*v))
                e.min = v;
        }
        // The slot comes from the band's start, which relies on bands beginning at multiples of
        // kValuesPerBand. Each band writes only its own slot, so no lock is needed.
        bands[first / kValuesPerBand] = e;
    });
    // Starting from element 0 decides ties: 3, 7, 7 answers with the last 7, but 7, 3, 7 with the
    // first, because an equal value does not replace it.
    const float* max = m_data;
    min = m_data[0];
    for (size_t b = bands.size(); b-- > 0;) {
        if (bands[b].max && *bands[b].max > *max)
            max = bands[b].max;
        if (bands[b].min && *bands[b].min < min)
            min = *bands[b].min;
    }
    return max;
}

float* CFloatImg::MinMax(float& min)
{
    // Casting const away is allowed because the pointer leads into the buffer of this image, which
    // is not const here.
    return const_cast<float*>(static_cast<const CFloatImg&>(*this).MinMax(min));
}

CFloatImg& CFloatImg::Histogram(CFloatImg& out, unsigned levels, float lo, float hi) const
{
    if (IsEmpty() || levels == 0) {
        out.Assign(0, 0, 0, 0);
        return out;
    }
    // The level count is later passed as an int, whose largest value is 2^31 - 1.
    if (levels > kMostElements - 1)
        AfxThrowMemoryException();
    if (lo >= hi && lo == 0.0f)
        hi = *MinMax(lo);
    const size_t n = GetCount();
    // Counted in integers: a float count stops growing at 2^24.
    std::vector<uint64_t> counts;
    SizeWorkBuffer(counts, levels);
    // Still no range, either because every value is the same or because the bounds came in
    // reversed: all elements go into the first bin.
    if (lo >= hi) {
        counts[0] = n;
    } else {
        const float levelCount = static_cast<float>(levels), span = hi - lo;
        const float* const data = m_data;
        auto countRange = [&](size_t first, size_t last, uint64_t* into) {
            for (size_t i = first; i < last; ++i) {
                const float v = data[i];
                // Written as a negated test so that NaN, which fails both comparisons, is skipped
                // along with values outside the range.
                if (!(v >= lo && v <= hi))
                    continue;
                unsigned bin = levels - 1;
                // With 256 levels over 0 to 255, the value 100 gives 100 × 256 / 255 = 100.39 and
                // bin 100. The top value would land on 256, one past the end, so it goes to the
                // last bin directly; the minimum catches rounding just below it.
                if (v != hi)
                    bin = std::min(static_cast<unsigned>((v - lo) * levelCount / span), levels - 1);
                ++into[bin];
            }
        };
        // Bands count on their own where a band's counts are small beside
        // its values (a 1/128 of them); sums of integers are the same in any
        // order.
        if (levels <= kValuesPerBand / 128) {
            const size_t bands = (n + kValuesPerBand - 1) / kValuesPerBand;
            std::vector<uint64_t> perBand(bands * levels, 0);
            ForValueBands(n, [&](size_t first, size_t last) {
                // Every band has its own row of counters, so bands can count at the same time
                // without atomics; the rows are added up afterwards.
                countRange(first, last, perBand.data() + first / kValuesPerBand * levels);
            });
            for (size_t b = 0; b < bands; ++b)
                for (unsigned k = 0; k < levels; ++k)
                    counts[k] += perBand[b * levels + k];
        } else {
            countRange(0, n, counts.data());
        }
    }
    // Only now: out may be this image.
    out.Assign(static_cast<int>(levels), 1, 1, 1);
    for (unsigned i = 0; i < levels; ++i)
        out.m_data[i] = static_cast<float>(counts[i]);
    return out;
}

CFloatImg& CFloatImg::Equalize(int levels, float lo, float hi)
{
    if (IsEmpty() || levels <= 0)
        return *this;
    if (lo == 0.0f && hi == 0.0f)
        hi = *MinMax(lo);
    // A single-valued image or reversed bounds leave no span to divide by, so the image stays as
    // it is.
    if (lo >= hi)
        return *this;
    CFloatImg sums;
    Histogram(sums, static_cast<unsigned>(levels), lo, hi);
    float running = 0.0f;
    // Turns the counts into running totals: entry i becomes the number of counted values in bins 0
    // to i.
    for (int i = 0; i < levels; ++i)
        sums.m_data[i] = running += sums.m_data[i];
    const size_t n = GetCount();
    const float count = static_cast<float>(n), span = hi - lo;
    const float* cumulative = sums.m_data;
    const float top = static_cast<float>(levels), lookup = static_cast<float>(levels - 1), inverse = 1.0f / span;
    float* const data = m_data;
    ForValueBands(n, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            const float v = data[i];
            const float position = std::floor((v - lo) * lookup * inverse);
            // Tested as a float before the conversion to int, which is undefined for NaN or
            // out-of-range values; such values keep what they had.
            if (position >= 0.0f && position < top)
                data[i] = span * cumulative[static_cast<int>(position)] / count + lo;
        }
    });
    return *this;
}

float CFloatImg::LinearAt(float fx, float fy, unsigned z, unsigned c) const
{
    if (IsEmpty() || z >= m_depth || c >= m_channels)
        return 0.0f;
    const float maxX = static_cast<float>(m_width - 1), maxY = static_cast<float>(m_height - 1);
    // A NaN position fails the first comparison and samples at 0, so the conversion to unsigned
    // below always has a value within the image.
    fx = fx > 0.0f ? (fx < maxX ? fx : maxX) : 0.0f;
    fy = fy > 0.0f ? (fy < maxY ? fy : maxY) : 0.0f;
    const unsigned x = static_cast<unsigned>(fx), y = static_cast<unsigned>(fy);
    const float dx = fx - static_cast<float>(x), dy = fy - static_cast<float>(y);
    // The neighbour is taken only when there is a fraction. On the last column or row the clamp
    // leaves none, so the index never passes the edge.
    const unsigned nx = dx > 0.0f ? x + 1 : x, ny = dy > 0.0f ? y + 1 : y;
    const float Icc = m_data[Index(x, y, z, c)], Inc = m_data[Index(nx, y, z, c)];
    const float Icn = m_data[Index(x, ny, z, c)], Inn = m_data[Index(nx, ny, z, c)];
    // The bilinear weights multiplied out: with corners 0, 10, 20, 30 and both fractions 0.5 this
    // is 0 + 5 + 10 + 0.25 × 0 = 15.
    return Icc + dx * (Inc - Icc) + dy * (Icn - Icc) + dx * dy * (Icc + Inn - Icn - Inc);
}

} // namespace torvane
