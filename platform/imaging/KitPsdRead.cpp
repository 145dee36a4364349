// PSD reading: the flattened composite that follows the layers.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitByteReader.h"
#include "platform/imaging/KitLimits.h"
#include "platform/imaging/KitPicture.h"
#include "platform/imaging/KitReading.h"

#include <cstring>
#include <vector>

namespace {

using kit::ByteReader;
using kit::Layout;
using kit::Picture;

// Turns the merged image of a Photoshop file into a Picture. ReadHeader parses the fixed header
// and the colour-mode section into a PsdHeader. Decode then has to carry on with the same reader,
// because it starts at the image resources; it skips to the composite and unpacks it one channel
// row at a time, and StoreRow spreads each row over interleaved pixels. The two query functions
// stop after ReadHeader, so they also answer for modes and depths that the full read refuses as
// unsupported.
enum Mode : UINT { kBitmap = 0, kGrey = 1, kIndexed = 2, kRgb = 3, kDuotone = 8 };

struct PsdHeader {
    UINT channels = 0;
    UINT width = 0;
    UINT height = 0;
    UINT depth = 0;
    UINT mode = 0;
    RGBQUAD palette[256] = {};
    UINT paletteCount = 0;

    // Decode and StoreRow rely on this having passed: they handle depths of 1, 8 and 16 only. A
    // bitmap needs no channel test, as ReadHeader has already refused a count of zero.
    bool Supported() const
    {
        if (mode == kBitmap) return depth == 1;
        return (mode == kGrey || mode == kIndexed || mode == kRgb || mode == kDuotone) &&
               (depth == 8 || (depth == 16 && mode != kIndexed)) && channels >= (mode == kRgb ? 3u : 1u);
    }
    // Channels of the composite that make the picture: grey or index, or red, green, blue and alpha.
    UINT UsedChannels() const { return mode == kRgb ? (channels >= 4 ? 4 : 3) : 1; }
    size_t PlaneRowBytes() const { return size_t(kit::PackedRowBytes(width, depth)); }
};

// Reads the header and the colour-mode section, and leaves the reader at the
// image resources.
UINT ReadHeader(ByteReader& r, PsdHeader& h)
{
    const DWORD magic = r.U32BE();
    const WORD version = r.U16BE();
    r.Skip(6);
    h.channels = r.U16BE();
    // Height is stored before width.
    h.height = r.U32BE();
    h.width = r.U32BE();
    h.depth = r.U16BE();
    h.mode = r.U16BE();
    const DWORD modeDataBytes = r.U32BE();
    if (!r.ok() || magic != 0x38425053 || version != 1 || h.channels < 1 || h.channels > 56) return IS_ERR_FILEREAD;
    if (!kit::SizeAllowed(h.width, h.height)) return IS_ERR_FILEREAD;
    if (h.mode == kIndexed && modeDataBytes >= 768) {
        BYTE rgb[768];
        r.Bytes(rgb, sizeof rgb);
        // The table is planar, 256 reds, then greens, then blues: entry 5 takes its red from byte
        // 5, green from 261 and blue from 517.
        for (UINT i = 0; i < 256; ++i) h.palette[i] = RGBQUAD{rgb[512 + i], rgb[256 + i], rgb[i], 0};
        h.paletteCount = 256;
        r.Skip(modeDataBytes - 768);
    } else {
        r.Skip(modeDataBytes);
        // The ink data of a duotone is skipped, so its samples are shown as plain grey levels.
        if (h.mode == kGrey || h.mode == kDuotone) {
            for (UINT i = 0; i < 256; ++i) h.palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
            h.paletteCount = 256;
        } else if (h.mode == kBitmap) {
            // A set bit means black here, so index 0 has to be white.
            h.palette[0] = RGBQUAD{255, 255, 255, 0};
            h.palette[1] = RGBQUAD{0, 0, 0, 0};
            h.paletteCount = 2;
        }
    }
    return r.ok() ? IS_ERR_OK : IS_ERR_FILEREAD;
}

// PackBits: n < 128 copies n + 1 bytes, n > 128 repeats the next byte 257 − n times, 128 does nothing.
bool UnpackRow(const BYTE* in, size_t inBytes, BYTE* out, size_t outBytes)
{
    // Ends as soon as the row is full and ignores packed bytes left over. A run that would pass
    // the end of either buffer fails the row instead of being cut short.
    size_t i = 0, o = 0;
    while (o < outBytes) {
        if (i >= inBytes) return false;
        const BYTE n = in[i++];
        if (n < 128) {
            const size_t count = n + 1u;
            if (inBytes - i < count || outBytes - o < count) return false;
            std::memcpy(out + o, in + i, count);
            i += count;
            o += count;
        } else if (n > 128) {
            // For example 254 gives 257 − 254 = 3 copies; the range 129 to 255 gives 128 down to
            // 2.
            const size_t count = 257u - n;
            if (i >= inBytes || outBytes - o < count) return false;
            std::memset(out + o, in[i++], count);
            o += count;
        }
    }
    return true;
}

void StoreRow(const PsdHeader& h, UINT channel, const BYTE* plane, Picture& picture, UINT y)
{
    BYTE* out = picture.Row(y);
    const UINT w = h.width;
    if (h.depth == 1) {
        // The picture is Indexed8 even for bitmaps, so each bit becomes a whole byte, 0 or 1.
        for (UINT x = 0; x < w; ++x) out[x] = BYTE(kit::BitAt(plane, x));
        return;
    }
    const UINT step = h.depth / 8;  // sixteen-bit values keep their high byte
    // Bytes from one pixel to the next: 1, 3 or 4 by layout. With 4, channel 2 of pixel 10 lands
    // at byte 42.
    const size_t stride = picture.RowBytes() / w;
    for (UINT x = 0; x < w; ++x) out[x * stride + channel] = plane[x * step];
}

UINT Decode(ByteReader& r, const PsdHeader& h, Picture& picture)
{
    // Each section starts with its own length, which is read first and then skipped over.
    r.Skip(r.U32BE());  // image resources
    r.Skip(r.U32BE());  // layers and masks
    const WORD compression = r.U16BE();
    if (!r.ok()) return IS_ERR_FILEREAD;
    if (compression > 1) return IS_ERR_UNSUPPORTED;
    const size_t rowBytes = h.PlaneRowBytes();
    // Counts every channel, used or not, because the table has an entry for each: 5 channels of
    // 100 rows make 500 entries, 1000 bytes.
    const size_t rows = size_t(h.channels) * h.height;
    // The counts of packed rows come first, two bytes each.
    const uint64_t counted = compression ? rows * 2 : 0;
    // Tested before Allocate, so a short file claiming huge dimensions costs no memory. The first
    // half also keeps the subtraction in the second from wrapping.
    if (counted > r.Remaining() ||
        !kit::DataCanHold(uint64_t(rowBytes) * h.height * h.UsedChannels(), r.Remaining() - counted,
                          compression ? kit::kPackBits : kit::Expansion{1, 1})) {
        return IS_ERR_FILEREAD;
    }
    const Layout layout = h.mode != kRgb ? Layout::Indexed8 : h.UsedChannels() == 4 ? Layout::Rgba32 : Layout::Rgb24;
    if (UINT error = picture.Allocate(h.width, h.height, layout)) return error;
    std::memcpy(picture.palette, h.palette, sizeof h.palette);
    picture.paletteCount = h.paletteCount;

    std::vector<BYTE> plane(rowBytes);
    if (compression == 0) {
        // Channels lie one after another, all rows of the first before the second; those past the
        // used ones are never read.
        for (UINT c = 0; c < h.UsedChannels(); ++c) {
            for (UINT y = 0; y < h.height; ++y) {
                if (!r.Bytes(plane.data(), rowBytes)) return IS_ERR_FILEREAD;
                StoreRow(h, c, plane.data(), picture, y);
            }
        }
        return IS_ERR_OK;
    }
    std::vector<BYTE> countBytes(rows * 2);
    r.Bytes(countBytes.data(), countBytes.size());
    std::vector<BYTE> packed;
    for (UINT c = 0; c < h.UsedChannels(); ++c) {
        for (UINT y = 0; y < h.height; ++y) {
            // With 100 rows, row 5 of channel 2 has its count at byte 2 × (200 + 5) = 410, high
            // byte first.
            const size_t at = 2 * (size_t(c) * h.height + y);
            packed.resize(size_t(countBytes[at]) << 8 | countBytes[at + 1]);
            if (!r.Bytes(packed.data(), packed.size()) ||
                !UnpackRow(packed.data(), packed.size(), plane.data(), rowBytes)) {
                return IS_ERR_FILEREAD;
            }
            StoreRow(h, c, plane.data(), picture, y);
        }
    }
    return IS_ERR_OK;
}

} // namespace

