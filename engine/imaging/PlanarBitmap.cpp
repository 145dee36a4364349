/*
 * Keeps an image as a single block of floats owned by one object, converts it from and to BGRA
 * bytes, and changes, combines or measures its values. Operations that can change the shape ask
 * StorageFor for a block and pass it to Adopt, the one place where the block and its dimensions
 * are replaced together. Passes over whole images run in bands on the shared worker pool, while
 * FoldRect works on the calling thread. Methods that read another image return without touching
 * this one when that image is empty or does not fit.
 */
#include "engine/imaging/PlanarBitmap.h"

#include "engine/imaging/BgraPixels.h"
#include "engine/imaging/ValueBuffer.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace torvane {

namespace {

constexpr int kColourChannels = 3;

BYTE ToByte(float fraction)
{
    const float value = fraction * 255.0f;
    // The negated test also catches NaN, which fails every comparison and would otherwise reach
    // the cast to BYTE, where its result is undefined.
    if (!(value > 0.0f))
        return 0;
    // The cast cuts off the fraction instead of rounding: 0.5 gives 127.5 and is stored as 127.
    // The cap comes first because a float too large for a BYTE must not be cast.
    return value >= 255.0f ? 255 : static_cast<BYTE>(value);
}

// Passes over a whole picture's values run in bands on the pool: each value
// stands alone, so the result is the same at any thread count, the pass goes
// as fast as memory allows, and a stop of a run ends it within a band.
constexpr size_t kValuesPerBand = size_t(1) << 15;

template <class Body>
void InBands(size_t count, Body body)
{
    CWorkerPool::Shared().ForBands(count, kValuesPerBand, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i)
            body(i);
    });
}

// Hands out whole rows, so a body can set up its row pointers once and then step along the pixels.
// Bands may run at the same time, so a body must write only to its own row.
template <class Body>
void InRowBands(int height, int width, Body body)
{
    CWorkerPool::Shared().ForBands(static_cast<size_t>(height), CWorkerPool::RowsPerBand(static_cast<size_t>(width) * 16),
                                   [&](size_t first, size_t last) {
                                       for (size_t row = first; row < last; ++row)
                                           body(static_cast<int>(row));
                                   });
}

} // namespace

CPlanarBitmap::~CPlanarBitmap()
{
    VsFreePixels(m_values);
}

size_t CPlanarBitmap::ValueCount() const
{
    // An empty image counts 0 values, so the passes over it never reach the null pointer.
    return m_values ? static_cast<size_t>(GetCount()) : 0;
}

float* CPlanarBitmap::StorageFor(int width, int height, int channels) const
{
    // A reused block still holds the old values, so the caller has to overwrite all of them.
    if (m_values && width == m_width && height == m_height && channels == m_channels)
        return m_values;
    // The members stay as they are here: the old block remains valid and readable until Adopt
    // replaces it, and an allocation that throws leaves the image intact.
    return static_cast<float*>(AllocateValues(width, height, channels, sizeof(float), false));
}

void CPlanarBitmap::Adopt(float* values, int width, int height, int channels)
{
    // StorageFor may have returned the current block; freeing it here would leave m_values
    // pointing at released memory.
    if (values != m_values) {
        VsFreePixels(m_values);
        m_values = values;
    }
    m_channels = channels;
    // Without values both sides become 0 whatever was asked for, so GetCount and the row loops
    // agree that there is nothing to visit.
    m_width = values ? width : 0;
    m_height = values ? height : 0;
}

template <class Work>
void CPlanarBitmap::FillNew(float* values, Work work) const
{
    // A block not yet adopted goes if the pass stops or fails.
    try {
        work();
    } catch (...) {
        // When the current block is being reused, this object still owns it and the destructor
        // will free it, so only a new block is released.
        if (values != m_values)
            VsFreePixels(values);
        // Passing the exception on keeps the caller from going on to adopt a block that has just
        // been freed.
        throw;
    }
}

void CPlanarBitmap::Free()
{
    Adopt(nullptr, 0, 0, m_channels);
}

