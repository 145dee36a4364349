// Detection of a picture's format by its content.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitLimits.h"
#include "platform/imaging/KitPicture.h"
#include "platform/imaging/KitTga.h"
#include "platform/imaging/KitWbmp.h"

#include <cstring>

namespace {

// Photo CD images keep their signature 2048 bytes in.
constexpr size_t kHeadBytes = 2048 + 8;

// Names a picture's format by testing its leading bytes, without decoding it. _is6_GuessFileType
// reads one Head from the current position, Classify runs the tests on it in order and the first
// match wins, and the source is then set back to where it was. Only the WBMP test, the last, goes
// back to the source itself. Bytes past length are zero, and total counts everything from the
// start position on.
struct Head {
    BYTE bytes[kHeadBytes] = {};
    size_t length = 0;
    uint64_t total = 0;

    bool Has(size_t offset, const void* text, size_t n) const
    {
        // Lengths are passed explicitly because signatures such as "II*\0" contain zero bytes,
        // where a string compare would stop.
        return offset + n <= length && std::memcmp(bytes + offset, text, n) == 0;
    }
    // A read past the data gives 0, so a short file fails the tests that want a nonzero value
    // without a length check of their own.
    UINT U16LE(size_t offset) const { return offset + 2 <= length ? bytes[offset] | bytes[offset + 1] << 8 : 0; }
    UINT U32LE(size_t offset) const { return offset + 4 <= length ? U16LE(offset) | U16LE(offset + 2) << 16 : 0; }
};

bool IsBmp(const Head& h)
{
    // Two letters could begin any text, so the info header's size at offset 14 must also be a
    // known one.
    const UINT info = h.U32LE(14);
    return h.Has(0, "BM", 2) && (info == 12 || info == 40 || info == 52 || info == 56 || info == 108 || info == 124);
}

bool IsWmf(const Head& h)
{
    if (h.Has(0, "\xD7\xCD\xC6\x9A", 4)) return true;
    const UINT type = h.U16LE(0), headerWords = h.U16LE(2), version = h.U16LE(4);
    // Without the placeable key the plain header must match: memory or disk type, 9 words long,
    // version 1.0 or 3.0.
    return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300);
}

bool IsPcx(const Head& h)
{
    if (h.length < 128 || h.bytes[0] != 0x0A || h.bytes[1] > 5 || h.bytes[2] > 1) return false;
    const BYTE bits = h.bytes[3], planes = h.bytes[65];
    return (bits == 1 || bits == 2 || bits == 4 || bits == 8) && planes >= 1 && planes <= 4 &&
           h.U16LE(8) >= h.U16LE(4) && h.U16LE(10) >= h.U16LE(6) && h.U16LE(66) > 0;
}

bool IsTga(const Head& h)
{
    if (h.length < size_t(kit::TgaHeader::kBytes)) return false;
    kit::TgaHeader header;
    header.Parse(h.bytes);
    return header.Plausible(h.total);
}

// WBMP has almost no signature: the header must be sound and the rows must fill the rest exactly.
bool IsWbmp(KitSource& source, uint64_t start)
{
    source.Seek(start);
    kit::ByteReader r(source);
    UINT width = 0, height = 0;
    return kit::ReadWbmpHeader(r, width, height) && r.Remaining() == kit::PackedRowBytes(width, 1) * height;
}

UINT Classify(const Head& h, KitSource& source, uint64_t start)
{
    // Firm signatures come first; the PCX, TGA and WBMP tests judge mostly by plausible field
    // values and could claim files of other formats.
    if (h.Has(0, "\xFF\xD8\xFF", 3)) return IS6_FILETYPE_JPG;
    if (h.Has(0, "\x89PNG\r\n\x1A\n", 8)) return IS6_FILETYPE_PNG;
    if (h.Has(0, "GIF87a", 6) || h.Has(0, "GIF89a", 6)) return IS6_FILETYPE_GIF;
    if (IsBmp(h)) return IS6_FILETYPE_BMP;
    if (h.Has(0, "II*\0", 4) || h.Has(0, "MM\0*", 4)) return IS6_FILETYPE_TIFF;
    if (h.Has(0, "8BPS\0\1", 6)) return IS6_FILETYPE_PSD;
    if (h.U32LE(0) == 1 && h.Has(40, " EMF", 4)) return IS6_FILETYPE_EMF;
    if (IsWmf(h)) return IS6_FILETYPE_WMF;
    if (h.Has(2048, "PCD_IPI", 7)) return IS6_FILETYPE_PCD;
    if (IsPcx(h)) return IS6_FILETYPE_PCX;
    if (IsTga(h)) return IS6_FILETYPE_TGA;
    if (IsWbmp(source, start)) return IS6_FILETYPE_WBMP;
    return IS6_FILETYPE_UNKNOWN;
}

} // namespace

UINT _is6_GuessFileType(HISSRC source, LPCTSTR path)
{
    if (!source) {
        _is6_SetLastError(IS_ERR_BADPARAM);
        return IS6_FILETYPE_UNKNOWN;
    }
    const uint64_t start = source->Position();
    Head head;
    // Taken before the read, which moves the position and would make the total too small.
    head.total = source->Remaining();
    head.length = source->Read(head.bytes, sizeof head.bytes);
    const UINT type = Classify(head, *source, start);
    source->Seek(start);
    _is6_SetLastError(IS_ERR_OK);
    return type;
}
