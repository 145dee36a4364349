/*
 * Converts between BGRA pixels and packed red-first pixels, moving up to three colour bytes a
 * pixel and never alpha.
 */
#include "raster/QuickBitmapUni.h"

namespace {
// Index of red, green and blue in a BGRA pixel.
constexpr int kBgraOfRgb[3] = {2, 1, 0};
} // namespace

void CQuickBitmapUni::FromBGRA(const BYTE* source, int width, int height)
{
    if (!source)
        return;
    Create(width, height);
    const int stride = m_pixels.BytesPerPixel();
    const int colours = ColourBytes();
    BYTE* pixel = m_pixels.Bits();
    // The two pointers step by different amounts: with 3 bytes a pixel, source 10, 20, 30, 40
    // becomes 30, 20, 10 and the 40 is skipped.
    for (size_t i = 0, n = m_pixels.PixelCount(); i < n; ++i, pixel += stride, source += 4)
        for (int c = 0; c < colours; ++c)
            pixel[c] = source[kBgraOfRgb[c]];
}

void CQuickBitmapUni::CopyToBGRA(BYTE* target, int width, int height) const
{
    if (!target || !m_pixels.HasSize(width, height))
        return;
    const int stride = m_pixels.BytesPerPixel();
    const int colours = ColourBytes();
    const BYTE* pixel = m_pixels.Bits();
    for (size_t i = 0, n = m_pixels.PixelCount(); i < n; ++i, pixel += stride, target += 4)
        for (int c = 0; c < colours; ++c)
            target[kBgraOfRgb[c]] = pixel[c];
}