void CPlanarBitmap::Create(int width, int height, int channels)
{
    Adopt(StorageFor(width, height, channels), width, height, channels);
    Fill(0.0f);
}

void CPlanarBitmap::CopyFrom(const CPlanarBitmap* source)
{
    // An empty source does not clear this image; it keeps what it held.
    if (!source || source == this || !source->m_values)
        return;
    Adopt(StorageFor(source->m_width, source->m_height, source->m_channels), source->m_width, source->m_height,
          source->m_channels);
    float* const to = m_values;
    const float* const from = source->m_values;
    CWorkerPool::Shared().ForBands(ValueCount(), kValuesPerBand, [&](size_t first, size_t last) {
        std::memcpy(to + first, from + first, (last - first) * sizeof(float));
    });
}

void CPlanarBitmap::Fill(float value)
{
    float* const v = m_values;
    CWorkerPool::Shared().ForBands(ValueCount(), kValuesPerBand,
                                   [&](size_t first, size_t last) { std::fill(v + first, v + last, value); });
}

void CPlanarBitmap::Scale(float factor)
{
    if (factor == 1.0f)
        return;
    float* const v = m_values;
    InBands(ValueCount(), [&](size_t i) { v[i] *= factor; });
}

void CPlanarBitmap::SubtractFrom(float value)
{
    float* const v = m_values;
    InBands(ValueCount(), [&](size_t i) { v[i] = value - v[i]; });
}

void CPlanarBitmap::Clamp(float low, float high)
{
    float* const values = m_values;
    InBands(ValueCount(), [&](size_t i) {
        float& v = values[i];
        if (v < low)
            v = low;
        // Running this test second lets high win when the bounds are crossed: with low 0.8 and
        // high 0.2, a value of 0.5 first becomes 0.8 and then 0.2.
        if (!(v <= high))
            v = high;
    });
}

void CPlanarBitmap::Add(const CPlanarBitmap& other)
{
    if (!m_values || !other.m_values || m_width != other.m_width || m_height != other.m_height ||
        m_channels != other.m_channels)
        return;
    float* const v = m_values;
    const float* const o = other.m_values;
    InBands(ValueCount(), [&](size_t i) { v[i] += o[i]; });
}

void CPlanarBitmap::FromBGRA(const BYTE* buffer, int width, int height)
{
    if (!buffer)
        return;
    Adopt(StorageFor(width, height, kColourChannels), width, height, kColourChannels);
    float* const values = m_values;
    // Uses m_height, not height: Adopt has set it to 0 if the shape was empty, so no row is
    // written through a null pointer.
    InRowBands(m_height, width, [&](int row) {
        // Rows in the buffer must follow each other without padding, since the offset is built
        // from width alone.
        const BYTE* pixel = buffer + FlippedRow(row, height) * width * kBgraBytes;
        float* out = values + static_cast<size_t>(row) * width * kColourChannels;
        for (int x = 0; x < width; ++x, pixel += kBgraBytes, out += kColourChannels) {
            out[0] = pixel[kRed] / 255.0f;
            out[1] = pixel[kGreen] / 255.0f;
            out[2] = pixel[kBlue] / 255.0f;
        }
    });
}

void CPlanarBitmap::ToBGRA(BYTE* buffer, int width, int height) const
{
    if (!buffer || !m_values || width != m_width || height != m_height)
        return;
    if (m_channels != 1 && m_channels != kColourChannels)
        return;
    const int channels = m_channels;
    const float* const values = m_values;
    InRowBands(height, width, [&](int row) {
        BYTE* pixel = buffer + FlippedRow(row, height) * width * kBgraBytes;
        const float* in = values + static_cast<size_t>(row) * width * channels;
        for (int x = 0; x < width; ++x, pixel += kBgraBytes, in += channels) {
            if (channels == 1) {
                pixel[kBlue] = pixel[kGreen] = pixel[kRed] = ToByte(in[0]);
            } else {
                pixel[kRed] = ToByte(in[0]);
                pixel[kGreen] = ToByte(in[1]);
                pixel[kBlue] = ToByte(in[2]);
            }
        }
    });
}

