// TGA reading: colour-mapped, true colour and grey, plain or run-length, any origin.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitByteReader.h"
#include "platform/imaging/KitLimits.h"
#include "platform/imaging/KitPicture.h"
#include "platform/imaging/KitReading.h"
#include "platform/imaging/KitTga.h"

#include <cstring>

namespace {

using kit::ByteReader;
using kit::Layout;
using kit::Picture;
using kit::TgaHeader;

struct TgaFile {
    TgaHeader header;
    RGBQUAD palette[256] = {};
    // Stays 0 for true colour and 16-bit grey, which have no indices.
    UINT paletteCount = 0;
};

// Colour of a 15/16-bit value (x RRRRR GGGGG BBBBB) or of 24/32-bit bytes B, G, R (, A).
RGBQUAD ColorOf(const BYTE* p, UINT depth)
{
    if (depth <= 16) {
        const UINT v = p[0] | p[1] << 8;
        // Widens 5 bits to 8 so that 31 becomes 255 and 16 becomes 131; the top bit is ignored.
        return RGBQUAD{BYTE((v & 31) * 255 / 31), BYTE((v >> 5 & 31) * 255 / 31), BYTE((v >> 10 & 31) * 255 / 31), 255};
    }
    return RGBQUAD{p[0], p[1], p[2], BYTE(depth == 32 ? p[3] : 255)};
}

UINT ReadHead(ByteReader& r, TgaFile& f)
{
    BYTE bytes[TgaHeader::kBytes];
    r.Bytes(bytes, sizeof bytes);
    f.header.Parse(bytes);
    const TgaHeader& h = f.header;
    if (!r.ok() || !h.Readable() || !kit::SizeAllowed(h.width, h.height)) return IS_ERR_BADTGA;
    r.Skip(h.idLength);
    if (h.colorMapType) {
        const UINT entryBytes = (h.colorMapDepth + 7u) / 8u;
        // Entries are read even when they are not kept, because the pixels start after the whole
        // map. With first 250 and length 10, entries 250 to 255 are stored and the last four are
        // dropped.
        for (UINT i = 0; i < h.colorMapLength; ++i) {
            BYTE e[4] = {0, 0, 0, 0};
            if (!r.Bytes(e, entryBytes)) break;
            const UINT index = h.colorMapFirst + i;
            if (h.ColorMapped() && index < 256) {
                const RGBQUAD c = ColorOf(e, h.colorMapDepth);
                // Clears the fourth byte, which ColorOf sets to an alpha value.
                f.palette[index] = RGBQUAD{c.rgbBlue, c.rgbGreen, c.rgbRed, 0};
            }
        }
        const UINT mapEnd = UINT(h.colorMapFirst) + h.colorMapLength;
        if (h.ColorMapped()) f.paletteCount = mapEnd > 256 ? 256 : mapEnd;
    }
    if (h.Grey() && h.depth == 8) {
        for (UINT i = 0; i < 256; ++i) f.palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
        f.paletteCount = 256;
    }
    return r.ok() ? IS_ERR_OK : IS_ERR_BADTGA;
}

// Writes as many bytes as the layout chosen by LayoutOf has for a pixel: 1 for indices, 4 for
// 16-bit grey and 32-bit colour, 3 for the rest. The two functions must change together.
void StorePixel(const TgaHeader& h, const BYTE* p, BYTE* out)
{
    if (h.ColorMapped() || (h.Grey() && h.depth == 8)) {
        out[0] = p[0];
    } else if (h.Grey()) {
        out[0] = out[1] = out[2] = p[0];
        out[3] = p[1];
    } else {
        const RGBQUAD c = ColorOf(p, h.depth);
        out[0] = c.rgbRed;
        out[1] = c.rgbGreen;
        out[2] = c.rgbBlue;
        // The low four descriptor bits count the alpha bits; at 0 the fourth byte carries no alpha
        // and the pixel is made opaque.
        if (h.depth == 32) out[3] = (h.descriptor & 15) ? c.rgbReserved : 255;
    }
}

UINT DecodePixels(ByteReader& r, const TgaHeader& h, Picture& picture)
{
    const UINT w = h.width, height = h.height;
    const UINT inBytes = h.PixelBytes();
    // The width is not 0 here, since Readable refuses that.
    const size_t outBytes = picture.RowBytes() / w;
    const bool fromTop = h.descriptor & 0x20, fromRight = h.descriptor & 0x10;
    kit::ChunkReader in(r);
    BYTE pixel[4] = {0, 0, 0, 0};
    // Both counts live outside the row loop, so a packet may run across the end of a row. At most
    // one of them is above 0.
    UINT repeat = 0, literal = 0;
    for (UINT fileRow = 0; fileRow < height; ++fileRow) {
        BYTE* row = picture.Row(fromTop ? fileRow : height - 1 - fileRow);
        for (UINT i = 0; i < w; ++i) {
            if (h.RunLength() && !repeat && !literal) {
                BYTE packet;
                if (!in.Next(packet)) return IS_ERR_BADTGA;
                if (packet & 0x80) {
                    // A count byte of 0x82 gives 3 pixels of one value, while 0x02 announces 3
                    // separate values.
                    repeat = (packet & 0x7F) + 1u;
                    if (!in.Take(pixel, inBytes)) return IS_ERR_BADTGA;
                } else {
                    literal = packet + 1u;
                }
            }
            // A plain file leaves both counts at 0 and so takes a fresh pixel each time.
            if (repeat) {
                --repeat;
            } else {
                if (literal) --literal;
                if (!in.Take(pixel, inBytes)) return IS_ERR_BADTGA;
            }
            StorePixel(h, pixel, row + (fromRight ? w - 1 - i : i) * outBytes);
        }
    }
    return IS_ERR_OK;
}

// A run packet gives 128 pixels for a count byte and one pixel.
bool FitsData(const TgaHeader& h, uint64_t bytes)
{
    // A run-length file is measured in pixels, a plain one in bytes.
    const uint64_t pixels = uint64_t(h.width) * h.height;
    if (h.RunLength()) return kit::DataCanHold(pixels, bytes, kit::Expansion{128, 1u + h.PixelBytes()});
    return pixels * h.PixelBytes() <= bytes;
}

Layout LayoutOf(const TgaHeader& h)
{
    if (h.ColorMapped() || (h.Grey() && h.depth == 8)) return Layout::Indexed8;
    if (h.Grey() || h.depth == 32) return Layout::Rgba32;
    return Layout::Rgb24;
}

} // namespace

