#pragma once
// The engine's one-byte-a-pixel bitmap: masks, alpha planes and grey maps,
// rows packed in the same row order as the 32-bit buffers they come from.
// Kept apart from the program's class of the same name by the namespace.

#include "platform/framework/Types.h"
#include "raster/PackedPixels.h"

namespace torvane {

class CQuickBitmap8 {
public:
    CQuickBitmap8() : m_pixels(1) {}
    virtual ~CQuickBitmap8() = default;
    CQuickBitmap8(const CQuickBitmap8&) = delete;
    CQuickBitmap8& operator=(const CQuickBitmap8&) = delete;

    // Zeroed width × height bytes; an unchanged size keeps the buffer; a side
    // below 1 leaves no pixels. Past 2^31 - 1 bytes: CMemoryException.
    void Create(int width, int height) { m_pixels.Create(width, height); }
    void Free() { m_pixels.Free(); }
    void Clear() { m_pixels.Clear(); }
    void FillWhite();
    void Invert();
    void CopyFrom(const CQuickBitmap8* source);

    bool IsValid() const { return m_pixels.IsValid(); }
    int GetWidth() const { return m_pixels.Width(); }
    int GetHeight() const { return m_pixels.Height(); }
    BYTE* GetBits() { return m_pixels.Bits(); }
    const BYTE* GetBits() const { return m_pixels.Bits(); }

    // From 32-bit BGRA pixels: each byte (B + G + R) / 3, truncated.
    void FromBGRAMean(const BYTE* buffer, int width, int height);
    // From top-down rows of three bytes: each byte their sum / 3; the rows
    // turn to this bitmap's bottom-up order.
    void FromRGB24Mean(const BYTE* buffer, int width, int height);
    // The alpha of BGRA pixels; the buffer is kept when the size matches.
    void FromAlpha(const BYTE* buffer, int width, int height);
    // Into the alpha, or into blue, green and red, of a BGRA buffer of this
    // bitmap's size; nothing for another size.
    void ToAlpha(BYTE* buffer, int width, int height) const;
    void ToBGRAGrey(BYTE* buffer, int width, int height) const;

    // The byte at (x, y), both clamped into the bitmap, as 0..1 shaped by mode:
    // 0 as it is, 1 triangle, 2 circular, 3 bias 0.75. 0 without pixels.
    float Sample(int mode, int x, int y) const;

private:
    CPackedPixels m_pixels;
};

} // namespace torvane
