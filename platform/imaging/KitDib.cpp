// Packed device-independent bitmaps: writing them from kit buffers, and
// reading them from blocks that other programs put on the clipboard.

#include "platform/imaging/DataBounds.h"
#include "platform/imaging/KitCommon.h"

#include <cstring>

using namespace kit;

namespace {

// Rows are padded to whole 32-bit words. Five pixels at 24 bits are 120 bits; (120 + 31) / 32 is 4
// words, so the stride is 16 bytes for 15 bytes of pixels. The product is taken in 64 bits so that
// width * bits does not wrap.
uint32_t DibStride(uint64_t width, uint32_t bits) { return static_cast<uint32_t>(((width * bits + 31) / 32) * 4); }

// Allocates header + table + rows and fills the header; null on a size past the limit.
BYTE* NewDib(HGLOBAL& block, UINT width, UINT height, uint32_t bits, uint32_t colors)
{
    const uint64_t stride = DibStride(width, bits);
    const uint64_t bytes = sizeof(BITMAPINFOHEADER) + uint64_t(colors) * 4 + stride * height;
    // The header keeps width and height as signed LONGs. A larger value would turn negative there,
    // and a negative height means top-down rows, so such sizes are refused before the allocation.
    if (bytes > kMaxBlockBytes || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return nullptr;
    // GHND zeroes the block. The writers below copy only pixel bytes, so the padding at the end of
    // each row stays zero because of this flag.
    block = GlobalAlloc(GHND, static_cast<size_t>(bytes));
    if (!block) return nullptr;
    BYTE* p = static_cast<BYTE*>(GlobalLock(block));
    BITMAPINFOHEADER h = {};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = static_cast<LONG>(width);
    // A positive height declares bottom-up rows, which is why each writer places source row y at
    // height - 1 - y.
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

// Copies the header out, so the source needs no alignment. The copy comes before any check of
// length, so the caller must know that 40 bytes are readable. Sizes of 40 to 1024 pass, which lets
// in the longer later headers and turns away the 12-byte core header.
bool ReadHeader(const void* dib, BITMAPINFOHEADER& h)
{
    if (!dib) return false;
    std::memcpy(&h, dib, sizeof h);
    return h.biSize >= sizeof(BITMAPINFOHEADER) && h.biSize <= 1024;
}

// Counts the zero bits below the lowest set bit: 0x07E0 gives 5 and 0xF800 gives 11. The test for
// a zero mask ends the loop, which would otherwise never meet a set bit.
int MaskShift(uint32_t mask)
{
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// Extracts one channel and hands its level and the largest possible level to ScaleLevel. With mask
// 0x7C00 and pixel 0x4000 the shift is 10, so it passes level 16 out of 31. An empty mask answers
// 0 before a maximum of 0 can reach ScaleLevel.
BYTE MaskValue(uint32_t pixel, uint32_t mask)
{
    if (!mask) return 0;
    const int shift = MaskShift(mask);
    const uint32_t max = mask >> shift;
    return kit::ScaleLevel((pixel & mask) >> shift, max);
}

} // namespace

// Builds a 24-bit bottom-up DIB without a colour table from top-down R, G, B rows. The caller
// receives the handle; on failure the answer is null and the last error tells bad arguments from
// lack of memory.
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
            // A 24-bit DIB stores blue first, so the outer two bytes change places.
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    _is6_SetLastError(IS_ERR_OK);
    return block;
}

// Shared by the 8-bit and 1-bit writers. The table holds exactly as many entries as biClrUsed
// says, and the rows start right behind it: 16 colours at 8 bits put them at 40 + 16 * 4 = 104. A
// count above 2^bits is refused, since no pixel could name the extra entries.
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
    // Bytes that hold pixels, without the padding of either side: 10 pixels at 1 bit are (10 + 7)
    // / 8 = 2 bytes, while the DIB stride is 4. Copying a full stride could read past the end of
    // the source row.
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
    // A 1-bit DIB is written with both table entries, so palette must point at two colours.
    return PaletteDib(src, width, height, rowBytes, 2, 1, palette);
}

// No block size is passed, so the caller must vouch for at least 40 readable bytes. Null or a
// header of unaccepted size answers 0.
long _is6_DIBWidth(const void* dib)
{
    BITMAPINFOHEADER h;
    return ReadHeader(dib, h) ? h.biWidth : 0;
}

// The sign is kept as stored: a top-down DIB answers a negative height.
long _is6_DIBHeight(const void* dib)
{
    BITMAPINFOHEADER h;
    return ReadHeader(dib, h) ? h.biHeight : 0;
}

namespace {

// Where the parts of a packed DIB lie, once its header has been checked
// against the block that holds it.
struct PackedDibLayout {
    UINT width = 0, height = 0;
    bool topDown = false;
    uint32_t bits = 0;
    // Channel order is red, green, blue. These defaults serve 32-bit pixels without bit fields;
    // ReadPackedDibLayout replaces them for the 16-bit and bit-field layouts.
    uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    // The offsets count from the start of the block. They are 64 bits wide so that sums of sizes
    // taken from the header can be compared with the block size without wrapping.
    uint64_t colors = 0, tableOffset = 0, rowsOffset = 0, stride = 0;
};

// Walks header, masks, colour table and rows in the order they lie in memory, moving offset along
// and holding it against dibBytes. The fields of d are filled on the way, so after a failure they
// may be partly set; rely on them only with IS_ERR_OK.
UINT ReadPackedDibLayout(const void* dib, size_t dibBytes, PackedDibLayout& d)
{
    BITMAPINFOHEADER h;
    // The order matters: ReadHeader copies 40 bytes, so the block must be known to hold them
    // first, and biSize can be compared only once it has been read.
    if (dibBytes < sizeof h || !ReadHeader(dib, h) || h.biSize > dibBytes) return IS_ERR_INVALIDBMP;
    d.bits = h.biBitCount;
    const bool bitfields = h.biCompression == BI_BITFIELDS;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN || h.biPlanes != 1) return IS_ERR_INVALIDBMP;
    const uint32_t bits = d.bits;
    if (!(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32)) return IS_ERR_INVALIDBMP;
    // Bit fields are accepted for 16 and 32 bits only. Run-length and other encodings get their
    // own error code, so a caller can tell an unsupported DIB from a broken one.
    if (!(h.biCompression == BI_RGB || (bitfields && (bits == 16 || bits == 32)))) return IS_ERR_BMPCOMPRESSION;
    d.width = static_cast<UINT>(h.biWidth);
    d.topDown = h.biHeight < 0;
    d.height = static_cast<UINT>(d.topDown ? -int64_t(h.biHeight) : h.biHeight);

