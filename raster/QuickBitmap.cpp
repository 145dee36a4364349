/*
 * Builds and edits B, G, R, A pixels in one packed buffer and keeps the BITMAPINFO beside it in
 * step with the buffer's size. The From functions ignore a null source, then go through Create,
 * which sizes and zeroes the buffer, and convert into it. The fills, the in-place composite and
 * the mask copy return early when the bitmap is not valid. The checkerboard functions share
 * ForEachCheckerPixel, which hands over a pixel's index and a flag that picks one of two colours.
 */
#include "raster/QuickBitmap.h"

#include "platform/framework/Exceptions.h"
#include "raster/BgraKernels.h"
#include "raster/Checkerboard.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kBytesPerPixel = 4;
constexpr BYTE kPreviewLightGrey = 244;
constexpr BYTE kPreviewDarkGrey = 204;

} // namespace

CQuickBitmap::CQuickBitmap() : m_pixels(kBytesPerPixel)
{
    std::memset(&m_info, 0, sizeof m_info);
}

void CQuickBitmap::SetHeader(int width, int height)
{
    m_info = PackedBgraInfo(width, height);
}

void CQuickBitmap::Create(int width, int height)
{
    // At an unchanged size the header already matches, so only the pixels need zeroing.
    if (m_pixels.HasSize(width, height)) {
        m_pixels.Clear();
        return;
    }
    // The header is wiped first and set again only once pixels exist, so a failed or empty size
    // leaves it all zero instead of describing a buffer that is gone.
    std::memset(&m_info, 0, sizeof m_info);
    m_pixels.Create(width, height);
    if (m_pixels.Bits())
        SetHeader(width, height);
}

void CQuickBitmap::Clear()
{
    m_pixels.Clear();
}

void CQuickBitmap::Free()
{
    m_pixels.Free();
    std::memset(&m_info, 0, sizeof m_info);
}

void CQuickBitmap::CopyFrom(const CQuickBitmap& source)
{
    // Copying onto itself must stop here, because Create would zero the very pixels to be copied.
    // A source without pixels leaves this bitmap as it was.
    if (&source == this || !source.IsValid())
        return;
    Create(source.GetWidth(), source.GetHeight());
    m_pixels.CopyFrom(source.m_pixels);
}

void CQuickBitmap::Fill(COLORREF colour, BYTE alpha)
{
    if (!IsValid())
        return;
    // COLORREF keeps red in its low byte while the pixel starts with blue: RGB(10, 20, 30) with
    // alpha 255 is stored as 30, 20, 10, 255.
    const BYTE pixel[kBytesPerPixel] = {GetBValue(colour), GetGValue(colour), GetRValue(colour), alpha};
    BYTE* bits = m_pixels.Bits();
    for (size_t i = 0, n = m_pixels.PixelCount(); i < n; ++i)
        std::memcpy(bits + i * kBytesPerPixel, pixel, kBytesPerPixel);
}

void CQuickBitmap::FillChecker(int cell, COLORREF first, COLORREF second)
{
    if (!IsValid() || cell == 0)
        return;
    if (cell < 0)
        cell = GetWidth() / 8;
    BYTE* bits = m_pixels.Bits();
    ForEachCheckerPixel(GetWidth(), GetHeight(), cell, [&](size_t index, int, int, bool flag) {
        const COLORREF colour = flag ? first : second;
        BYTE* pixel = bits + index * kBytesPerPixel;
        pixel[0] = GetBValue(colour);
        pixel[1] = GetGValue(colour);
        pixel[2] = GetRValue(colour);
    });
}

void CQuickBitmap::CompositeOverChecker(int cells)
{
    if (!IsValid())
        return;
    // At least one-pixel cells, so a bitmap narrower than the cell count
    // still gets a checkerboard rather than black.
    const int cell = std::max(GetWidth() / std::max(cells, 1), 1);
    BYTE* bits = m_pixels.Bits();
    ForEachCheckerPixel(GetWidth(), GetHeight(), cell, [&](size_t index, int, int, bool flag) {
        const int grey = flag ? 255 : kPreviewDarkGrey;
        BYTE* pixel = bits + index * kBytesPerPixel;
        // Alpha is only read, so the bitmap keeps it although its colours are already blended; a
        // second call would blend them again.
        const int alpha = pixel[3];
        for (int c = 0; c < 3; ++c)
            pixel[c] = OverGrey(pixel[c], alpha, grey);
    });
}

