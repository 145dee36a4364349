// BMP reading: Windows and OS/2 headers, 1 to 32 bits, RLE4, RLE8, bit fields.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitByteReader.h"
#include "platform/imaging/KitLimits.h"
#include "platform/imaging/KitPicture.h"
#include "platform/imaging/KitReading.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

using kit::ByteReader;
using kit::Layout;
using kit::Picture;

// Like BI_BITFIELDS but with a fourth mask for alpha, so four masks instead of three follow a
// 40-byte header.
constexpr DWORD kBiAlphaBitfields = 6;
// A run draws at most 255 pixels for its two bytes. Skips and an early end
// could claim more, but no writer leaves most of a picture to them.
constexpr kit::Expansion kRunLengthMost{255, 2};

struct BmpHeader {
    uint64_t pixelOffset = 0;
    UINT width = 0;
    UINT height = 0;
    bool topDown = false;
    UINT bits = 0;
    UINT compression = BI_RGB;
    DWORD masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    UINT paletteCount = 0;
    RGBQUAD palette[256];
    LONG xPerMetre = 0;
    LONG yPerMetre = 0;
};

bool ValidDepth(UINT bits, UINT compression)
{
    switch (compression) {
    case BI_RGB: return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case BI_RLE8: return bits == 8;
    case BI_RLE4: return bits == 4;
    case BI_BITFIELDS:
    case kBiAlphaBitfields: return bits == 16 || bits == 32;
    }
    return false;
}

UINT ReadHeader(ByteReader& r, BmpHeader& h)
{
    const WORD magic = r.U16LE();
    r.Skip(8);
    const DWORD offBits = r.U32LE();
    const DWORD infoSize = r.U32LE();
    // The letters "BM" read as a little-endian word give 0x4D42. A short read yields zeros and
    // clears ok(), so one test covers all the fields above.
    if (!r.ok() || magic != 0x4D42) return IS_ERR_INVALIDBMP;
    // The 12-byte OS/2 header has 16-bit unsigned sides, no compression field and three-byte
    // palette entries.
    bool core = infoSize == 12;
    if (!core && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124) {
        return IS_ERR_INVALIDBMP;
    }
    LONG width, height;
    if (core) {
        width = r.U16LE();
        height = r.U16LE();
        r.U16LE();
        h.bits = r.U16LE();
    } else {
        width = LONG(r.U32LE());
        height = LONG(r.U32LE());
        r.U16LE();
        h.bits = r.U16LE();
        h.compression = r.U32LE();
        r.U32LE();
        h.xPerMetre = LONG(r.U32LE());
        h.yPerMetre = LONG(r.U32LE());
        h.paletteCount = r.U32LE();
        r.U32LE();
        // Headers of 52 bytes carry red, green and blue masks; from 56 bytes on, alpha as well.
        const int masksInHeader = infoSize >= 56 ? 4 : infoSize >= 52 ? 3 : 0;
        for (int i = 0; i < masksInHeader; ++i) h.masks[i] = r.U32LE();
        // Skips whatever the longer headers hold beyond the masks, so that Offset() stands at the
        // header's end, where the palette or the separate masks begin.
        r.SeekTo(14 + infoSize);
        if (infoSize == 40 && (h.compression == BI_BITFIELDS || h.compression == kBiAlphaBitfields)) {
            const int n = h.compression == BI_BITFIELDS ? 3 : 4;
            for (int i = 0; i < n; ++i) h.masks[i] = r.U32LE();
        }
    }
    // INT_MIN is refused because its negation below would overflow.
    if (!r.ok() || width <= 0 || height == 0 || height == INT_MIN) return IS_ERR_INVALIDBMP;
    h.topDown = height < 0;
    h.width = UINT(width);
    h.height = UINT(height < 0 ? -height : height);
    if (!kit::SizeAllowed(h.width, h.height)) return IS_ERR_INVALIDBMP;
    if (h.compression > kBiAlphaBitfields || (h.compression > BI_BITFIELDS && h.compression != kBiAlphaBitfields)) {
        return IS_ERR_BMPCOMPRESSION;
    }
    if (!ValidDepth(h.bits, h.compression)) return IS_ERR_INVALIDBMP;
    // ReadRunLength draws from the bottom row upwards only, so a top-down run-length picture
    // cannot be decoded.
    if (h.topDown && (h.compression == BI_RLE4 || h.compression == BI_RLE8)) return IS_ERR_INVALIDBMP;

    if (h.bits <= 8) {
        const UINT full = 1u << h.bits;
        const UINT stored = h.paletteCount ? h.paletteCount : full;
        // Capping at 2^bits keeps the count within palette[256]; a 4-bit file that claims 200
        // colours gets 16.
        h.paletteCount = stored > full ? full : stored;
        const UINT entryBytes = core ? 3 : 4;
        // The colours-used field may claim more entries than lie before the
        // pixels; those bytes are pixels, not colours.
        const uint64_t tableStart = r.Offset();
        if (offBits > tableStart && (offBits - tableStart) / entryBytes < h.paletteCount) {
            // With a 40-byte header the table starts at 54, so a pixel offset of 118 leaves room
            // for (118 - 54) / 4 = 16 entries, even if an 8-bit file claims 256.
            h.paletteCount = UINT((offBits - tableStart) / entryBytes);
        }
        for (UINT i = 0; i < h.paletteCount; ++i) {
            BYTE e[4] = {0, 0, 0, 0};
            r.Bytes(e, entryBytes);
            // File entries are in blue, green, red order, the same as RGBQUAD. The fourth byte is
            // stored as 0 whatever the file holds.
            h.palette[i] = RGBQUAD{e[0], e[1], e[2], 0};
        }
    } else {
        h.paletteCount = 0;
    }
    if (!r.ok()) return IS_ERR_INVALIDBMP;
    // Some writers leave the offset 0 or wrong; the pixels then follow the palette.
    h.pixelOffset = offBits >= r.Offset() ? offBits : r.Offset();
    if (h.pixelOffset > r.SizeFromBase()) return IS_ERR_INVALIDBMP;
    return IS_ERR_OK;
}

