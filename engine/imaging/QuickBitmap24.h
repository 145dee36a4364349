#pragma once
// A plain buffer of three-byte pixels with its size; the byte order within a
// pixel is the user's.

#include "platform/framework/Types.h"
#include "raster/PackedPixels.h"

namespace torvane {

class CQuickBitmap24 {
public:
    CQuickBitmap24() : m_pixels(3) {}
    virtual ~CQuickBitmap24() = default;
    CQuickBitmap24(const CQuickBitmap24&) = delete;
    CQuickBitmap24& operator=(const CQuickBitmap24&) = delete;

    // Zeroed width × height × 3 bytes; an unchanged size keeps the buffer; a
    // side below 1 leaves no pixels. Past 2^31 - 1 bytes: CMemoryException.
    void Create(int width, int height) { m_pixels.Create(width, height); }

    int GetWidth() const { return m_pixels.Width(); }
    int GetHeight() const { return m_pixels.Height(); }
    BYTE* GetBits() { return m_pixels.Bits(); }
    const BYTE* GetBits() const { return m_pixels.Bits(); }

private:
    CPackedPixels m_pixels;
};

} // namespace torvane
