#include "engine/imaging/PlanarBitmap.h"

#include "engine/imaging/BgraPixels.h"
#include "engine/imaging/ValueBuffer.h"
#include "platform/framework/PixelMemory.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace torvane {

namespace {

constexpr int kColourChannels = 3;

BYTE ToByte(float fraction)
{
    const float value = fraction * 255.0f;
    if (!(value > 0.0f))
        return 0;
    return value >= 255.0f ? 255 : static_cast<BYTE>(value);
}

} // namespace

CPlanarBitmap::~CPlanarBitmap()
{
    VsFreePixels(m_values);
}

size_t CPlanarBitmap::ValueCount() const
{
    return m_values ? static_cast<size_t>(GetCount()) : 0;
}

float* CPlanarBitmap::StorageFor(int width, int height, int channels) const
{
    if (m_values && width == m_width && height == m_height && channels == m_channels)
        return m_values;
    return static_cast<float*>(AllocateValues(width, height, channels, sizeof(float), false));
}

void CPlanarBitmap::Adopt(float* values, int width, int height, int channels)
{
    if (values != m_values) {
        VsFreePixels(m_values);
        m_values = values;
    }
    m_channels = channels;
    m_width = values ? width : 0;
    m_height = values ? height : 0;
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
    if (!source || source == this || !source->m_values)
        return;
    Adopt(StorageFor(source->m_width, source->m_height, source->m_channels), source->m_width, source->m_height,
          source->m_channels);
    std::memcpy(m_values, source->m_values, ValueCount() * sizeof(float));
}

void CPlanarBitmap::Fill(float value)
{
    std::fill_n(m_values, ValueCount(), value);
}

void CPlanarBitmap::Scale(float factor)
{
    if (factor == 1.0f)
        return;
    for (size_t i = 0, n = ValueCount(); i < n; ++i)
        m_values[i] *= factor;
}

void CPlanarBitmap::SubtractFrom(float value)
{
    for (size_t i = 0, n = ValueCount(); i < n; ++i)
        m_values[i] = value - m_values[i];
}

void CPlanarBitmap::Clamp(float low, float high)
{
    for (size_t i = 0, n = ValueCount(); i < n; ++i) {
        float& v = m_values[i];
        if (v < low)
            v = low;
        if (!(v <= high))
            v = high;
    }
}

void CPlanarBitmap::Add(const CPlanarBitmap& other)
{
    if (!m_values || !other.m_values || m_width != other.m_width || m_height != other.m_height ||
        m_channels != other.m_channels)
        return;
    for (size_t i = 0, n = ValueCount(); i < n; ++i)
        m_values[i] += other.m_values[i];
}

void CPlanarBitmap::FromBGRA(const BYTE* buffer, int width, int height)
{
    if (!buffer)
        return;
    Adopt(StorageFor(width, height, kColourChannels), width, height, kColourChannels);
    float* out = m_values;
    for (int row = 0; row < m_height; ++row) {
        const BYTE* pixel = buffer + FlippedRow(row, height) * width * kBgraBytes;
        for (int x = 0; x < width; ++x, pixel += kBgraBytes, out += kColourChannels) {
            out[0] = pixel[kRed] / 255.0f;
            out[1] = pixel[kGreen] / 255.0f;
            out[2] = pixel[kBlue] / 255.0f;
        }
    }
}

void CPlanarBitmap::ToBGRA(BYTE* buffer, int width, int height) const
{
    if (!buffer || !m_values || width != m_width || height != m_height)
        return;
    if (m_channels != 1 && m_channels != kColourChannels)
        return;
    const float* in = m_values;
    for (int row = 0; row < height; ++row) {
        BYTE* pixel = buffer + FlippedRow(row, height) * width * kBgraBytes;
        for (int x = 0; x < width; ++x, pixel += kBgraBytes, in += m_channels) {
            if (m_channels == 1) {
                pixel[kBlue] = pixel[kGreen] = pixel[kRed] = ToByte(in[0]);
            } else {
                pixel[kRed] = ToByte(in[0]);
                pixel[kGreen] = ToByte(in[1]);
                pixel[kBlue] = ToByte(in[2]);
            }
        }
    }
}

void CPlanarBitmap::ExtractChannel(const CPlanarBitmap& source, int channel)
{
    if (!source.m_values || source.m_channels != kColourChannels || channel < 0 || channel >= kColourChannels)
        return;
    // A new block whenever this image is the source: the shape changes.
    float* out = StorageFor(source.m_width, source.m_height, 1);
    const size_t pixels = static_cast<size_t>(source.m_width) * source.m_height;
    for (size_t i = 0; i < pixels; ++i)
        out[i] = source.m_values[i * kColourChannels + channel];
    Adopt(out, source.m_width, source.m_height, 1);
}

void CPlanarBitmap::FromLuminance(const CPlanarBitmap& source)
{
    if (!source.m_values || source.m_channels != kColourChannels)
        return;
    float* out = StorageFor(source.m_width, source.m_height, 1);
    const size_t pixels = static_cast<size_t>(source.m_width) * source.m_height;
    for (size_t i = 0; i < pixels; ++i) {
        const float* rgb = source.m_values + i * kColourChannels;
        out[i] = 0.299f * rgb[0] + 0.587f * rgb[1] + 0.114f * rgb[2];
    }
    Adopt(out, source.m_width, source.m_height, 1);
}

template <class Pick>
void CPlanarBitmap::CombineWithChannel(const CPlanarBitmap& source, int channel, Pick pick)
{
    if (!m_values || m_channels != 1 || !source.m_values || source.m_channels != kColourChannels ||
        source.m_width != m_width || source.m_height != m_height || channel < 0 || channel >= kColourChannels)
        return;
    for (size_t i = 0, n = ValueCount(); i < n; ++i)
        m_values[i] = pick(m_values[i], source.m_values[i * kColourChannels + channel]);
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
    return FoldRect(rect, 0.0f, [](float a, float b) { return std::max(a, b); });
}

float CPlanarBitmap::MinInRect(const RECT& rect) const
{
    return FoldRect(rect, FLT_MAX, [](float a, float b) { return std::min(a, b); });
}

} // namespace torvane
