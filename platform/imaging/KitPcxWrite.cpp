// PCX writing: 256 colours (palette at the end) or 24 bits in three planes, RLE.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitWriting.h"

#include <cstring>
#include <vector>

namespace {

using kit::WriteJob;

// PCX runs hold up to 63 bytes; a single byte below 0xC0 stands for itself.
void EncodePlane(const BYTE* in, size_t n, std::vector<BYTE>& out)
{
    // Three bytes of 07 become C3 07, and a lone 07 stays as it is. A lone C5 must be written as
    // C1 C5, or a reader would take it for a run length. 70 equal bytes are split into runs of 63
    // and 7. At worst the output is twice the input.
    size_t i = 0;
    while (i < n) {
        size_t run = 1;
        while (i + run < n && run < 63 && in[i + run] == in[i]) ++run;
        if (run > 1 || (in[i] & 0xC0) == 0xC0) out.push_back(BYTE(0xC0 | run));
        out.push_back(in[i]);
        i += run;
    }
}

} // namespace

UINT _is6_WritePCX(HISDEST dest, const BYTE* pixels, UINT width, UINT height, UINT bitsPerPixel, UINT rowBytes,
                   const RGBQUAD* palette, const KitResolution* resolution, UINT flags)
{
    if (!dest) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);
    if (bitsPerPixel != 8 && bitsPerPixel != 24) return WriteJob::Refuse(dest, IS_ERR_DEPTHMISMATCH);
    if (UINT error = kit::CheckPicture(pixels, width, height, rowBytes, bitsPerPixel)) {
        return WriteJob::Refuse(dest, error);
    }
    if (width > 65535 || height > 65535) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);

    const UINT planes = bitsPerPixel / 8;
    const UINT bytesPerLine = width + (width & 1);  // lines have an even length
    BYTE header[128] = {};
    header[0] = 0x0A;
    header[1] = 5;
    header[2] = 1;
    header[3] = 8;
    // The header stores the last column and row, not the size, and the first ones stay 0. A width
    // of 640 is stored as 639, bytes 7F 02.
    header[8] = BYTE(width - 1);
    header[9] = BYTE((width - 1) >> 8);
    header[10] = BYTE(height - 1);
    header[11] = BYTE((height - 1) >> 8);
    const int64_t dpiX = kit::RoundResolution(resolution ? resolution->x : 0, 0, 65535);
    const int64_t dpiY = kit::RoundResolution(resolution ? resolution->y : 0, 0, 65535);
    header[12] = BYTE(dpiX);
    header[13] = BYTE(dpiX >> 8);
    header[14] = BYTE(dpiY);
    header[15] = BYTE(dpiY >> 8);
    header[65] = BYTE(planes);
    header[66] = BYTE(bytesPerLine);
    header[67] = BYTE(bytesPerLine >> 8);
    header[68] = 1;  // a colour palette

    WriteJob job(dest);
    job.Put(header, sizeof header);
    // For an odd width the last byte is padding. The copy loop writes only width bytes, so it
    // stays 0 in every line.
    std::vector<BYTE> plane(bytesPerLine, 0);
    std::vector<BYTE> encoded;
    // Stops at the first failed write; Finish supplies the result.
    for (UINT y = 0; y < height && job.ok(); ++y) {
        const BYTE* row = pixels + size_t(rowBytes) * y;
        encoded.clear();
        // Every plane is encoded by itself, so no run crosses from one plane or line into the
        // next. Pixel byte p goes to plane p, the order in which StoreLine in the reader puts them
        // back.
        for (UINT p = 0; p < planes; ++p) {
            for (UINT x = 0; x < width; ++x) plane[x] = row[size_t(x) * planes + p];
            EncodePlane(plane.data(), plane.size(), encoded);
        }
        job.Put(encoded.data(), encoded.size());
    }
    // Must follow the last line, since the reader looks for the 0x0C mark exactly 769 bytes before
    // the end. Pictures with 24 bits get no trailer.
    if (planes == 1) {
        RGBQUAD stored[256];
        kit::PaletteOrGrey(palette, 256, stored);
        BYTE trailer[769];
        trailer[0] = 0x0C;
        for (UINT i = 0; i < 256; ++i) {
            trailer[1 + 3 * i] = stored[i].rgbRed;
            trailer[2 + 3 * i] = stored[i].rgbGreen;
            trailer[3 + 3 * i] = stored[i].rgbBlue;
        }
        job.Put(trailer, sizeof trailer);
    }
    return job.Finish();
}
