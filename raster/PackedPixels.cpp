/*
 * Manages one owned pixel block together with its width and height. New blocks come from Allocate,
 * which checks the size, or from a caller through Adopt; they leave through Free or Release. The
 * pointer and both sides change together, so a block that is gone also reads as 0 x 0.
 */
#include "raster/PackedPixels.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"

#include <cstdint>
#include <cstring>

namespace {
// Offsets into the pixels are taken in 32-bit arithmetic by many callers.
constexpr uint64_t kMaxPixelBytes = (uint64_t(1) << 31) - 1;

BYTE* Allocate(int width, int height, int bytesPerPixel, void* (*allocator)(size_t))
{
    if (width < 1 || height < 1 || bytesPerPixel < 1)
        AfxThrowMemoryException();
    // Widened before multiplying: 65536 x 65536 x 4 would wrap to 0 in 32 bits. The limit is 2^31
    // - 1, so 32768 x 16384 x 4, exactly 2^31 bytes, is refused.
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * uint64_t(bytesPerPixel);
    if (bytes > kMaxPixelBytes)
        AfxThrowMemoryException();
    void* bits = allocator(static_cast<size_t>(bytes));
    if (!bits)
        AfxThrowMemoryException();
    return static_cast<BYTE*>(bits);
}
} // namespace

BYTE* CPackedPixels::AllocatePixels(int width, int height, int bytesPerPixel)
{
    return Allocate(width, height, bytesPerPixel, VsAllocPixels);
}

void CPackedPixels::Create(int width, int height)
{
    if (HasSize(width, height)) {
        Clear();
        return;
    }
    // Freed before allocating, so the old and new blocks are never held together and a throw
    // leaves the object empty rather than with a stale size.
    Free();
    if (width < 1 || height < 1)
        return;
    m_bits = Allocate(width, height, m_bytesPerPixel, VsAllocPixelsZeroed);
    m_width = width;
    m_height = height;
}

void CPackedPixels::Free()
{
    VsFreePixels(m_bits);
    // Resetting the pointer keeps a later Free, such as the destructor's, from releasing the same
    // block twice.
    m_bits = nullptr;
    m_width = 0;
    m_height = 0;
}

BYTE* CPackedPixels::Release()
{
    BYTE* bits = m_bits;
    m_bits = nullptr;
    m_width = 0;
    m_height = 0;
    return bits;
}

void CPackedPixels::Clear()
{
    if (m_bits)
        VsZeroPixels(m_bits, ByteCount());
}

// The block passed in must not be the one already held, since that one is freed first.
void CPackedPixels::Adopt(BYTE* bits, int width, int height)
{
    Free();
    if (!bits)
        return;
    // A block with no picture in it is released: a negative side would make
    // every byte count wrap.
    if (width < 1 || height < 1) {
        VsFreePixels(bits);
        return;
    }
    m_bits = bits;
    m_width = width;
    m_height = height;
}

void CPackedPixels::CopyFrom(const CPackedPixels& source)
{
    if (&source == this || !source.IsValid() || source.m_bytesPerPixel != m_bytesPerPixel)
        return;
    CopyFromBuffer(source.m_bits, source.m_width, source.m_height);
}

// When the size changes, source must not point into this object's own block, which is freed before
// the copy. A new size with a side below 1 leaves the object empty.
void CPackedPixels::CopyFromBuffer(const BYTE* source, int width, int height)
{
    if (!source)
        return;
    // Every byte is written below: a new buffer need not be cleared first.
    if (!HasSize(width, height)) {
        Free();
        if (width < 1 || height < 1)
            return;
        m_bits = Allocate(width, height, m_bytesPerPixel, VsAllocPixels);
        m_width = width;
        m_height = height;
    }
    if (m_bits)
        VsCopyPixels(m_bits, source, ByteCount());
}

BITMAPINFO PackedBgraInfo(int width, int height)
{
    BITMAPINFO info;
    // The zeroed biSizeImage is valid for BI_RGB, where the size follows from the sides and the
    // bit count.
    std::memset(&info, 0, sizeof info);
    BITMAPINFOHEADER& header = info.bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    return info;
}
