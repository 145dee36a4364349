#pragma once
// An owned block of width × height pixels of a fixed number of bytes, rows
// packed with no padding, from the pixel allocator. The light bitmaps keep
// their pixels in one.

#include "platform/framework/Types.h"
#include "raster/TwoPassScale.h"

#include <cstddef>

class CPackedPixels {
public:
    explicit CPackedPixels(int bytesPerPixel) : m_bytesPerPixel(bytesPerPixel) {}
    ~CPackedPixels() { Free(); }
    CPackedPixels(const CPackedPixels&) = delete;
    CPackedPixels& operator=(const CPackedPixels&) = delete;

    // An unchanged size with pixels only zeroes them. Otherwise the block is
    // freed and, when both sides are at least 1, a zeroed one allocated; a
    // smaller side leaves no pixels. Throws CMemoryException (leaving no
    // pixels) when the allocation fails or the block would not stay below 2^31 bytes.
    void Create(int width, int height);
    void Free();
    void Clear();
    // Nothing unless source is another valid block of the same pixel size;
    // else Create at its size and copy its bytes.
    void CopyFrom(const CPackedPixels& source);
    // Makes the block width × height (an unchanged size keeps it) and copies
    // that many pixels from source; nothing for a null source.
    void CopyFromBuffer(const BYTE* source, int width, int height);
    // Takes ownership of a block from AllocatePixels (or VsAllocPixels); a
    // side below 1 frees it and leaves no pixels.
    void Adopt(BYTE* bits, int width, int height);
    // Hands the block to the caller (who frees it with VsFreePixels or gives
    // it to another Adopt) and leaves no pixels; nullptr when there are none.
    BYTE* Release();

    bool IsValid() const { return m_bits && m_width >= 1 && m_height >= 1; }
    bool HasSize(int width, int height) const { return m_bits && width == m_width && height == m_height; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BytesPerPixel() const { return m_bytesPerPixel; }
    size_t PixelCount() const { return static_cast<size_t>(m_width) * static_cast<size_t>(m_height); }
    size_t ByteCount() const { return PixelCount() * static_cast<size_t>(m_bytesPerPixel); }
    BYTE* Bits() { return m_bits; }
    const BYTE* Bits() const { return m_bits; }

    // Uninitialised memory for width × height pixels (sides of at least 1),
    // sized in 64 bits; CMemoryException when it fails or would reach 2^31 bytes.
    static BYTE* AllocatePixels(int width, int height, int bytesPerPixel);

    // Resamples to a new size with the bilinear two-pass filter. Nothing
    // unless valid, the size differs and both new sides are at least 1.
    template <class Data>
    void ResizeBilinear(int width, int height);

private:
    BYTE* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_bytesPerPixel;
};

// The header that packed 32-bit pixels are drawn with: rows bottom-up, no
// compression, no palette, no resolution.
BITMAPINFO PackedBgraInfo(int width, int height);

template <class Data>
void CPackedPixels::ResizeBilinear(int width, int height)
{
    static_assert(sizeof(typename Data::Element) == 1, "byte data only");
    if (!IsValid() || (width == m_width && height == m_height) || width < 1 || height < 1)
        return;
    BYTE* resized = AllocatePixels(width, height, m_bytesPerPixel);
    try {
        C2PassScale<CBilinearFilter, Data>().Scale(m_bits, m_width, m_height, resized, width, height);
    } catch (...) {
        VsFreePixels(resized);
        throw;
    }
    Adopt(resized, width, height);
}