void CQuickBitmap::FromBGRA(const BYTE* source, int width, int height)
{
    if (!source)
        return;
    Create(width, height);
    m_pixels.CopyFromBuffer(source, width, height);
}

void CQuickBitmap::FromAlphaAsGrey(const BYTE* source, int width, int height)
{
    if (!source)
        return;
    Create(width, height);
    BYTE* bits = m_pixels.Bits();
    for (size_t i = 0, n = m_pixels.PixelCount(); i < n; ++i) {
        BYTE* pixel = bits + i * kBytesPerPixel;
        // Alpha 128 becomes the opaque grey 128, 128, 128, 255.
        pixel[0] = pixel[1] = pixel[2] = source[i * kBytesPerPixel + 3];
        pixel[3] = 255;
    }
}

void CQuickBitmap::FromRGB24(const BYTE* source, int width, int height)
{
    if (!source)
        return;
    Create(width, height);
    if (IsValid())
        TopDownRgbToBgra<3>(source, width, height, m_pixels.Bits());
}

void CQuickBitmap::FromBGRAOverChecker(const BYTE* source, int width, int height)
{
    if (!source)
        return;
    Create(width, height);
    BYTE* bits = m_pixels.Bits();
    ForEachCheckerPixel(GetWidth(), GetHeight(), 8, [&](size_t index, int, int, bool flag) {
        const int grey = flag ? kPreviewDarkGrey : kPreviewLightGrey;
        const BYTE* in = source + index * kBytesPerPixel;
        BYTE* pixel = bits + index * kBytesPerPixel;
        for (int c = 0; c < 3; ++c)
            pixel[c] = OverGrey(in[c], in[3], grey);
        pixel[3] = in[3];
    });
}

void CQuickBitmap::FromRGBAOverCheckerFlipped(const BYTE* source, int width, int height, int cell)
{
    if (!source)
        return;
    Create(width, height);
    BYTE* bits = m_pixels.Bits();
    ForEachCheckerPixel(GetWidth(), GetHeight(), cell, [&](size_t index, int x, int y, bool flag) {
        const int grey = flag ? kPreviewDarkGrey : kPreviewLightGrey;
        // The source starts with its top row and this bitmap with its bottom row, so y counts from
        // the other end: with height 10, row 0 reads source row 9.
        const BYTE* in = source + (static_cast<size_t>(height - 1 - y) * width + x) * kBytesPerPixel;
        BYTE* pixel = bits + index * kBytesPerPixel;
        pixel[0] = OverGrey(in[2], in[3], grey);
        pixel[1] = OverGrey(in[1], in[3], grey);
        pixel[2] = OverGrey(in[0], in[3], grey);
        pixel[3] = 255;
    });
}

void CQuickBitmap::SetAlphaFromMask(const BYTE* mask, int width, int height)
{
    // A mask of another size is ignored as a whole, since its index i would belong to a different
    // pixel.
    if (!mask || !IsValid() || !m_pixels.HasSize(width, height))
        return;
    BYTE* bits = m_pixels.Bits();
    for (size_t i = 0, n = m_pixels.PixelCount(); i < n; ++i)
        bits[i * kBytesPerPixel + 3] = mask[i];
}

void CQuickBitmap::Resize(int width, int height)
{
    m_pixels.ResizeBilinear<CDataRGBA_UBYTE>(width, height);
    // The header follows only if the pixels really took the new size.
    if (m_pixels.HasSize(width, height))
        SetHeader(width, height);
}

void CQuickBitmap::Attach(BYTE* buffer, int width, int height)
{
    m_pixels.Adopt(buffer, width, height);
    SetHeader(width, height);
    // The throw waits until Adopt has been given the null buffer, so a caller who catches it finds
    // no old pixels here.
    if (!buffer)
        AfxThrowMemoryException();
}