// One colour field of a 16-bit or 32-bit pixel, widened or narrowed to 8 bits. Mask 0x7C00 gives
// shift 10 and max 31, so a field value of 16 becomes 16 × 255 / 31 = 131.
struct Channel {
    DWORD mask = 0;
    int shift = 0;
    uint64_t max = 0;

    explicit Channel(DWORD m) : mask(m)
    {
        // A zero mask has no lowest set bit, and the search below would never find one. max stays
        // 0, which From takes to mean that the field is absent.
        if (!mask) return;
        while (!((mask >> shift) & 1)) ++shift;
        max = mask >> shift;
    }
    BYTE From(DWORD pixel, BYTE missing) const
    {
        if (!max) return missing;
        return kit::ScaleLevel((pixel & mask) >> shift, max);
    }
};

// Turns one stored row into the picture's layout: a byte per index up to 8 bits, R, G, B for 24
// bits, and R, G, B, A for 16 and 32 bits.
void DecodeRow(const BmpHeader& h, const BYTE* in, BYTE* out)
{
    const UINT w = h.width;
    if (h.bits <= 8) {
        const UINT perByte = 8 / h.bits;
        const BYTE valueMask = BYTE((1u << h.bits) - 1);
        for (UINT x = 0; x < w; ++x) {
            // The leftmost pixel sits in the highest bits. At 4 bits pixel 0 is shifted by 4 and
            // pixel 1 by 0; at 1 bit pixel 10 is read from byte 1 with shift 5.
            const UINT shift = (perByte - 1 - x % perByte) * h.bits;
            out[x] = BYTE((in[x / perByte] >> shift) & valueMask);
        }
        return;
    }
    if (h.bits == 24) {
        for (UINT x = 0; x < w; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
        return;
    }
    const Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]), alpha(h.masks[3]);
    for (UINT x = 0; x < w; ++x, out += 4) {
        const DWORD pixel = h.bits == 16 ? DWORD(in[2 * x] | in[2 * x + 1] << 8)
                                         : DWORD(in[4 * x]) | DWORD(in[4 * x + 1]) << 8 |
                                               DWORD(in[4 * x + 2]) << 16 | DWORD(in[4 * x + 3]) << 24;
        out[0] = red.From(pixel, 0);
        out[1] = green.From(pixel, 0);
        out[2] = blue.From(pixel, 0);
        // Without an alpha mask the pixel is opaque, whereas a missing colour mask gives 0.
        out[3] = alpha.From(pixel, 255);
    }
}

