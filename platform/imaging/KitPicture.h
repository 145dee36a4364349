#pragma once
// A picture as a reader decodes it, before it goes to the caller in the layout
// the caller asked for.

#include "platform/imaging/KitTypes.h"

#include <cstddef>

namespace kit {

enum class Layout { Indexed8, Rgb24, Rgba32, Rgb48 };

class Picture {
public:
    Picture();
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Allocates width × height pixels (contents undefined unless `zeroed`).
    // Returns 0, 5 for a size past the kit's limits, or 1 when memory runs out.
    UINT Allocate(UINT width, UINT height, Layout layout, bool zeroed = false);
    BYTE* Row(UINT y) { return m_pixels + size_t(y) * m_rowBytes; }
    const BYTE* Row(UINT y) const { return m_pixels + size_t(y) * m_rowBytes; }
    BYTE* Pixels() { return m_pixels; }
    UINT Width() const { return m_width; }
    UINT Height() const { return m_height; }
    size_t RowBytes() const { return m_rowBytes; }
    Layout GetLayout() const { return m_layout; }

    // Entry i of n is the grey i × 255 / (n − 1).
    void SetGreyPalette(UINT entries);

    // Hands the pixels over at `bitsPerPixel` (1, 8, 24, 32; 48 only for a
    // 48-bit picture), converting when needed, and sets the kit's error code.
    // Null when the picture cannot take that depth (error 28) or memory runs out.
    HGLOBAL Deliver(UINT bitsPerPixel, UINT* width, UINT* height, RGBQUAD* paletteOut);

    RGBQUAD palette[256];
    UINT paletteCount = 0;

private:
    BYTE* m_pixels = nullptr;
    UINT m_width = 0;
    UINT m_height = 0;
    size_t m_rowBytes = 0;
    Layout m_layout = Layout::Rgb24;
};

// Entry i of n is the grey i × 255 / (n − 1); n is taken within 2..256.
UINT GreyRamp(RGBQUAD* palette, UINT entries);

// Bytes of one packed row at a depth, in 64 bits.
inline uint64_t PackedRowBytes(uint64_t width, uint64_t bitsPerPixel)
{
    return (width * bitsPerPixel + 7) / 8;
}

} // namespace kit