    const BYTE* base = static_cast<const BYTE*>(dib);
    uint64_t offset = h.biSize;
    // Plain 16-bit pixels use five bits per channel, and the top bit takes no part.
    if (bits == 16 && !bitfields) d.masks[0] = 0x7C00, d.masks[1] = 0x03E0, d.masks[2] = 0x001F;
    if (bitfields) {
        // The masks follow a 40-byte header; later header versions carry them inside.
        if (h.biSize == sizeof(BITMAPINFOHEADER)) {
            if (offset + 12 > dibBytes) return IS_ERR_INVALIDBMP;
            std::memcpy(d.masks, base + offset, 12);
            offset += 12;
        } else if (h.biSize >= 52) {
            std::memcpy(d.masks, base + sizeof(BITMAPINFOHEADER), 12);
        }
    }
    // Above 8 bits a table may still be present as a hint for palette devices; it is skipped.
    d.colors = bits <= 8 && !h.biClrUsed ? (1u << bits) : h.biClrUsed;
    // _is6_DIBToRGB copies the table into 256 entries on its stack, so this limit must not be
    // raised without enlarging that array.
    if (d.colors > 256) return IS_ERR_INVALIDBMP;
    d.tableOffset = offset;
    offset += d.colors * 4;
    d.stride = DibStride(d.width, bits);
    // Testing offset first keeps dibBytes - offset from wrapping below zero. A 2 x 2 picture at 24
    // bits has a stride of 8 and needs 40 + 16 = 56 bytes.
    if (offset > dibBytes || d.stride * d.height > dibBytes - offset) return IS_ERR_INVALIDBMP;
    d.rowsOffset = offset;
    return IS_ERR_OK;
}

} // namespace

// Runs the same checks as _is6_DIBToRGB without reading pixels, so a caller can learn the
// dimensions and size its buffer first.
UINT kit::CheckDib(const void* dib, size_t dibBytes, UINT& width, UINT& height)
{
    PackedDibLayout d;
    const UINT code = ReadPackedDibLayout(dib, dibBytes, d);
    width = d.width;
    height = d.height;
    return code;
}

// Writes top-down R, G, B rows whichever way the DIB is stored. The layout is checked again here,
// so the call does not depend on an earlier CheckDib.
BOOL _is6_DIBToRGB(const void* dib, size_t dibBytes, BYTE* rgb, UINT rgbRowBytes, UINT)
{
    PackedDibLayout d;
    if (const UINT code = ReadPackedDibLayout(dib, dibBytes, d); code != IS_ERR_OK) return Fail(code);
    const UINT width = d.width, height = d.height;
    const uint32_t bits = d.bits;
    if (!ValidBuffer(rgb, width, height, rgbRowBytes, 24)) return Fail(IS_ERR_BADPARAM);

    const BYTE* base = static_cast<const BYTE*>(dib);
    const uint64_t colors = d.colors, stride = d.stride;
    RGBQUAD table[256] = {};
    // Only the entries present are copied; the rest of the array stays black.
    if (bits <= 8) std::memcpy(table, base + d.tableOffset, size_t(colors) * 4);
    for (UINT y = 0; y < height; ++y) {
        const BYTE* s = base + d.rowsOffset + stride * (d.topDown ? y : height - 1 - y);
        BYTE* o = rgb + size_t(y) * rgbRowBytes;
        for (UINT x = 0; x < width; ++x, o += 3) {
            if (bits <= 8) {
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 gives shift 4 and
                // x = 1 gives shift 0, both in byte 0; at 1 bit, x = 9 reads byte 1 with shift 8 -
                // (1 + 1) = 6.
                const UINT shift = 8 - bits * (x % (8 / bits) + 1);
                const UINT index = (s[size_t(x) * bits / 8] >> shift) & ((1u << bits) - 1);
                // A short table is legal, so a pixel may name an entry beyond it; such a pixel
                // becomes black.
                const RGBQUAD q = index < colors ? table[index] : RGBQUAD{0, 0, 0, 0};
                o[0] = q.rgbRed;
                o[1] = q.rgbGreen;
                o[2] = q.rgbBlue;
            } else if (bits == 24) {
                o[0] = s[x * 3 + 2];
                o[1] = s[x * 3 + 1];
                o[2] = s[x * 3];
            } else {
                uint32_t v = 0;
                // The 16-bit word is put together low byte first, as the DIB stores it.
                if (bits == 16) v = uint32_t(s[x * 2]) | uint32_t(s[x * 2 + 1]) << 8;
                else std::memcpy(&v, s + size_t(x) * 4, 4);
                o[0] = MaskValue(v, d.masks[0]);
                o[1] = MaskValue(v, d.masks[1]);
                o[2] = MaskValue(v, d.masks[2]);
            }
        }
    }
    return Succeed();
}
