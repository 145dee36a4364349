// WBMP: one bit a pixel, rows packed, 1 white and 0 black.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitLimits.h"
#include "platform/imaging/KitPicture.h"
#include "platform/imaging/KitReading.h"
#include "platform/imaging/KitWbmp.h"
#include "platform/imaging/KitWriting.h"

#include <algorithm>
#include <vector>

namespace kit {

namespace {

// Reads and writes WBMP pictures. Both reading calls go through ReadWbmpHeader, which relies on
// ReadNumber for the sizes, stored seven bits a byte with the high bit set while more follow.
// Decode then widens each bit to a palette index, 0 black and 1 white, and _is6_WriteWBMP packs
// such indexes back into bits.
bool ReadNumber(ByteReader& r, UINT& value)
{
    value = 0;
    // Four bytes carry 28 bits, so value cannot overflow; a number still running after the fourth
    // is refused. The bytes 0x82 0x2C give 2 * 128 + 44 = 300.
    for (int i = 0; i < 4; ++i) {
        const BYTE b = r.U8();
        value = value << 7 | (b & 0x7Fu);
        if (!(b & 0x80)) return r.ok();
    }
    return false;
}

} // namespace

bool ReadWbmpHeader(ByteReader& r, UINT& width, UINT& height)
{
    UINT type = 0;
    if (!ReadNumber(r, type) || type != 0 || r.U8() != 0) return false;
    return ReadNumber(r, width) && ReadNumber(r, height) && SizeAllowed(width, height);
}

} // namespace kit

namespace {

struct WbmpSize {
    UINT width = 0;
    UINT height = 0;
};

UINT ReadSize(kit::ByteReader& r, WbmpSize& size)
{
    return kit::ReadWbmpHeader(r, size.width, size.height) ? IS_ERR_OK : IS_ERR_FILEREAD;
}

UINT Decode(kit::ByteReader& r, kit::Picture& picture)
{
    WbmpSize size;
    if (UINT error = ReadSize(r, size)) return error;
    const size_t packed = size_t(kit::PackedRowBytes(size.width, 1));
    // Checked before allocating, so a short file claiming a huge size costs no memory.
    if (uint64_t(packed) * size.height > r.Remaining()) return IS_ERR_FILEREAD;
    if (UINT error = picture.Allocate(size.width, size.height, kit::Layout::Indexed8)) return error;
    std::vector<BYTE> row(packed);
    for (UINT y = 0; y < size.height; ++y) {
        if (!r.Bytes(row.data(), packed)) return IS_ERR_FILEREAD;
        BYTE* out = picture.Row(y);
        for (UINT x = 0; x < size.width; ++x) out[x] = BYTE(kit::BitAt(row.data(), x));
    }
    picture.palette[0] = RGBQUAD{0, 0, 0, 0};
    picture.palette[1] = RGBQUAD{255, 255, 255, 0};
    picture.paletteCount = 2;
    return IS_ERR_OK;
}

} // namespace

BOOL _is6_GetWBMPDims(HISSRC source, UINT* width, UINT* height, UINT* bitsPerPixel)
{
    WbmpSize size;
    if (!kit::QueryHeader(source, size, ReadSize)) return FALSE;
    // The outputs are optional and are written only after the header has been accepted.
    if (width) *width = size.width;
    if (height) *height = size.height;
    if (bitsPerPixel) *bitsPerPixel = 1;
    _is6_SetLastError(IS_ERR_OK);
    return TRUE;
}

HGLOBAL _is6_ReadWBMP(HISSRC source, UINT* width, UINT* height, RGBQUAD* palette, UINT bitsPerPixel, UINT flags)
{
    return kit::ReadPicture(source, bitsPerPixel, width, height, palette, Decode);
}

UINT _is6_WriteWBMP(HISDEST dest, const BYTE* pixels, UINT width, UINT height, UINT rowBytes, UINT flags)
{
    using kit::WriteJob;
    if (!dest) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);
    if (UINT error = kit::CheckPicture(pixels, width, height, rowBytes, 8)) return WriteJob::Refuse(dest, error);
    WriteJob job(dest);
    job.U8(0);
    job.U8(0);
    for (UINT value : {width, height}) {
        // A 32-bit value needs at most five groups of seven bits.
        BYTE digits[5];
        int n = 0;
        // Groups come out lowest first and are sent in reverse: 300 gives 0x2C and 0x02, written
        // as 0x82 0x2C. The loop runs at least once.
        do {
            digits[n++] = BYTE(value & 0x7F);
            value >>= 7;
        } while (value);
        while (n--) job.U8(BYTE(digits[n] | (n ? 0x80 : 0)));
    }
    std::vector<BYTE> row(size_t(kit::PackedRowBytes(width, 1)));
    for (UINT y = 0; y < height && job.ok(); ++y) {
        const BYTE* in = pixels + size_t(rowBytes) * y;
        // The row buffer is reused and bits are only ever set, so it must be cleared first.
        std::fill(row.begin(), row.end(), 0);
        for (UINT x = 0; x < width; ++x) {
            // Any nonzero index counts as white. Pixel 10 lands in byte 1 under mask 0x20.
            if (in[x]) row[x >> 3] |= BYTE(0x80 >> (x & 7));
        }
        job.Put(row.data(), row.size());
    }
    return job.Finish();
}