void CPlanarBitmap::ExtractChannel(const CPlanarBitmap& source, int channel)
{
    if (!source.m_values || source.m_channels != kColourChannels || channel < 0 || channel >= kColourChannels)
        return;
    // A new block whenever this image is the source: the shape changes.
    float* out = StorageFor(source.m_width, source.m_height, 1);
    const size_t pixels = static_cast<size_t>(source.m_width) * source.m_height;
    const float* const from = source.m_values;
    // Picks every third value: for channel 1, pixel 2 comes from index 2 × 3 + 1 = 7.
    FillNew(out, [&] { InBands(pixels, [&](size_t i) { out[i] = from[i * kColourChannels + channel]; }); });
    Adopt(out, source.m_width, source.m_height, 1);
}

void CPlanarBitmap::FromLuminance(const CPlanarBitmap& source)
{
    if (!source.m_values || source.m_channels != kColourChannels)
        return;
    // The source may be this very image: three channels never match the one asked for, so a new
    // block is returned and the old one stays readable until Adopt.
    float* out = StorageFor(source.m_width, source.m_height, 1);
    const size_t pixels = static_cast<size_t>(source.m_width) * source.m_height;
    const float* const from = source.m_values;
    FillNew(out, [&] {
        InBands(pixels, [&](size_t i) {
            const float* rgb = from + i * kColourChannels;
            // The weights add up to 1, so a grey pixel keeps its level apart from rounding.
            out[i] = 0.299f * rgb[0] + 0.587f * rgb[1] + 0.114f * rgb[2];
        });
    });
    Adopt(out, source.m_width, source.m_height, 1);
}

// Works in place, so calls can be chained: extracting channel 0 and then taking the maximum with
// channels 1 and 2 turns a pixel of 0.2, 0.7, 0.4 into 0.2, 0.7 and finally 0.7.
template <class Pick>
void CPlanarBitmap::CombineWithChannel(const CPlanarBitmap& source, int channel, Pick pick)
{
    if (!m_values || m_channels != 1 || !source.m_values || source.m_channels != kColourChannels ||
        source.m_width != m_width || source.m_height != m_height || channel < 0 || channel >= kColourChannels)
        return;
    float* const v = m_values;
    const float* const from = source.m_values;
    InBands(ValueCount(), [&](size_t i) { v[i] = pick(v[i], from[i * kColourChannels + channel]); });
}

void CPlanarBitmap::MaxChannelInto(const CPlanarBitmap& source, int channel)
{
    CombineWithChannel(source, channel, [](float a, float b) { return std::max(a, b); });
}

void CPlanarBitmap::MinChannelInto(const CPlanarBitmap& source, int channel)
{
    CombineWithChannel(source, channel, [](float a, float b) { return std::min(a, b); });
}

template <class Fold>
float CPlanarBitmap::FoldRect(const RECT& rect, float start, Fold fold) const
{
    if (!m_values || m_channels != 1)
        return start;
    // Clips the rectangle to the image: with a width of 10, left -3 and right 4 visit columns 0 to
    // 3. A rectangle wholly outside leaves the loops empty and returns start.
    const int left = std::max<int>(rect.left, 0);
    const int top = std::max<int>(rect.top, 0);
    const int right = std::min<int>(rect.right, m_width);
    const int bottom = std::min<int>(rect.bottom, m_height);
    float result = start;
    for (int y = top; y < bottom; ++y) {
        const float* row = m_values + static_cast<size_t>(y) * m_width;
        for (int x = left; x < right; ++x)
            result = fold(result, row[x]);
    }
    return result;
}

float CPlanarBitmap::MaxInRect(const RECT& rect) const
{
    // An area of only negative values also gives 0. The running result comes first in std::max, so
    // a NaN pixel loses the comparison and is skipped.
    return FoldRect(rect, 0.0f, [](float a, float b) { return std::max(a, b); });
}

float CPlanarBitmap::MinInRect(const RECT& rect) const
{
    // FLT_MAX also comes back for an image without values or with more than one channel, so
    // callers must be ready for it.
    return FoldRect(rect, FLT_MAX, [](float a, float b) { return std::min(a, b); });
}

} // namespace torvane
