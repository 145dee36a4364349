// PCX reading: 1-bit, 16-colour (one plane of 4 bits or four of 1), 256-colour,
// 24-bit and 32-bit planes.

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

struct PcxHeader {
    UINT bits = 0;
    UINT planes = 0;
    UINT width = 0;
    UINT height = 0;
    UINT bytesPerLine = 0;
    bool runLength = true;
    BYTE egaPalette[48] = {};

    // True for the layouts whose pixels are palette indexes: one plane of 1, 4 or 8 bits, or four
    // planes of 1 bit. Decode picks the layout by it and reads a palette only then.
    bool Indexed() const { return planes == 1 || (bits == 1 && planes == 4); }
};

constexpr uint64_t kPaletteTrailer = 769;  // 0x0C and 256 RGB entries at the end of 256-colour files

// Reads and checks the 128 header bytes. The other functions here rely on its checks and don't
// repeat them, so a PcxHeader must come through it before Decode or ReadPalette uses it.
UINT ReadHeader(ByteReader& r, PcxHeader& h)
{
    BYTE b[128];
    if (!r.Bytes(b, sizeof b) || b[0] != 0x0A || b[1] > 5 || b[2] > 1) return IS_ERR_BADPCX;
    h.bits = b[3];
    const int xMin = b[4] | b[5] << 8, yMin = b[6] | b[7] << 8, xMax = b[8] | b[9] << 8, yMax = b[10] | b[11] << 8;
    std::memcpy(h.egaPalette, b + 16, 48);
    h.planes = b[65];
    h.bytesPerLine = UINT(b[66] | b[67] << 8);
    h.runLength = b[2] == 1;
    if (xMax < xMin || yMax < yMin) return IS_ERR_BADPCX;
    // The corners are inclusive: xMin 0 and xMax 639 make a width of 640. The test above keeps the
    // difference from being negative.
    h.width = UINT(xMax - xMin + 1);
    h.height = UINT(yMax - yMin + 1);
    const bool known = (h.bits == 1 && (h.planes == 1 || h.planes == 4)) || (h.bits == 4 && h.planes == 1) ||
                       (h.bits == 8 && (h.planes == 1 || h.planes == 3 || h.planes == 4));
    // StoreLine reads width pixels from each plane without checking, so a line shorter than that
    // must be refused here.
    if (!known || h.bytesPerLine < kit::PackedRowBytes(h.width, h.bits)) return IS_ERR_BADPCX;
    if (!kit::SizeAllowed(h.width, h.height)) return IS_ERR_BADPCX;
    return IS_ERR_OK;
}

// Fills the palette of an indexed picture; 256-colour palettes sit at the end of the file.
UINT ReadPalette(ByteReader& r, const PcxHeader& h, RGBQUAD* palette, UINT& count)
{
    if (h.bits == 1 && h.planes == 1) {
        palette[0] = RGBQUAD{0, 0, 0, 0};
        palette[1] = RGBQUAD{255, 255, 255, 0};
        count = 2;
        return IS_ERR_OK;
    }
    // Covers both 16-colour forms, 4 bits in one plane and 1 bit in four. Their palette is in the
    // header, stored as red, green, blue and turned round for RGBQUAD.
    if (h.bits * h.planes == 4) {
        for (UINT i = 0; i < 16; ++i) {
            palette[i] = RGBQUAD{h.egaPalette[3 * i + 2], h.egaPalette[3 * i + 1], h.egaPalette[3 * i], 0};
        }
        count = 16;
        return IS_ERR_OK;
    }
    BYTE trailer[kPaletteTrailer];
    // The size is tested first, so the subtraction can't go below zero and the trailer can't
    // overlap the header: at least 128 + 769 = 897 bytes are needed.
    if (r.SizeFromBase() < 128 + kPaletteTrailer || !r.SeekTo(r.SizeFromBase() - kPaletteTrailer) ||
        !r.Bytes(trailer, sizeof trailer) || trailer[0] != 0x0C) {
        return IS_ERR_BADPCX;
    }
    for (UINT i = 0; i < 256; ++i) palette[i] = RGBQUAD{trailer[3 * i + 3], trailer[3 * i + 2], trailer[3 * i + 1], 0};
    count = 256;
    return IS_ERR_OK;
}

// Decodes one scan line (all planes); runs may continue into the next line.
class LineDecoder {
public:
    LineDecoder(ByteReader& r, bool runLength) : m_in(r), m_runLength(runLength) {}

    // Fills exactly the given number of bytes or returns false when the data ends. What is left of
    // a run stays in m_count and m_value for the next call, so one decoder must serve all lines of
    // a picture, in order.
    bool Line(BYTE* out, size_t bytes)
    {
        if (!m_runLength) return m_in.Take(out, bytes);
        size_t at = 0;
        while (at < bytes) {
            if (!m_count) {
                BYTE b;
                if (!m_in.Next(b)) return false;
                if ((b & 0xC0) == 0xC0) {
                    // The low six bits are the run length. A length of 0 writes nothing, and the
                    // outer loop goes on to the next code.
                    m_count = b & 0x3Fu;
                    if (!m_in.Next(m_value)) return false;
                } else {
                    m_count = 1;
                    m_value = b;
                }
            }
            // With 3 bytes left in the line, the code C5 07 writes 07 three times and leaves
            // m_count at 2, so the next line opens with two more.
            while (m_count && at < bytes) {
                out[at++] = m_value;
                --m_count;
            }
        }
        return true;
    }

private:
    kit::ChunkReader m_in;
    bool m_runLength;
    UINT m_count = 0;
    BYTE m_value = 0;
};

