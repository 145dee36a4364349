/*
 * Stores the pixels of script images, converts them from and to the node's bitmaps, and resizes
 * them. Script images keep their rows top-down while bitmaps are bottom-up, so both conversions
 * flip the rows and leave the channel order alone. New content is built in a separate buffer or
 * image and then moved in, so a failed allocation does not leave half-written pixels.
 * CScriptPixelKeeper holds retired buffers per thread until the outermost keeper ends, so memory a
 * script may still refer to stays allocated.
 */
#include "engine/script/ScriptImage.h"

#include "engine/imaging/QuickBitmap.h"
#include "raster/TwoPassScale.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace torvane {

namespace {

// Null means that no keeper is alive on this thread.
thread_local std::vector<VsPixelBuffer>* t_kept = nullptr;

constexpr int64_t kOne = 65536; // one pixel in 16.16 fixed point

// Truncated toward zero, then held to a byte.
BYTE TruncatedByte(double v)
{
    // Written as a negation so that NaN, for which any comparison is false, also gives 0.
    if (!(v > 0))
        return 0;
    return v >= 255 ? 255 : static_cast<BYTE>(v);
}

template <class Element>
Element FromByte(BYTE b);
template <>
BYTE FromByte<BYTE>(BYTE b)
{
    return b;
}
template <>
float FromByte<float>(BYTE b)
{
    return b * (1.0f / 255.0f);
}

BYTE ToByte(BYTE v)
{
    return v;
}
// NaN and infinities from a script end as 0 and 255.
BYTE ToByte(float v)
{
    return TruncatedByte(static_cast<double>(v) * 255.0);
}

} // namespace

CScriptPixelKeeper::CScriptPixelKeeper()
{
    // A nested keeper shares the list already there and must not free it, so only the one that
    // made it is marked as outermost.
    if (t_kept)
        return;
    t_kept = new std::vector<VsPixelBuffer>;
    m_outermost = true;
}

CScriptPixelKeeper::~CScriptPixelKeeper()
{
    if (!m_outermost)
        return;
    // Deleting the list frees the buffers it holds; the null lets the next keeper start a new one.
    delete t_kept;
    t_kept = nullptr;
}

void CScriptPixelKeeper::Retire(VsPixelBuffer& buffer)
{
    if (!buffer)
        return;
    // Moving keeps the pixel memory alive in the list. With no keeper on the thread it is freed at
    // once.
    if (t_kept)
        t_kept->push_back(std::move(buffer));
    else
        buffer.Reset();
}

size_t CScriptPixelKeeper::KeptBuffers()
{
    return t_kept ? t_kept->size() : 0;
}

template <class Element, class Derived>
bool TScriptImage<Element, Derived>::Create(uint32_t width, uint32_t height)
{
    width = std::max<uint32_t>(width, 1);
    height = std::max<uint32_t>(height, 1);
    // The product is taken in 64 bits so that large sides cannot wrap and pass the limit.
    if (uint64_t(width) * height > kMaxPixels)
        return false;
    VsPixelBuffer pixels(size_t(width) * height * 4 * sizeof(Element), true);
    if (!pixels)
        return false;
    SetPixels(std::move(pixels));
    m_width = width;
    m_height = height;
    return true;
}

template <class Element, class Derived>
bool TScriptImage<Element, Derived>::CopyFrom(const TScriptImage& other)
{
    if (&other == this)
        return true;
    // Copying an emptied image empties this one too and counts as success.
    if (!other.HasPixels()) {
        SetPixels(VsPixelBuffer());
        m_width = m_height = 0;
        return true;
    }
    VsPixelBuffer pixels(other.ElementCount() * sizeof(Element));
    if (!pixels)
        return false;
    std::memcpy(pixels.Data(), other.Bits(), other.ElementCount() * sizeof(Element));
    SetPixels(std::move(pixels));
    m_width = other.m_width;
    m_height = other.m_height;
    return true;
}

template <class Element, class Derived>
bool TScriptImage<Element, Derived>::FromBitmap(const CQuickBitmap& bitmap)
{
    const uint32_t width = static_cast<uint32_t>(bitmap.GetWidth());
    const uint32_t height = static_cast<uint32_t>(bitmap.GetHeight());
    if (!Create(width, height))
        return false;
    const BYTE* bits = bitmap.GetBits();
    for (uint32_t y = 0; y < height; ++y) {
        // The last bitmap row is the top one: with height 3, y = 0 reads row 2.
        const BYTE* row = bits + size_t(height - 1 - y) * width * 4;
        Element* out = PixelAt(0, y);
        for (size_t i = 0; i < size_t(width) * 4; ++i)
            out[i] = FromByte<Element>(row[i]);
    }
    return true;
}

template <class Element, class Derived>
void TScriptImage<Element, Derived>::ToBitmap(CQuickBitmap& bitmap) const
{
    // An emptied image leaves the bitmap as it was.
    if (!HasPixels())
        return;
    bitmap.Create(static_cast<int>(m_width), static_cast<int>(m_height));
    BYTE* bits = bitmap.GetBits();
    for (uint32_t y = 0; y < m_height; ++y) {
        BYTE* row = bits + size_t(m_height - 1 - y) * m_width * 4;
        const Element* in = PixelAt(0, y);
        for (size_t i = 0; i < size_t(m_width) * 4; ++i)
            row[i] = ToByte(in[i]);
    }
}

