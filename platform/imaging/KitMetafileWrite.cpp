// A picture written as a metafile: one record that stretches the picture as a
// 24-bit DIB over the metafile's box, at 100 units an inch, so that reading it
// back at 100 dots per inch gives the picture's own size.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitLimits.h"
#include "platform/imaging/KitWriting.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using kit::WriteJob;

constexpr DWORD kSourceCopy = 0x00CC0020;
constexpr UINT kUnitsPerInch = 100;
constexpr DWORD kPlaceableKey = 0x9AC6CDD7u;

// BITMAPINFOHEADER and bottom-up BGR rows of the caller's top-down RGB picture.
std::vector<BYTE> PackedDib(const BYTE* pixels, UINT width, UINT height, UINT rowBytes)
{
    // Rows are padded to 4 bytes: a width of 5 needs 15 bytes and takes 16. The vector starts
    // zeroed, so the padding bytes are 0.
    const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
    std::vector<BYTE> dib(40 + stride * height, 0);
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = LONG(width);
    h.biHeight = LONG(height);
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biSizeImage = DWORD(stride * height);
    std::memcpy(dib.data(), &h, 40);
    for (UINT y = 0; y < height; ++y) {
        const BYTE* in = pixels + size_t(rowBytes) * y;
        // The picture's first row goes to the last DIB row, because a positive biHeight means
        // bottom-up storage.
        BYTE* out = dib.data() + 40 + stride * (height - 1 - y);
        for (UINT x = 0; x < width; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    return dib;
}

void WriteWmf(WriteJob& job, const std::vector<BYTE>& dib, UINT width, UINT height)
{
    // Sizes in this format count 16-bit words. The 28 bytes are the record's size (4), function
    // (2), raster operation (4), colour usage (2) and eight 16-bit coordinates (16). A 1 × 1
    // picture has a 44-byte DIB, so the record is 36 words.
    const DWORD stretchWords = DWORD((28 + dib.size()) / 2);
    // Header, window origin, window extent, stretch record and end record; for a 1 × 1 picture 9 +
    // 5 + 5 + 36 + 3 = 58. The placeable header in front is not counted.
    const DWORD totalWords = 9 + 5 + 5 + stretchWords + 3;
    const WORD placeable[10] = {WORD(kPlaceableKey & 0xFFFF), WORD(kPlaceableKey >> 16), 0, 0, 0,
                                WORD(width), WORD(height), WORD(kUnitsPerInch), 0, 0};
    // The checksum is the XOR of the ten words before it, so any change to the placeable fields
    // has to go through this array.
    WORD checksum = 0;
    for (WORD w : placeable) checksum ^= w;
    for (WORD w : placeable) job.U16LE(w);
    job.U16LE(checksum);
    // The stretch record is also given as the largest record: at 36 words or more it exceeds the
    // others.
    job.U16LE(1), job.U16LE(9), job.U16LE(0x0300), job.U32LE(totalWords), job.U16LE(0), job.U32LE(stretchWords),
        job.U16LE(0);
    job.U32LE(5), job.U16LE(0x020B), job.U16LE(0), job.U16LE(0);                  // window origin
    // Record parameters are stored last argument first, so height comes before width here and in
    // the stretch record's source and destination sizes.
    job.U32LE(5), job.U16LE(0x020C), job.U16LE(WORD(height)), job.U16LE(WORD(width));  // window extent
    job.U32LE(stretchWords), job.U16LE(0x0F43), job.U32LE(kSourceCopy), job.U16LE(0);
    for (UINT v : {height, width, 0u, 0u, height, width, 0u, 0u}) job.U16LE(WORD(v));
    job.Put(dib.data(), dib.size());
    job.U32LE(3), job.U16LE(0);
}

void WriteEmf(WriteJob& job, const std::vector<BYTE>& dib, UINT width, UINT height)
{
    // These byte counts must match the fields written below: the stretch record's 80 bytes include
    // its type and size, and the DIB follows directly.
    constexpr DWORD kHeaderBytes = 108, kStretchFixed = 80, kEofBytes = 20;
    const DWORD stretchBytes = DWORD(kStretchFixed + dib.size());
    const DWORD total = kHeaderBytes + stretchBytes + kEofBytes;
    // The reference device: 100 pixels an inch, so one record unit is one pixel.
    const LONG frameW = LONG(std::lround(width * 2540.0 / kUnitsPerInch));
    // The frame is in hundredths of a millimetre, 2540 to the inch: 200 pixels are 2 inches, or
    // 5080.
    const LONG frameH = LONG(std::lround(height * 2540.0 / kUnitsPerInch));
    job.U32LE(1), job.U32LE(kHeaderBytes);
    // The bounds are inclusive pixels, hence the minus 1, while the frame holds full lengths.
    for (LONG v : {LONG(0), LONG(0), LONG(width) - 1, LONG(height) - 1, LONG(0), LONG(0), frameW, frameH}) job.U32LE(DWORD(v));
    job.U32LE(0x464D4520), job.U32LE(0x10000), job.U32LE(total), job.U32LE(3), job.U16LE(1), job.U16LE(0);
    job.U32LE(0), job.U32LE(0), job.U32LE(0);
    // A device of 1000 pixels over 254 mm, which is 10 inches, gives the 100 pixels an inch; the
    // 254000 micrometres in the next line must agree with it.
    job.U32LE(1000), job.U32LE(1000), job.U32LE(254), job.U32LE(254);
    job.U32LE(0), job.U32LE(0), job.U32LE(0), job.U32LE(254000), job.U32LE(254000);
    job.U32LE(81), job.U32LE(stretchBytes);
    for (LONG v : {LONG(0), LONG(0), LONG(width) - 1, LONG(height) - 1, LONG(0), LONG(0), LONG(0), LONG(0), LONG(width), LONG(height)}) {
        job.U32LE(DWORD(v));
    }
    // Offsets count from the start of the record: the 40-byte bitmap header lies at 80 and the
    // pixel rows at 120, so their length is the DIB's less 40.
    job.U32LE(kStretchFixed), job.U32LE(40), job.U32LE(kStretchFixed + 40), job.U32LE(DWORD(dib.size() - 40));
    job.U32LE(0), job.U32LE(kSourceCopy), job.U32LE(width), job.U32LE(height);
    job.Put(dib.data(), dib.size());
    job.U32LE(14), job.U32LE(kEofBytes), job.U32LE(0), job.U32LE(16), job.U32LE(kEofBytes);
}

} // namespace

UINT _is6_WriteRGBToMetafile(HISDEST dest, const BYTE* pixels, UINT width, UINT height, UINT rowBytes, UINT kind,
                             UINT flags)
{
    // Kind 0 writes a Windows metafile and kind 1 an enhanced one.
    if (!dest || kind > 1) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);
    if (UINT error = kit::CheckPicture(pixels, width, height, rowBytes, 24)) return WriteJob::Refuse(dest, error);
    // A Windows metafile keeps its sizes in 16-bit fields.
    if (kind == 0 && (width > 32767 || height > 32767)) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);
    const std::vector<BYTE> dib = PackedDib(pixels, width, height, rowBytes);
    if (kind == 0 && (28 + dib.size()) / 2 > 0xFFFFFFFFu) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);
    WriteJob job(dest);
    if (kind == 0) WriteWmf(job, dib, width, height);
    else WriteEmf(job, dib, width, height);
    return job.Finish();
}
