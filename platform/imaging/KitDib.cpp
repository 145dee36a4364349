// Packed device-independent bitmaps: writing them from kit buffers, and
// reading them from blocks that other programs put on the clipboard.

#include "platform/imaging/DataBounds.h"
#include "platform/imaging/KitCommon.h"

#include <cstring>

using namespace kit;

namespace {

uint32_t DibStride(uint64_t width, uint32_t bits) { return static_cast<uint32_t>(((width * bits + 31) / 32) * 4); }

// Allocates header + table + rows and fills the header; null on a size past the limit.
BYTE* NewDib(HGLOBAL& block, UINT width, UINT height, uint32_t bits, uint32_t colors)
{
    const uint64_t stride = DibStride(width, bits);
    const uint64_t bytes = sizeof(BITMAPINFOHEADER) + uint64_t(colors) * 4 + stride * height;
    if (bytes > kMaxBlockBytes || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return nullptr;
    block = GlobalAlloc(GHND, static_cast<size_t>(bytes));
    if (!block) return nullptr;
    BYTE* p = static_cast<BYTE*>(GlobalLock(block));
    BITMAPINFOHEADER h = {};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = static_cast<LONG>(width);
    h.biHeight = static_cast<LONG>(height);
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bits);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(stride * height);
    h.biXPelsPerMeter = h.biYPelsPerMeter = 2835;
    h.biClrUsed = colors;
    std::memcpy(p, &h, sizeof h);
    return p;
}

bool ReadHeader(const void* dib, BITMAPINFOHEADER& h)
{
    if (!dib) return false;
    std::memcpy(&h, dib, sizeof h);
    return h.biSize >= sizeof(BITMAPINFOHEADER) && h.biSize <= 1024;
}

int MaskShift(uint32_t mask)
{
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

BYTE MaskValue(uint32_t pixel, uint32_t mask)
{
    if (!mask) return 0;
    const int shift = MaskShift(mask);
    const uint32_t max = mask >> shift;
    return kit::ScaleLevel((pixel & mask) >> shift, max);
}

} // namespace

HGLOBAL _is6_RGBToDIB(const BYTE* rgb, UINT width, UINT height, UINT rowBytes, UINT)
{
    if (!ValidBuffer(rgb, width, height, rowBytes, 24)) {
        _is6_SetLastError(IS_ERR_BADPARAM);
        return nullptr;
    }
    HGLOBAL block = nullptr;
    BYTE* p = NewDib(block, width, height, 24, 0);
    if (!p) {
        _is6_SetLastError(IS_ERR_MEM);
        return nullptr;
    }
    const uint32_t stride = DibStride(width, 24);
    BYTE* bits = p + sizeof(BITMAPINFOHEADER);
    for (UINT y = 0; y < height; ++y) {
        const BYTE* s = rgb + size_t(y) * rowBytes;
        BYTE* d = bits + size_t(height - 1 - y) * stride;
        for (UINT x = 0; x < width; ++x, s += 3, d += 3) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    _is6_SetLastError(IS_ERR_OK);
    return block;
}

static HGLOBAL PaletteDib(const BYTE* src, UINT width, UINT height, UINT rowBytes, UINT colors, uint32_t bits,
                          const RGBQUAD* palette)
{
    if (!ValidBuffer(src, width, height, rowBytes, bits) || !palette || colors == 0 || colors > (1u << bits)) {
        _is6_SetLastError(IS_ERR_BADPARAM);
        return nullptr;
    }
    HGLOBAL block = nullptr;
    BYTE* p = NewDib(block, width, height, bits, colors);
    if (!p) {
        _is6_SetLastError(IS_ERR_MEM);
        return nullptr;
    }
    std::memcpy(p + sizeof(BITMAPINFOHEADER), palette, size_t(colors) * 4);
    const uint32_t stride = DibStride(width, bits);
    const size_t packed = (size_t(width) * bits + 7) / 8;
    BYTE* rows = p + sizeof(BITMAPINFOHEADER) + size_t(colors) * 4;
    for (UINT y = 0; y < height; ++y) std::memcpy(rows + size_t(height - 1 - y) * stride, src + size_t(y) * rowBytes, packed);
    _is6_SetLastError(IS_ERR_OK);
    return block;
}

HGLOBAL _is6_8BitToDIB(const BYTE* src, UINT width, UINT height, UINT rowBytes, UINT colors, UINT outBits,
                       const RGBQUAD* palette, UINT, UINT)
{
    if (outBits != 8) {
        _is6_SetLastError(IS_ERR_BADPARAM);
        return nullptr;
    }
    return PaletteDib(src, width, height, rowBytes, colors, 8, palette);
}

HGLOBAL _is6_1BitToDIB(const BYTE* src, UINT width, UINT height, UINT rowBytes, const RGBQUAD* palette, UINT, UINT)
{
    return PaletteDib(src, width, height, rowBytes, 2, 1, palette);
}

long _is6_DIBWidth(const void* dib)
{
    BITMAPINFOHEADER h;
    return ReadHeader(dib, h) ? h.biWidth : 0;
}

long _is6_DIBHeight(const void* dib)
{
    BITMAPINFOHEADER h;
    return ReadHeader(dib, h) ? h.biHeight : 0;
}

BOOL _is6_DIBToRGB(const void* dib, size_t dibBytes, BYTE* rgb, UINT rgbRowBytes, UINT)
{
    BITMAPINFOHEADER h;
    if (dibBytes < sizeof h || !ReadHeader(dib, h) || h.biSize > dibBytes) return Fail(IS_ERR_INVALIDBMP);
    const uint32_t bits = h.biBitCount;
    const bool bitfields = h.biCompression == BI_BITFIELDS;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN || h.biPlanes != 1) return Fail(IS_ERR_INVALIDBMP);
    if (!(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32)) return Fail(IS_ERR_INVALIDBMP);
    if (!(h.biCompression == BI_RGB || (bitfields && (bits == 16 || bits == 32)))) return Fail(IS_ERR_BMPCOMPRESSION);
    const UINT width = static_cast<UINT>(h.biWidth);
    const bool topDown = h.biHeight < 0;
    const UINT height = static_cast<UINT>(topDown ? -int64_t(h.biHeight) : h.biHeight);
    if (!ValidBuffer(rgb, width, height, rgbRowBytes, 24)) return Fail(IS_ERR_BADPARAM);

    const BYTE* base = static_cast<const BYTE*>(dib);
    uint64_t offset = h.biSize;
    uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    if (bits == 16 && !bitfields) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    if (bitfields) {
        // The masks follow a 40-byte header; later header versions carry them inside.
        if (h.biSize == sizeof(BITMAPINFOHEADER)) {
            if (offset + 12 > dibBytes) return Fail(IS_ERR_INVALIDBMP);
            std::memcpy(masks, base + offset, 12);
            offset += 12;
        } else if (h.biSize >= 52) {
            std::memcpy(masks, base + sizeof(BITMAPINFOHEADER), 12);
        }
    }
    uint64_t colors = 0;
    if (bits <= 8) {
        colors = h.biClrUsed ? h.biClrUsed : (1u << bits);
        if (colors > 256) return Fail(IS_ERR_INVALIDBMP);
    } else {
        // A table may still be present as a hint for palette devices; skip it.
        colors = h.biClrUsed;
        if (colors > 256) return Fail(IS_ERR_INVALIDBMP);
    }
    const uint64_t tableOffset = offset;
    offset += colors * 4;
    const uint64_t stride = DibStride(width, bits);
    if (offset > dibBytes || stride * height > dibBytes - offset) return Fail(IS_ERR_INVALIDBMP);

    RGBQUAD table[256] = {};
    if (bits <= 8) std::memcpy(table, base + tableOffset, size_t(colors) * 4);
    for (UINT y = 0; y < height; ++y) {
        const BYTE* s = base + offset + stride * (topDown ? y : height - 1 - y);
        BYTE* d = rgb + size_t(y) * rgbRowBytes;
        for (UINT x = 0; x < width; ++x, d += 3) {
            if (bits <= 8) {
                const UINT shift = 8 - bits * (x % (8 / bits) + 1);
                const UINT index = (s[size_t(x) * bits / 8] >> shift) & ((1u << bits) - 1);
                const RGBQUAD q = index < colors ? table[index] : RGBQUAD{0, 0, 0, 0};
                d[0] = q.rgbRed;
                d[1] = q.rgbGreen;
                d[2] = q.rgbBlue;
            } else if (bits == 24) {
                d[0] = s[x * 3 + 2];
                d[1] = s[x * 3 + 1];
                d[2] = s[x * 3];
            } else {
                uint32_t v = 0;
                if (bits == 16) v = uint32_t(s[x * 2]) | uint32_t(s[x * 2 + 1]) << 8;
                else std::memcpy(&v, s + size_t(x) * 4, 4);
                d[0] = MaskValue(v, masks[0]);
                d[1] = MaskValue(v, masks[1]);
                d[2] = MaskValue(v, masks[2]);
            }
        }
    }
    return Succeed();
}