void SetDefaultMasks(BmpHeader& h)
{
    // Bit-field files keep the masks read from the file. For plain files the defaults replace any
    // masks a longer header held.
    if (h.compression != BI_RGB) return;
    if (h.bits == 16) {
        h.masks[0] = 0x7C00;
        h.masks[1] = 0x03E0;
        h.masks[2] = 0x001F;
        h.masks[3] = 0;
    } else if (h.bits == 32) {
        h.masks[0] = 0x00FF0000;
        h.masks[1] = 0x0000FF00;
        h.masks[2] = 0x000000FF;
        // The fourth byte is taken as alpha for now; OpaqueWhenAlphaUnused decides after decoding
        // whether it really was.
        h.masks[3] = 0xFF000000;
    }
}

// A 32-bit file without bit fields whose fourth bytes are all 0 carries no alpha.
void OpaqueWhenAlphaUnused(const BmpHeader& h, Picture& picture)
{
    if (h.bits != 32 || h.compression != BI_RGB) return;
    for (UINT y = 0; y < picture.Height(); ++y) {
        const BYTE* row = picture.Row(y);
        for (UINT x = 0; x < picture.Width(); ++x) {
            // A single non-zero alpha anywhere proves the channel is in use, and the whole picture
            // is then left as decoded.
            if (row[4 * x + 3]) return;
        }
    }
    for (UINT y = 0; y < picture.Height(); ++y) {
        BYTE* row = picture.Row(y);
        for (UINT x = 0; x < picture.Width(); ++x) row[4 * x + 3] = 255;
    }
}

UINT ReadUncompressed(ByteReader& r, const BmpHeader& h, Picture& picture)
{
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 × 4 =
    // 16 bytes. The 64-bit product cannot overflow for 32-bit widths at these depths.
    const uint64_t stride = (uint64_t(h.width) * h.bits + 31) / 32 * 4;
    // Testing the full size first means a truncated file fails before the row buffer is made or
    // any row is decoded.
    if (stride * h.height > r.Remaining()) return IS_ERR_INVALIDBMP;
    std::vector<BYTE> row(stride);
    for (UINT i = 0; i < h.height; ++i) {
        if (!r.Bytes(row.data(), row.size())) return IS_ERR_INVALIDBMP;
        // Files store the bottom row first unless the height was negative, while the picture has
        // its top row first.
        DecodeRow(h, row.data(), picture.Row(h.topDown ? i : h.height - 1 - i));
    }
    return IS_ERR_OK;
}

// RLE4 and RLE8 draw into a picture that starts at index 0; runs past the right
// edge are clipped and the stream must end with its end-of-bitmap code.
UINT ReadRunLength(ByteReader& r, const BmpHeader& h, Picture& picture)
{
    const bool four = h.compression == BI_RLE4;
    // A 1000 × 1000 picture needs at least 7843 bytes of run data to pass this test.
    if (!kit::DataCanHold(uint64_t(h.width) * h.height, r.Remaining(), kRunLengthMost)) return IS_ERR_INVALIDBMP;
    // Even a one-pixel-per-run encoding needs no more than this.
    const uint64_t useful = 2 * uint64_t(h.width) * h.height + 4 * uint64_t(h.height) + 1024;
    std::vector<BYTE> data(static_cast<size_t>(std::min(r.Remaining(), useful)));
    if (!r.Bytes(data.data(), data.size())) return IS_ERR_INVALIDBMP;

    size_t at = 0;
    uint64_t x = 0, y = 0;
    auto put = [&](BYTE index) {
        // x goes on counting past the right edge, so an overlong run is dropped there and does not
        // wrap into the next row. Only an end-of-line code or a skip changes y.
        if (x < h.width && y < h.height) picture.Row(UINT(h.height - 1 - y))[x] = index;
        ++x;
    };
    // The loop also ends, with success, when end-of-line codes or skips carry y past the last row
    // before an end-of-bitmap code is met.
    while (y < h.height) {
        // Each advance of at is checked against the data left, so at never exceeds the size and
        // this subtraction cannot wrap.
        if (data.size() - at < 2) return IS_ERR_INVALIDBMP;
        const BYTE count = data[at], value = data[at + 1];
        at += 2;
        if (count) {
            // An RLE4 run alternates the two halves of its value, high half first: count 5 with
            // value 0x12 draws 1, 2, 1, 2, 1.
            for (UINT i = 0; i < count; ++i) put(four ? BYTE(i & 1 ? value & 15 : value >> 4) : value);
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return IS_ERR_OK;
        } else if (value == 2) {
            // A skip moves right and up by the next two bytes; the pixels passed over keep index
            // 0.
            if (data.size() - at < 2) return IS_ERR_INVALIDBMP;
            x += data[at];
            y += data[at + 1];
            at += 2;
        } else {
            // Here value is a count of literal pixels, padded to an even number of bytes. Five
            // RLE4 pixels take 3 bytes and occupy 4.
            const size_t bytes = four ? (value + 1) / 2 : value;
            const size_t padded = bytes + (bytes & 1);
            if (data.size() - at < padded) return IS_ERR_INVALIDBMP;
            for (UINT i = 0; i < value; ++i) {
                put(four ? BYTE(i & 1 ? data[at + i / 2] & 15 : data[at + i / 2] >> 4) : data[at + i]);
            }
            at += padded;
        }
    }
    return IS_ERR_OK;
}

