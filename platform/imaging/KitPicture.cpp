/*
 * Holds one decoded picture in a single global memory block and hands it out at the bit depth
 * asked for. A picture starts empty; Allocate gives it a block and a layout, the rows and palette
 * are then filled through the class's public members, and Deliver passes the block on, converted
 * if needed. The block has one owner at a time: the picture until Deliver succeeds, the caller
 * afterwards.
 */
#include "platform/imaging/KitPicture.h"

#include "platform/imaging/KitLimits.h"

#include <cstring>

namespace kit {

namespace {

size_t BytesPerPixel(Layout layout)
{
    switch (layout) {
    case Layout::Indexed8: return 1;
    case Layout::Rgb24: return 3;
    case Layout::Rgba32: return 4;
    case Layout::Rgb48: return 6;
    }
    return 4;
}

BYTE* NewBlock(size_t bytes, bool zeroed = false)
{
    // GMEM_FIXED is zero, so GMEM_ZEROINIT alone also gives fixed memory, whose handle is its
    // address.
    return static_cast<BYTE*>(GlobalAlloc(zeroed ? GMEM_ZEROINIT : GMEM_FIXED, bytes));
}

bool AllIndicesBelowTwo(const Picture& picture)
{
    for (UINT y = 0; y < picture.Height(); ++y) {
        const BYTE* row = picture.Row(y);
        for (UINT x = 0; x < picture.Width(); ++x) {
            if (row[x] > 1) return false;
        }
    }
    return true;
}

} // namespace

UINT GreyRamp(RGBQUAD* palette, UINT entries)
{
    // At least 2 keeps the divisor n - 1 above zero; 4 entries give 0, 85, 170 and 255.
    const UINT n = entries < 2 ? 2 : entries > 256 ? 256 : entries;
    for (UINT i = 0; i < n; ++i) {
        const BYTE v = BYTE(i * 255 / (n - 1));
        palette[i] = RGBQUAD{v, v, v, 0};
    }
    return n;
}

Picture::Picture()
{
    std::memset(palette, 0, sizeof palette);
}

Picture::~Picture()
{
    GlobalFree(m_pixels);
}

UINT Picture::Allocate(UINT width, UINT height, Layout layout, bool zeroed)
{
    // The old block goes first, so a refused size or a failed allocation leaves an empty picture,
    // not the former one.
    GlobalFree(m_pixels);
    m_pixels = nullptr;
    m_width = m_height = 0;
    if (!SizeAllowed(width, height)) return IS_ERR_BADPARAM;
    // Sixteen-bit channels take more than the 4 bytes a pixel SizeAllowed counts with.
    if (layout == Layout::Rgb48 && uint64_t(width) * height * 6 > MaxPixelBytes()) return IS_ERR_BADPARAM;
    const size_t rowBytes = size_t(width) * BytesPerPixel(layout);
    m_pixels = NewBlock(rowBytes * height, zeroed);
    if (!m_pixels) return IS_ERR_MEM;
    m_width = width;
    m_height = height;
    m_rowBytes = rowBytes;
    m_layout = layout;
    return IS_ERR_OK;
}

void Picture::SetGreyPalette(UINT entries)
{
    paletteCount = GreyRamp(palette, entries);
}

HGLOBAL Picture::Deliver(UINT bitsPerPixel, UINT* width, UINT* height, RGBQUAD* paletteOut)
{
    const bool indexed = m_layout == Layout::Indexed8;
    const bool direct = (bitsPerPixel == 8 && indexed) || (bitsPerPixel == 24 && m_layout == Layout::Rgb24) ||
                        (bitsPerPixel == 32 && m_layout == Layout::Rgba32) ||
                        (bitsPerPixel == 48 && m_layout == Layout::Rgb48);
    // One bit a pixel needs indices of 0 and 1 only; 48-bit pixels are not reduced, and only
    // indexed pixels can leave at 8 bits.
    const bool convertible = (bitsPerPixel == 1 && indexed && AllIndicesBelowTwo(*this)) ||
                             ((bitsPerPixel == 24 || bitsPerPixel == 32) && m_layout != Layout::Rgb48);
    if (!m_pixels || (!direct && !convertible)) {
        _is6_SetLastError(m_pixels ? IS_ERR_DEPTHMISMATCH : IS_ERR_BADPARAM);
        return nullptr;
    }
    BYTE* out = m_pixels;
    if (!direct) {
        const size_t outRow = size_t(PackedRowBytes(m_width, bitsPerPixel));
        out = NewBlock(outRow * m_height);
        if (!out) {
            _is6_SetLastError(IS_ERR_MEM);
            return nullptr;
        }
        for (UINT y = 0; y < m_height; ++y) {
            const BYTE* in = Row(y);
            BYTE* o = out + outRow * y;
            if (bitsPerPixel == 1) {
                // The new block is not zeroed, and the pixels are ORed in.
                std::memset(o, 0, outRow);
                // The leftmost pixel takes the highest bit: x = 10 lands in byte 1, shifted left
                // by 5.
                for (UINT x = 0; x < m_width; ++x) o[x >> 3] |= BYTE(in[x] << (7 - (x & 7)));
                continue;
            }
            const size_t step = bitsPerPixel / 8;
            for (UINT x = 0; x < m_width; ++x, o += step) {
                if (indexed) {
                    const RGBQUAD& c = palette[in[x]];
                    o[0] = c.rgbRed;
                    o[1] = c.rgbGreen;
                    o[2] = c.rgbBlue;
                } else {
                    const BYTE* p = in + x * (m_layout == Layout::Rgba32 ? 4 : 3);
                    o[0] = p[0];
                    o[1] = p[1];
                    o[2] = p[2];
                }
                if (step == 4) o[3] = m_layout == Layout::Rgba32 ? in[x * 4 + 3] : 255;
            }
        }
        GlobalFree(m_pixels);
    }
    // Ownership has passed to the caller; the null keeps the destructor from freeing the block.
    m_pixels = nullptr;
    if (width) *width = m_width;
    if (height) *height = m_height;
    // All 256 entries are copied whatever paletteCount says, so paletteOut needs room for them.
    if (paletteOut && indexed) std::memcpy(paletteOut, palette, sizeof palette);
    _is6_SetLastError(IS_ERR_OK);
    return out;
}

} // namespace kit