template <class Element, class Derived>
void TScriptImage<Element, Derived>::Take(TScriptImage& other)
{
    // The pixels move without a copy, and the other image's size is set to zero to match its lost
    // buffer.
    SetPixels(std::move(other.m_pixels));
    m_width = other.m_width;
    m_height = other.m_height;
    other.m_width = other.m_height = 0;
}

// The member templates are defined in this file, so the two forms other code links to are
// instantiated here.
template class TScriptImage<BYTE, CByteImage>;
template class TScriptImage<float, CFloatImage>;

bool CByteImage::Resize(uint32_t width, uint32_t height)
{
    if (!HasPixels())
        return true;
    CByteImage resized;
    if (!resized.Create(width, height))
        return false;
    C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().Scale(Bits(), m_width, m_height, resized.Bits(),
                                                          resized.m_width, resized.m_height);
    Take(resized);
    return true;
}

// Y takes the place of red, U of green and V of blue; alpha stays. U and V are centred on 127.5 to
// fit a byte. Pure red (255, 0, 0) gives Y 76, U 90 and V 284.3, held to 255.
void CByteImage::RGB2YUV()
{
    BYTE* p = Bits();
    for (size_t i = 0; i < ElementCount(); i += 4) {
        const double b = p[i];
        const double g = p[i + 1];
        const double r = p[i + 2];
        const double y = 0.2989 * r + 0.5866 * g + 0.1145 * b;
        const double u = 0.436 * b - (0.289 * g + 0.147 * r) + 127.5;
        const double v = 0.615 * r - 0.515 * g - 0.1 * b + 127.5;
        p[i + 2] = TruncatedByte(y);
        p[i + 1] = TruncatedByte(u);
        p[i] = TruncatedByte(v);
    }
}

// Undoes RGB2YUV approximately, as clamped and truncated parts are lost: the 76, 90, 255 of pure
// red come back as red 221, green 16, blue 0.
void CByteImage::YUV2RGB()
{
    BYTE* p = Bits();
    for (size_t i = 0; i < ElementCount(); i += 4) {
        const double y = p[i + 2];
        const double u = p[i + 1] - 127.5;
        const double v = p[i] - 127.5;
        p[i + 2] = TruncatedByte(y + 1.14 * v);
        p[i + 1] = TruncatedByte(y - 0.396 * u - 0.581 * v);
        p[i] = TruncatedByte(y + 2.029 * u);
    }
}

// Adds to the target, which must hold zeros beforehand. Strides count floats, so one function
// serves rows and columns.
void ResampleAreaLine(const float* source, uint32_t n, size_t sourceStride, float* target, uint32_t m,
                      size_t targetStride)
{
    // Positions are kept in 64 bits: sides up to 2^28 times 65536.
    const auto add = [](float* to, const float* from, double weight) {
        for (int c = 0; c < 4; ++c)
            to[c] += static_cast<float>(from[c] * weight);
    };
    if (m < n) {
        // Each target pixel averages the source span [j·s, (j+1)·s).
        const int64_t step = int64_t(n) * kOne / m;
        // Taken from the truncated step and not from n / m, so that the weights of a span add up
        // to one. For 3 to 2 the step is 1.5 pixels, and target 0 takes 2/3 of source 0 and 1/3 of
        // source 1.
        const double scale = 1.0 / (static_cast<double>(step) / kOne);
        for (uint32_t j = 0; j < m; ++j) {
            const int64_t start = j * step;
            const int64_t end = start + step;
            float* out = target + j * targetStride;
            for (int64_t i = start / kOne; i < n && i * kOne < end; ++i) {
                const int64_t covered = std::min(end, (i + 1) * kOne) - std::max(start, i * kOne);
                add(out, source + i * sourceStride, static_cast<double>(covered) / kOne * scale);
            }
        }
        return;
    }
    // Each source pixel spreads over the target span [i·s, (i+1)·s).
    const int64_t step = int64_t(m) * kOne / n;
    // From 2 to 3, source 0 gives target 0 weight 1 and target 1 weight 0.5; source 1 adds the
    // other half.
    for (uint32_t i = 0; i < n; ++i) {
        const int64_t start = i * step;
        const int64_t end = start + step;
        const float* in = source + i * sourceStride;
        for (int64_t k = start / kOne; k < m && k * kOne < end; ++k) {
            const int64_t covered = std::min(end, (k + 1) * kOne) - std::max(start, k * kOne);
            add(target + k * targetStride, in, static_cast<double>(covered) / kOne);
        }
    }
}

bool CFloatImage::Resize(uint32_t width, uint32_t height)
{
    if (!HasPixels())
        return true;
    // Clamped here because the resampler divides by these sides when enlarging or shrinking.
    width = std::max<uint32_t>(width, 1);
    height = std::max<uint32_t>(height, 1);
    if (width != m_width) {
        CFloatImage wide;
        if (!wide.Create(width, m_height))
            return false;
        for (uint32_t y = 0; y < m_height; ++y)
            ResampleAreaLine(PixelAt(0, y), m_width, 4, wide.PixelAt(0, y), width, 4);
        // The second pass reads the widened picture, and m_width now holds the new width its
        // stride needs.
        Take(wide);
    }
    if (height != m_height) {
        CFloatImage tall;
        if (!tall.Create(m_width, height))
            return false;
        // Each column is one line whose neighbouring pixels lie a full row of floats apart.
        for (uint32_t x = 0; x < m_width; ++x)
            ResampleAreaLine(PixelAt(x, 0), m_height, size_t(m_width) * 4, tall.PixelAt(x, 0), height,
                             size_t(m_width) * 4);
        Take(tall);
    }
    return true;
}

} // namespace torvane