BOOL _is6_GetPSDDims(HISSRC source, UINT* width, UINT* height, UINT* colorMode, UINT* channels, UINT* bitsPerChannel)
{
    PsdHeader h;
    if (!kit::QueryHeader(source, h, ReadHeader)) return FALSE;
    // Any of the output pointers may be null, and none is written when the header fails.
    if (width) *width = h.width;
    if (height) *height = h.height;
    if (colorMode) *colorMode = h.mode;
    if (channels) *channels = h.channels;
    if (bitsPerChannel) *bitsPerChannel = h.depth;
    _is6_SetLastError(IS_ERR_OK);
    return TRUE;
}

BOOL _is6_GetPSDPalette(HISSRC source, UINT* count, RGBQUAD* palette, UINT flags)
{
    PsdHeader h;
    if (!kit::QueryHeader(source, h, ReadHeader)) return FALSE;
    return kit::AnswerPalette(h.palette, h.paletteCount, count, palette);
}

HGLOBAL _is6_ReadPSD(HISSRC source, UINT* width, UINT* height, UINT bitsPerPixel, RGBQUAD* palette, UINT flags)
{
    return kit::ReadPicture(source, bitsPerPixel, width, height, palette, [](ByteReader& r, Picture& picture) {
        PsdHeader h;
        UINT error = ReadHeader(r, h);
        if (!error && !h.Supported()) error = IS_ERR_UNSUPPORTED;
        return error ? error : Decode(r, h, picture);
    });
}
