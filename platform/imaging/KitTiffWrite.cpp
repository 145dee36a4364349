// TIFF writing over libtiff: 1-bit, 8-bit palette or grey, RGB, RGBA.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitPicture.h"
#include "platform/imaging/KitTiff.h"
#include "platform/imaging/KitWriting.h"

#include <cstring>
#include <vector>

namespace {

using kit::WriteJob;

// Writes one picture from memory as a TIFF through libtiff. _is6_WriteTIFF checks the destination,
// depth, picture and compression before libtiff is opened, so a refused call never reaches the
// encoder. It then has SetFields describe the image, hands over the rows top to bottom, flushes
// and closes. Errors met while writing are gathered in a WriteJob, whose Finish gives the answer.
// The tags must be set before the first row, because libtiff sizes its strips and sets up the
// codec from them.
bool CompressionFits(UINT compression, UINT bits, bool palette)
{
    switch (compression) {
    case IS6_TIFF_NONE:
    case IS6_TIFF_LZW:
    case IS6_TIFF_DEFLATE:
    case COMPRESSION_DEFLATE:
    case IS6_TIFF_PACKBITS: break;
    case IS6_TIFF_CCITT_G3:
    case IS6_TIFF_CCITT_G4:
        if (bits != 1) return false;
        break;
    case IS6_TIFF_JPEG:
        if (!(bits == 24 || (bits == 8 && !palette))) return false;
        break;
    default: return false;
    }
    // A known code is not enough: libtiff can be built without some codecs, so the library itself
    // is asked last.
    return TIFFIsCODECConfigured(uint16_t(compression)) != 0;
}

// The order matters at the end: TIFFDefaultStripSize works from the row size and the chosen codec,
// so size, depth, samples and compression must already be set when the strip height is asked for.
void SetFields(TIFF* tiff, UINT width, UINT height, UINT bits, const RGBQUAD* palette, UINT compression,
               const KitResolution* resolution, UINT flags)
{
    const uint16_t samples = bits <= 8 ? 1 : uint16_t(bits / 8);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(bits == 1 ? 1 : 8));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(compression));
    uint16_t photometric = PHOTOMETRIC_RGB;
    if (bits == 1) {
        // The flag changes only the tag; the bits themselves are written as they come.
        photometric = (flags & IS6_TIFF_1BIT_ZERO_IS_BLACK) ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_MINISWHITE;
    } else if (bits == 8) {
        photometric = palette ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_MINISBLACK;
    }
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
    if (bits == 32) {
        // Marks the fourth sample as plain alpha, meaning the colours are not premultiplied by it.
        const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
    }
    if (photometric == PHOTOMETRIC_PALETTE) {
        uint16_t red[256], green[256], blue[256];
        for (int i = 0; i < 256; ++i) {
            // TIFF colour maps hold 16-bit values; times 257 spreads a byte over the full range,
            // so 255 becomes 65535 and 128 becomes 32896.
            red[i] = uint16_t(palette[i].rgbRed * 257);
            green[i] = uint16_t(palette[i].rgbGreen * 257);
            blue[i] = uint16_t(palette[i].rgbBlue * 257);
        }
        TIFFSetField(tiff, TIFFTAG_COLORMAP, red, green, blue);
    }
    if (resolution && resolution->x > 0 && resolution->y > 0 && resolution->unit >= IS6_RES_TIFF_NONE &&
        resolution->unit <= IS6_RES_TIFF_PER_CM) {
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(resolution->x));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(resolution->y));
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, uint16_t(resolution->unit));
    }
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
}

} // namespace

UINT _is6_WriteTIFF(HISDEST dest, const BYTE* pixels, UINT width, UINT height, UINT bitsPerPixel, UINT rowBytes,
                    const RGBQUAD* palette, UINT compression, const KitResolution* resolution, UINT flags)
{
    if (!dest) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);
    const UINT bits = bitsPerPixel;
    if (bits != 1 && bits != 8 && bits != 24 && bits != 32) return WriteJob::Refuse(dest, IS_ERR_DEPTHMISMATCH);
    if (UINT error = kit::CheckPicture(pixels, width, height, rowBytes, bits)) return WriteJob::Refuse(dest, error);
    if (compression == 0) compression = IS6_TIFF_NONE;
    if (!CompressionFits(compression, bits, bits == 8 && palette)) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);

    WriteJob job(dest);
    kit::TiffStream stream;
    TIFF* tiff = kit::OpenTiffForWriting(stream, dest);
    if (!tiff) return WriteJob::Refuse(dest, IS_ERR_TIFFINTERNAL);
    SetFields(tiff, width, height, bits, bits == 8 ? palette : nullptr, compression, resolution, flags);
    // The encoder may change the row it is given, so each row goes through a copy.
    std::vector<BYTE> row(size_t(kit::PackedRowBytes(width, bits)));
    bool written = true;
    for (UINT y = 0; y < height && written; ++y) {
        // Rows are rowBytes apart in memory but only the packed length is copied, so padding never
        // reaches the file.
        std::memcpy(row.data(), pixels + size_t(rowBytes) * y, row.size());
        written = TIFFWriteScanline(tiff, row.data(), y, 0) >= 0;
    }
    // A failed row skips the flush, yet the close below still runs to release the handle. The
    // stream's failure flag is read after the close, because closing can write too.
    written = written && TIFFFlush(tiff);
    TIFFClose(tiff);
    if (stream.writeFailed) job.Fail(dest->WriteError());
    if (!written) job.Fail(IS_ERR_TIFFINTERNAL);
    return job.Finish();
}