BOOL _is6_GetTGADims(HISSRC source, UINT* width, UINT* height, UINT* bitsPerPixel)
{
    TgaFile f;
    if (!kit::QueryHeader(source, f, ReadHead)) return FALSE;
    if (width) *width = f.header.width;
    if (height) *height = f.header.height;
    // This is the depth in the file, which may be 15 or 16 although such pixels are decoded to 24
    // bits.
    if (bitsPerPixel) *bitsPerPixel = f.header.depth;
    _is6_SetLastError(IS_ERR_OK);
    return TRUE;
}

BOOL _is6_GetTGAPalette(HISSRC source, UINT* count, RGBQUAD* palette, UINT flags)
{
    TgaFile f;
    if (!kit::QueryHeader(source, f, ReadHead)) return FALSE;
    return kit::AnswerPalette(f.palette, f.paletteCount, count, palette);
}

HGLOBAL _is6_ReadTGA(HISSRC source, UINT* width, UINT* height, UINT bitsPerPixel, RGBQUAD* palette, UINT flags)
{
    return kit::ReadPicture(source, bitsPerPixel, width, height, palette, [](ByteReader& r, Picture& picture) {
        TgaFile f;
        UINT error = ReadHead(r, f);
        // Comes before Allocate so that a header alone cannot claim the memory: 1000 x 1000 pixels
        // of 24 bits without run-length need 3,000,000 bytes left in the source.
        if (!error && !FitsData(f.header, r.Remaining())) error = IS_ERR_BADTGA;
        if (!error) error = picture.Allocate(f.header.width, f.header.height, LayoutOf(f.header));
        if (!error) error = DecodePixels(r, f.header, picture);
        std::memcpy(picture.palette, f.palette, sizeof f.palette);
        picture.paletteCount = f.paletteCount;
        return error;
    });
}