// Expects a header that ReadHeader has accepted. Masks must be set before any row is decoded, and
// the alpha check needs the finished picture.
UINT Decode(ByteReader& r, BmpHeader& h, Picture& picture)
{
    SetDefaultMasks(h);
    // 16-bit pixels are widened to four bytes, because DecodeRow writes them through the same
    // masks as 32-bit ones.
    const Layout layout = h.bits <= 8 ? Layout::Indexed8 : h.bits == 24 ? Layout::Rgb24 : Layout::Rgba32;
    const bool runLength = h.compression == BI_RLE4 || h.compression == BI_RLE8;
    // Run-length pictures start at index 0; fresh zeroed pages are only committed where runs land.
    if (UINT error = picture.Allocate(h.width, h.height, layout, runLength)) return error;
    std::memcpy(picture.palette, h.palette, sizeof h.palette);
    picture.paletteCount = h.paletteCount;
    // ReadHeader leaves the reader after the palette, but the pixels may start later.
    if (!r.SeekTo(h.pixelOffset)) return IS_ERR_INVALIDBMP;
    if (UINT error = runLength ? ReadRunLength(r, h, picture) : ReadUncompressed(r, h, picture)) return error;
    OpaqueWhenAlphaUnused(h, picture);
    return IS_ERR_OK;
}

} // namespace

BOOL _is6_GetBMPDims(HISSRC source, UINT* width, UINT* height, UINT* bitsPerPixel, KitResolution* resolution)
{
    BmpHeader h;
    if (!kit::QueryHeader(source, h, ReadHeader)) return FALSE;
    if (width) *width = h.width;
    if (height) *height = h.height;
    if (bitsPerPixel) *bitsPerPixel = h.bits;
    if (resolution) {
        // One positive axis is enough to count as stated; the other is then passed on as it is,
        // even when 0.
        const bool stated = h.xPerMetre > 0 || h.yPerMetre > 0;
        *resolution = KitResolution{stated ? double(h.xPerMetre) : 0.0, stated ? double(h.yPerMetre) : 0.0,
                                    stated ? UINT(IS6_RES_BMP_PER_METRE) : UINT(IS6_RES_BMP_NONE)};
    }
    _is6_SetLastError(IS_ERR_OK);
    return TRUE;
}

BOOL _is6_GetBMPPalette(HISSRC source, UINT* count, RGBQUAD* palette, UINT flags)
{
    BmpHeader h;
    if (!kit::QueryHeader(source, h, ReadHeader)) return FALSE;
    return kit::AnswerPalette(h.palette, h.paletteCount, count, palette);
}

HGLOBAL _is6_ReadBMP(HISSRC source, UINT* width, UINT* height, UINT bitsPerPixel, RGBQUAD* palette, UINT flags)
{
    return kit::ReadPicture(source, bitsPerPixel, width, height, palette, [](ByteReader& r, Picture& picture) {
        BmpHeader h;
        UINT error = ReadHeader(r, h);
        // The header and the pixels share one reader, and Decode runs only once the header has
        // been accepted.
        return error ? error : Decode(r, h, picture);
    });
}
