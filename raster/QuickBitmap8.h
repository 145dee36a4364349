#pragma once
// A light one-byte-a-pixel bitmap: masks, alpha planes and grey copies, rows
// packed in the same row order as the 32-bit pixels they belong to.

#include "platform/framework/Types.h"
#include "raster/PackedPixels.h"

class CQuickBitmap8 {
public:
    CQuickBitmap8() : m_pixels(1) {}
    virtual ~CQuickBitmap8() = default;
    CQuickBitmap8(const CQuickBitmap8&) = delete;
    CQuickBitmap8& operator=(const CQuickBitmap8&) = delete;

    // Zeroed width × height bytes; an unchanged size keeps the buffer; a side
    // below 1 leaves no pixels.
    void Create(int width, int height) { m_pixels.Create(width, height); }
    void CopyFrom(const CQuickBitmap8* source);

    // Each byte = (B + G + R) / 3 of a BGRA source pixel, truncated.
    void FromBGRAMean(const BYTE* source, int width, int height);
    // Each byte = the alpha of a BGRA source pixel.
    void FromAlpha(const BYTE* source, int width, int height);
    // Writes the bytes into the alpha of a BGRA target of the same size.
    void ToAlpha(BYTE* target, int width, int height) const;

    void Resize(int width, int height) { m_pixels.ResizeBilinear<CDataBYTE>(width, height); }

    bool IsValid() const { return m_pixels.IsValid(); }
    int GetWidth() const { return m_pixels.Width(); }
    int GetHeight() const { return m_pixels.Height(); }
    BYTE* GetBits() { return m_pixels.Bits(); }
    const BYTE* GetBits() const { return m_pixels.Bits(); }

private:
    CPackedPixels m_pixels;
};
