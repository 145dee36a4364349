// TGA writing: uncompressed, bottom-up, with the version-2 footer.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitWriting.h"

#include <vector>

using kit::WriteJob;

// Checks the arguments before the job starts, then writes header, optional map, rows and footer in
// file order. An 8-bit picture with a palette needs all 256 entries behind that pointer; without a
// palette it is written as grey.
UINT _is6_WriteTGA(HISDEST dest, const BYTE* pixels, UINT width, UINT height, UINT bitsPerPixel, UINT rowBytes,
                   const RGBQUAD* palette, const KitResolution* resolution, UINT flags)
{
    if (!dest) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);
    const UINT bits = bitsPerPixel;
    if (bits != 8 && bits != 24 && bits != 32) return WriteJob::Refuse(dest, IS_ERR_DEPTHMISMATCH);
    if (UINT error = kit::CheckPicture(pixels, width, height, rowBytes, bits)) return WriteJob::Refuse(dest, error);
    // The header has 16 bits for each side.
    if (width > 65535 || height > 65535) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);

    const bool mapped = bits == 8 && palette;
    WriteJob job(dest);
    // These calls lay down the 18 header bytes in the order TgaHeader::Parse reads them.
    job.U8(0);                                 // no image id
    job.U8(mapped ? 1 : 0);                    // colour map
    job.U8(mapped ? 1 : bits == 8 ? 3 : 2);    // colour-mapped, grey or true colour
    job.U16LE(0);
    job.U16LE(mapped ? 256 : 0);
    job.U8(mapped ? 24 : 0);
    job.U16LE(0);
    job.U16LE(0);
    job.U16LE(WORD(width));
    job.U16LE(WORD(height));
    job.U8(BYTE(bits));
    job.U8(bits == 32 ? 8 : 0);                // alpha bits; origin bottom left
    if (mapped) {
        for (UINT i = 0; i < 256; ++i) {
            const BYTE entry[3] = {palette[i].rgbBlue, palette[i].rgbGreen, palette[i].rgbRed};
            job.Put(entry, 3);
        }
    }
    const UINT step = bits / 8;
    std::vector<BYTE> row(size_t(width) * step);
    for (UINT i = 0; i < height && job.ok(); ++i) {
        // The descriptor says bottom left, so the last row goes first: of 3 rows, row 2 is
        // written, then 1, then 0.
        const BYTE* in = pixels + size_t(rowBytes) * (height - 1 - i);
        if (step == 1) {
            // Single bytes need no reordering, so the row is written directly, without any padding
            // that rowBytes includes.
            job.Put(in, width);
            continue;
        }
        for (UINT x = 0; x < width; ++x) {
            BYTE* o = row.data() + size_t(x) * step;
            const BYTE* p = in + size_t(x) * step;
            // Pixels come in as R, G, B and TGA stores B, G, R.
            o[0] = p[2];
            o[1] = p[1];
            o[2] = p[0];
            if (step == 4) o[3] = p[3];
        }
        job.Put(row.data(), row.size());
    }
    static const char footer[] = "\0\0\0\0\0\0\0\0TRUEVISION-XFILE.";
    job.Put(footer, sizeof footer);  // 8 zero bytes, the signature and its terminating zero
    return job.Finish();
}
