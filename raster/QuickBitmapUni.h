#pragma once
// A light bitmap of a fixed number of bytes a pixel chosen at construction
// (3 in every use: R, G, B), rows packed.

#include "platform/framework/Types.h"
#include "raster/PackedPixels.h"

class CQuickBitmapUni {
public:
    explicit CQuickBitmapUni(int bytesPerPixel) : m_pixels(bytesPerPixel < 1 ? 1 : bytesPerPixel) {}
    virtual ~CQuickBitmapUni() = default;
    CQuickBitmapUni(const CQuickBitmapUni&) = delete;
    CQuickBitmapUni& operator=(const CQuickBitmapUni&) = delete;

    // Zeroed pixels; an unchanged size keeps the buffer; a side below 1
    // leaves no pixels.
    void Create(int width, int height) { m_pixels.Create(width, height); }
    // Per pixel byte 0 = red, 1 = green, 2 = blue of a BGRA source; further
    // bytes stay 0.
    void FromBGRA(const BYTE* source, int width, int height);
    // Writes bytes 0, 1, 2 back as red, green, blue of a BGRA target of the
    // same size; its alpha is left as it is.
    void CopyToBGRA(BYTE* target, int width, int height) const;

    bool IsValid() const { return m_pixels.IsValid(); }
    int GetWidth() const { return m_pixels.Width(); }
    int GetHeight() const { return m_pixels.Height(); }
    int GetBytesPerPixel() const { return m_pixels.BytesPerPixel(); }
    BYTE* GetBits() { return m_pixels.Bits(); }
    const BYTE* GetBits() const { return m_pixels.Bits(); }

private:
    // Colour bytes that a pixel has room for (no more than R, G, B).
    int ColourBytes() const { return m_pixels.BytesPerPixel() < 3 ? m_pixels.BytesPerPixel() : 3; }

    CPackedPixels m_pixels;
};