// Turns one decoded line into a picture row, dropping the padding between width and bytesPerLine.
// Indexed forms become one byte per pixel, and 8-bit planes are interleaved.
void StoreLine(const PcxHeader& h, const BYTE* line, BYTE* out)
{
    const UINT w = h.width, bpl = h.bytesPerLine;
    if (h.bits == 8 && h.planes == 1) {
        std::memcpy(out, line, w);
    } else if (h.bits == 8) {
        for (UINT x = 0; x < w; ++x) {
            for (UINT p = 0; p < h.planes; ++p) out[x * h.planes + p] = line[p * bpl + x];
        }
    } else if (h.bits == 4) {
        // The left pixel of each pair is in the high half: byte 3A gives index 3, then 10.
        for (UINT x = 0; x < w; ++x) out[x] = BYTE(x & 1 ? line[x / 2] & 15 : line[x / 2] >> 4);
    } else {
        for (UINT x = 0; x < w; ++x) {
            BYTE index = 0;
            // Plane p supplies bit p of the index, so bits 1, 0, 1, 0 from planes 0 to 3 make
            // index 5.
            for (UINT p = 0; p < h.planes; ++p) index |= BYTE(kit::BitAt(line + p * bpl, x) << p);
            out[x] = index;
        }
    }
}

UINT Decode(ByteReader& r, const PcxHeader& h, Picture& picture)
{
    const Layout layout = h.Indexed() ? Layout::Indexed8 : h.planes == 3 ? Layout::Rgb24 : Layout::Rgba32;
    // A run repeats one byte at most 63 times for its two bytes.
    const kit::Expansion most = h.runLength ? kit::Expansion{63, 2} : kit::Expansion{1, 1};
    // Refuses, before any picture memory is taken, a header that promises more than the data can
    // yield. For 640 x 480 in three planes, 921600 bytes need about 29257 bytes of runs.
    if (!kit::DataCanHold(uint64_t(h.bytesPerLine) * h.planes * h.height, r.Remaining(), most)) return IS_ERR_BADPCX;
    if (UINT error = picture.Allocate(h.width, h.height, layout)) return error;
    std::vector<BYTE> line(size_t(h.bytesPerLine) * h.planes);
    LineDecoder decoder(r, h.runLength);
    for (UINT y = 0; y < h.height; ++y) {
        if (!decoder.Line(line.data(), line.size())) return IS_ERR_BADPCX;
        StoreLine(h, line.data(), picture.Row(y));
    }
    // Comes after the pixels because it may move the reader to the end of the file. It seeks to a
    // position of its own, so where the decoder stopped doesn't matter.
    if (h.Indexed()) return ReadPalette(r, h, picture.palette, picture.paletteCount);
    return IS_ERR_OK;
}

} // namespace

// The depth reported is that of the file, so four planes of 1 bit give 4, although Decode expands
// them to a byte per pixel. Each output pointer may be null.
BOOL _is6_GetPCXDims(HISSRC source, UINT* width, UINT* height, UINT* bitsPerPixel)
{
    PcxHeader h;
    if (!kit::QueryHeader(source, h, ReadHeader)) return FALSE;
    if (width) *width = h.width;
    if (height) *height = h.height;
    if (bitsPerPixel) *bitsPerPixel = h.bits * h.planes;
    _is6_SetLastError(IS_ERR_OK);
    return TRUE;
}

BOOL _is6_GetPCXPalette(HISSRC source, UINT* count, RGBQUAD* palette, UINT flags)
{
    RGBQUAD entries[256];
    UINT n = 0;
    const bool read = kit::QueryHeader(source, entries, [&n](ByteReader& r, RGBQUAD* out) {
        PcxHeader h;
        UINT error = ReadHeader(r, h);
        // A picture with 24 or 32 bits has no palette: that is no error, and n stays 0.
        return error ? error : h.Indexed() ? ReadPalette(r, h, out, n) : UINT(IS_ERR_OK);
    });
    // Cleared first, so that a failed read reports no entries.
    if (count) *count = 0;
    return read && kit::AnswerPalette(entries, n, count, palette);
}

HGLOBAL _is6_ReadPCX(HISSRC source, UINT* width, UINT* height, UINT bitsPerPixel, RGBQUAD* palette, UINT flags)
{
    return kit::ReadPicture(source, bitsPerPixel, width, height, palette, [](ByteReader& r, Picture& picture) {
        PcxHeader h;
        UINT error = ReadHeader(r, h);
        return error ? error : Decode(r, h, picture);
    });
}
