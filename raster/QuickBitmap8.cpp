/*
 * Moves one byte a pixel between a packed plane and BGRA buffers: reading in sizes the plane to
 * the source, while writing out demands an exactly matching size and otherwise leaves the target
 * untouched.
 */
#include "raster/QuickBitmap8.h"

#include "raster/BgraKernels.h"

void CQuickBitmap8::CopyFrom(const CQuickBitmap8* source)
{
    if (source)
        m_pixels.CopyFrom(source->m_pixels);
}

void CQuickBitmap8::FromBGRAMean(const BYTE* source, int width, int height)
{
    if (!source)
        return;
    Create(width, height);
    BgraMeanToPlane(source, m_pixels.Bits(), m_pixels.PixelCount());
}

void CQuickBitmap8::FromAlpha(const BYTE* source, int width, int height)
{
    if (!source)
        return;
    // An unchanged size skips the zeroing in Create, as the plane is overwritten below.
    if (!m_pixels.HasSize(width, height))
        Create(width, height);
    BgraAlphaToPlane(source, m_pixels.Bits(), m_pixels.PixelCount());
}

void CQuickBitmap8::ToAlpha(BYTE* target, int width, int height) const
{
    if (!target || !m_pixels.HasSize(width, height))
        return;
    PlaneToBgraAlpha(m_pixels.Bits(), target, m_pixels.PixelCount());
}
