#include "raster/QuickBitmap8.h"

#include <cstring>

void CQuickBitmap8::CopyFrom(const CQuickBitmap8* source)
{
    if (!source || source == this || !source->IsValid())
        return;
    Create(source->GetWidth(), source->GetHeight());
    std::memcpy(m_pixels.Bits(), source->GetBits(), m_pixels.ByteCount());
}

void CQuickBitmap8::FromBGRAMean(const BYTE* source, int width, int height)
{
    if (!source)
        return;
    Create(width, height);
    BYTE* bits = m_pixels.Bits();
    for (size_t i = 0, n = m_pixels.PixelCount(); i < n; ++i, source += 4)
        bits[i] = static_cast<BYTE>((source[0] + source[1] + source[2]) / 3);
}

void CQuickBitmap8::FromAlpha(const BYTE* source, int width, int height)
{
    if (!source)
        return;
    if (!m_pixels.HasSize(width, height))
        Create(width, height);
    BYTE* bits = m_pixels.Bits();
    for (size_t i = 0, n = m_pixels.PixelCount(); i < n; ++i)
        bits[i] = source[i * 4 + 3];
}

void CQuickBitmap8::ToAlpha(BYTE* target, int width, int height) const
{
    if (!target || !m_pixels.HasSize(width, height))
        return;
    const BYTE* bits = m_pixels.Bits();
    for (size_t i = 0, n = m_pixels.PixelCount(); i < n; ++i)
        target[i * 4 + 3] = bits[i];
}
