/*
 * Manages the storage of a 32-bit BGRA bitmap and runs whole-image fills and alpha passes over it.
 * The pixels sit in m_pixels and their header in m_info, so a method that changes the size follows
 * it with SetHeader to keep the two in step. Methods that replace the image also drop the drawing
 * cache. The two tags are independent of the storage: Create and Free leave them alone, and
 * CopyFrom and TakeFrom carry them over through CopyExtraFrom.
 */
#include "engine/imaging/QuickBitmap.h"

#include "engine/imaging/BgraPixels.h"
#include "platform/framework/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace torvane {

CQuickBitmap::CQuickBitmap() : m_pixels(kBgraBytes)
{
    std::memset(&m_info, 0, sizeof m_info);
}

CQuickBitmap::~CQuickBitmap() = default;

void CQuickBitmap::SetHeader(int width, int height)
{
    m_info = PackedBgraInfo(width, height);
}

void CQuickBitmap::Create(int width, int height)
{
    DropCache();
    // At an unchanged size the header already fits, so clearing the pixels is enough.
    if (m_pixels.HasSize(width, height)) {
        m_pixels.Clear();
        return;
    }
    m_pixels.Create(width, height);
    // The sizes are read back from m_pixels because a side below 1 leaves no pixels, whatever was
    // asked for.
    SetHeader(m_pixels.Width(), m_pixels.Height());
}

void CQuickBitmap::CreateForOverwrite(int width, int height)
{
    DropCache();
    if (m_pixels.HasSize(width, height))
        return;
    // There is no block to allocate for such a size; Create leaves the bitmap without pixels.
    if (width < 1 || height < 1) {
        Create(width, height);
        return;
    }
    // The old block goes before the new one is allocated, so the two never exist together. If the
    // allocation throws, the old image is already gone.
    m_pixels.Free();
    m_pixels.Adopt(CPackedPixels::AllocatePixels(width, height, m_pixels.BytesPerPixel()), width, height);
    SetHeader(width, height);
}

void CQuickBitmap::Clear()
{
    DropCache();
    m_pixels.Clear();
}

void CQuickBitmap::Free()
{
    DropCache();
    m_pixels.Free();
    SetHeader(0, 0);
}

void CQuickBitmap::Attach(BYTE* buffer, int width, int height)
{
    DropCache();
    m_pixels.Adopt(buffer, width, height);
    SetHeader(width, height);
    // Thrown last, when the old pixels and the header have already been replaced.
    if (!buffer)
        AfxThrowMemoryException();
}

void CQuickBitmap::CopyFrom(const CQuickBitmap& source)
{
    if (&source == this || !source.IsValid())
        return;
    // The copy writes every byte: no clearing first.
    DropCache();
    m_pixels.CopyFrom(source.m_pixels);
    SetHeader(m_pixels.Width(), m_pixels.Height());
    CopyExtraFrom(source);
}

void CQuickBitmap::TakeFrom(CQuickBitmap& source)
{
    if (&source == this || !source.IsValid())
        return;
    // Read first, because Release and Free give up the source's pixels and its size.
    const int width = source.GetWidth();
    const int height = source.GetHeight();
    BYTE* bits = source.m_pixels.Release();
    source.Free();
    Attach(bits, width, height);
    // The tags can still be read here, since source.Free() does not touch them.
    CopyExtraFrom(source);
}

void CQuickBitmap::CopyExtraFrom(const CQuickBitmap& source)
{
    m_colorSpaceTag = source.m_colorSpaceTag;
    m_channelTag = source.m_channelTag;
}

void CQuickBitmap::Fill(COLORREF colour, BYTE alpha)
{
    if (!IsValid())
        return;
    DropCache();
    const BYTE pixel[kBgraBytes] = {GetBValue(colour), GetGValue(colour), GetRValue(colour), alpha};
    BYTE* bits = m_pixels.Bits();
    for (size_t i = 0, n = m_pixels.PixelCount(); i < n; ++i)
        std::memcpy(bits + i * kBgraBytes, pixel, kBgraBytes);
}

void CQuickBitmap::SetAlpha(BYTE alpha)
{
    BYTE* bits = m_pixels.Bits();
    for (size_t i = 0, n = m_pixels.PixelCount(); i < n; ++i)
        bits[i * kBgraBytes + kAlpha] = alpha;
}

void CQuickBitmap::FillChecker(int cell, COLORREF first, COLORREF second)
{
    if (!IsValid() || cell == 0)
        return;
    // A width of 100 gives cells of 12 pixels; a width of 5 would give 0, which max raises to 1.
    if (cell < 0)
        cell = std::max(GetWidth() / 8, 1);
    BYTE* bits = m_pixels.Bits();
    ForEachSquareCellPixel(GetWidth(), GetHeight(), cell, [&](size_t index, bool odd) {
        SetColour(bits + index * kBgraBytes, odd ? first : second);
    });
}

void CQuickBitmap::AlphaToGrey()
{
    BYTE* bits = m_pixels.Bits();
    for (size_t i = 0, n = m_pixels.PixelCount(); i < n; ++i) {
        BYTE* pixel = bits + i * kBgraBytes;
        pixel[kBlue] = pixel[kGreen] = pixel[kRed] = pixel[kAlpha];
    }
}

void CQuickBitmap::CopyAlphaFrom(const CQuickBitmap& source)
{
    if (!source.IsValid() || !m_pixels.HasSize(source.GetWidth(), source.GetHeight()))
        return;
    BYTE* bits = m_pixels.Bits();
    const BYTE* from = source.GetBits();
    for (size_t i = 0, n = m_pixels.PixelCount(); i < n; ++i)
        bits[i * kBgraBytes + kAlpha] = from[i * kBgraBytes + kAlpha];
}

} // namespace torvane
