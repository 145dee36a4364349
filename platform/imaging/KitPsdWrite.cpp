// PSD writing: one flattened, uncompressed composite without layers.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitWriting.h"

#include <vector>

using kit::WriteJob;

// Checks the arguments first and refuses before a WriteJob exists, then writes the big-endian
// header, the colour data, two empty sections and the pixels in file order. The interleaved rows
// are split into planes, so the source is walked once per channel: one plane for grey or indexed
// pictures, three for 24 bits, four for 32. A failed write ends the row loops through job.ok(),
// and Finish gives the result.
UINT _is6_WritePSD(HISDEST dest, const BYTE* pixels, UINT width, UINT height, UINT bitsPerPixel, UINT rowBytes,
                   const RGBQUAD* palette, UINT flags)
{
    if (!dest) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);
    const UINT bits = bitsPerPixel;
    if (bits != 8 && bits != 24 && bits != 32) return WriteJob::Refuse(dest, IS_ERR_DEPTHMISMATCH);
    if (UINT error = kit::CheckPicture(pixels, width, height, rowBytes, bits)) return WriteJob::Refuse(dest, error);
    // The format's own limit.
    if (width > 30000 || height > 30000) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);

    const UINT channels = bits / 8;
    const bool indexed = bits == 8 && palette;
    WriteJob job(dest);
    job.U32BE(0x38425053);  // "8BPS"
    job.U16BE(1);
    job.Put("\0\0\0\0\0\0", 6);
    job.U16BE(WORD(channels));
    job.U32BE(height);
    job.U32BE(width);
    job.U16BE(8);
    job.U16BE(bits == 8 ? (indexed ? 2 : 1) : 3);  // indexed, grey or RGB
    if (indexed) {
        // The table is planar: 256 reds, 256 greens, then 256 blues. The palette must therefore
        // have 256 entries, however few the pixels use.
        job.U32BE(768);
        BYTE rgb[768];
        for (UINT i = 0; i < 256; ++i) {
            rgb[i] = palette[i].rgbRed;
            rgb[256 + i] = palette[i].rgbGreen;
            rgb[512 + i] = palette[i].rgbBlue;
        }
        job.Put(rgb, sizeof rgb);
    } else {
        job.U32BE(0);
    }
    job.U32BE(0);  // image resources
    job.U32BE(0);  // layers and masks
    job.U16BE(0);  // raw planes
    std::vector<BYTE> plane(width);
    for (UINT c = 0; c < channels; ++c) {
        for (UINT y = 0; y < height && job.ok(); ++y) {
            const BYTE* row = pixels + size_t(rowBytes) * y;
            for (UINT x = 0; x < width; ++x) plane[x] = row[size_t(x) * channels + c];
            job.Put(plane.data(), plane.size());
        }
    }
    return job.Finish();
}
