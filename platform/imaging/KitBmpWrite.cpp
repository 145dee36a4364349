// BMP writing: 1, 4 and 8 bits with a palette (8 bits optionally RLE8), 24 and 32 bits.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitPicture.h"
#include "platform/imaging/KitWriting.h"

#include <cstring>
#include <vector>

namespace {

using kit::WriteJob;

// One row in RLE8: runs of two or more equal bytes as (count, value), other
// stretches of three or more in absolute mode, padded to an even length.
void EncodeRle8Row(const BYTE* row, UINT width, std::vector<BYTE>& out)
{
    UINT x = 0;
    while (x < width) {
        UINT run = 1;
        while (x + run < width && run < 255 && row[x + run] == row[x]) ++run;
        if (run >= 2) {
            out.push_back(BYTE(run));
            out.push_back(row[x]);
            x += run;
            continue;
        }
        UINT literal = 1;
        // The stretch stops before the next pair of equal bytes, leaving that pair to the run
        // branch. Bytes 1 2 4 3 3 become an absolute block of three, then the run (2, 3).
        while (x + literal < width && literal < 255 &&
               !(x + literal + 1 < width && row[x + literal] == row[x + literal + 1])) {
            ++literal;
        }
        // After a 0 byte the counts 1 and 2 mean end-of-bitmap and skip, so stretches this short
        // are written as runs of one.
        if (literal < 3) {
            for (UINT i = 0; i < literal; ++i) {
                out.push_back(1);
                out.push_back(row[x + i]);
            }
        } else {
            out.push_back(0);
            out.push_back(BYTE(literal));
            out.insert(out.end(), row + x, row + x + literal);
            if (literal & 1) out.push_back(0);
        }
        x += literal;
    }
    // Each row closes with the end-of-line code 0, 0; _is6_WriteBMP turns the last one into
    // end-of-bitmap.
    out.push_back(0);
    out.push_back(0);
}

// Packed rows go out unchanged, while colour pixels are swapped from R, G, B to the file's blue,
// green, red. Padding after the pixels is not touched.
void StoreRow(const BYTE* in, UINT width, UINT bits, BYTE* out)
{
    if (bits <= 8) {
        std::memcpy(out, in, size_t(kit::PackedRowBytes(width, bits)));
        return;
    }
    const UINT step = bits / 8;
    for (UINT x = 0; x < width; ++x, in += step, out += step) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        if (step == 4) out[3] = in[3];
    }
}

} // namespace

UINT _is6_WriteBMP(HISDEST dest, const BYTE* pixels, UINT width, UINT height, UINT bitsPerPixel, UINT rowBytes,
                   UINT colorCount, const RGBQUAD* palette, const KitResolution* resolution, UINT flags)
{
    if (!dest) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);
    const UINT bits = bitsPerPixel;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        return WriteJob::Refuse(dest, IS_ERR_DEPTHMISMATCH);
    }
    if (UINT error = kit::CheckPicture(pixels, width, height, rowBytes, bits)) return WriteJob::Refuse(dest, error);

    const UINT fullPalette = bits <= 8 ? 1u << bits : 0;
    // A count of 0 or one too large means the full palette: at 4 bits, both 0 and 20 give 16
    // entries.
    const UINT entries = bits > 8 ? 0 : colorCount == 0 || colorCount > fullPalette ? fullPalette : colorCount;
    RGBQUAD stored[256];
    kit::PaletteOrGrey(palette, entries, stored);

    const size_t stride = size_t((uint64_t(width) * bits + 31) / 32 * 4);
    // The zeros matter beyond the first row: StoreRow writes only pixel bytes, so the padding
    // stays 0 for every row.
    std::vector<BYTE> row(stride, 0);
    const bool rle = bits == 8 && (flags & IS6_BMP_RLE);
    std::vector<BYTE> encoded;
    // The runs are encoded in full before anything is written, because the header in front of them
    // states their size.
    if (rle) {
        for (UINT i = 0; i < height; ++i) EncodeRle8Row(pixels + size_t(rowBytes) * (height - 1 - i), width, encoded);
        encoded[encoded.size() - 1] = 1;  // the last end-of-line becomes end-of-bitmap
    }
    const uint64_t imageBytes = rle ? encoded.size() : uint64_t(stride) * height;
    // File header, info header and palette: with 256 entries the pixels start at 14 + 40 + 1024 =
    // 1078.
    const DWORD offBits = 14 + 40 + 4 * entries;
    const uint64_t fileBytes = offBits + imageBytes;

    WriteJob job(dest);
    job.U16LE(0x4D42);
    // A size that does not fit the 32-bit field is written as 0 instead of being cut to its low
    // bits.
    job.U32LE(fileBytes > UINT32_MAX ? 0 : DWORD(fileBytes));
    job.U32LE(0);
    job.U32LE(offBits);
    job.U32LE(40);
    job.U32LE(width);
    // A positive height declares bottom-up rows, which is why both branches below take the source
    // rows from last to first.
    job.U32LE(height);
    job.U16LE(1);
    job.U16LE(WORD(bits));
    job.U32LE(rle ? BI_RLE8 : BI_RGB);
    job.U32LE(imageBytes > UINT32_MAX ? 0 : DWORD(imageBytes));
    job.U32LE(DWORD(kit::RoundResolution(resolution ? resolution->x : 0, 0, INT32_MAX)));
    job.U32LE(DWORD(kit::RoundResolution(resolution ? resolution->y : 0, 0, INT32_MAX)));
    job.U32LE(entries);
    job.U32LE(0);
    for (UINT i = 0; i < entries; ++i) job.Put(&stored[i], 4);
    if (rle) {
        job.Put(encoded.data(), encoded.size());
    } else {
        for (UINT i = 0; i < height && job.ok(); ++i) {
            StoreRow(pixels + size_t(rowBytes) * (height - 1 - i), width, bits, row.data());
            job.Put(row.data(), row.size());
        }
    }
    return job.Finish();
}
