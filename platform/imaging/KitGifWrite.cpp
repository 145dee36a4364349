// GIF writing: one frame with a global colour table, GIF89a when a colour is transparent.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitGif.h"
#include "platform/imaging/KitWriting.h"

#include <vector>

using kit::WriteJob;

// Writes 8-bit index rows as a single-frame GIF. The arguments and, below 8 bits, the pixel
// indices are checked first; then the palette is copied and the pixels are compressed in memory,
// so the header, optional transparency block, image and trailer go out only after that work is
// done. A null palette leaves the table black, and a negative transparentIndex means no
// transparency.
UINT _is6_WriteGIF(HISDEST dest, const BYTE* pixels, UINT width, UINT height, UINT rowBytes, UINT colorCount,
                   int transparentIndex, UINT bitsPerPixel, const RGBQUAD* palette, UINT flags)
{
    if (!dest) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);
    if (bitsPerPixel < 1 || bitsPerPixel > 8) return WriteJob::Refuse(dest, IS_ERR_DEPTHMISMATCH);
    if (UINT error = kit::CheckPicture(pixels, width, height, rowBytes, 8)) return WriteJob::Refuse(dest, error);
    const UINT entries = 1u << bitsPerPixel;
    if (width > 65535 || height > 65535 || transparentIndex >= int(entries)) {
        return WriteJob::Refuse(dest, IS_ERR_BADPARAM);
    }
    // An index beyond the table would name no colour. With 256 entries a byte cannot exceed the
    // range, so the scan is skipped.
    for (UINT y = 0; y < height && entries < 256; ++y) {
        const BYTE* row = pixels + size_t(rowBytes) * y;
        for (UINT x = 0; x < width; ++x) {
            if (row[x] >= entries) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);
        }
    }

    const UINT given = palette ? (colorCount == 0 || colorCount > entries ? entries : colorCount) : 0;
    BYTE table[3 * 256] = {};
    for (UINT i = 0; i < given; ++i) {
        table[3 * i] = palette[i].rgbRed;
        table[3 * i + 1] = palette[i].rgbGreen;
        table[3 * i + 2] = palette[i].rgbBlue;
    }
    const bool transparent = transparentIndex >= 0;
    // GIF's LZW needs a code size of at least 2, even for two-colour pictures.
    const UINT minCodeSize = bitsPerPixel < 2 ? 2 : bitsPerPixel;
    std::vector<BYTE> data;
    kit::EncodeLzw(pixels, width, height, rowBytes, minCodeSize, data);

    WriteJob job(dest);
    job.Put(transparent ? "GIF89a" : "GIF87a", 6);
    job.U16LE(WORD(width));
    job.U16LE(WORD(height));
    // Global table flag, then colour resolution and table size, both as bits minus one: 8 bits
    // give 0xF7, and the table then holds 2 << 7 = 256 entries.
    job.U8(BYTE(0x80 | (bitsPerPixel - 1) << 4 | (bitsPerPixel - 1)));
    job.U8(0);  // background index
    job.U8(0);  // no aspect ratio
    job.Put(table, 3 * entries);
    if (transparent) {
        const BYTE control[8] = {0x21, 0xF9, 4, 1, 0, 0, BYTE(transparentIndex), 0};
        job.Put(control, sizeof control);
    }
    job.U8(0x2C);
    job.U16LE(0);
    job.U16LE(0);
    job.U16LE(WORD(width));
    job.U16LE(WORD(height));
    job.U8(0);
    job.U8(BYTE(minCodeSize));
    job.Put(data.data(), data.size());
    job.U8(0x3B);
    return job.Finish();
}
