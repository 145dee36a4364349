// CISImageEx: the archive forms, an image stored as an embedded JPEG, grey
// JPEG or PNG stream. Each record: present (1 or 0); when present width,
// height, bytes per pixel, stream length and the stream; then 0xFFFFFFFF.
// All integers are unsigned 32-bit.

#include "raster/ISImageEx.h"
#include "raster/ISImageExFileTypes.h"

#include "platform/framework/PixelMemory.h"
#include "platform/imaging/DataBounds.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr UINT kRecordEnd = 0xFFFFFFFFu;
// Room beyond the raw pixel size for the encoder's headers.
constexpr uint64_t kStreamSlack = 10000;
// The kit reads no picture larger than this, and no stored stream could hold one.
constexpr uint64_t kMaxSide = 65536;
constexpr uint64_t kMaxPixelBytes = uint64_t(1) << 31;

constexpr UINT kJpegFormQuality = 95;
constexpr UINT kGreyJpegFormQuality = 96;

// Writes the stream into a memory destination; the kit's last error tells whether it succeeded.
typedef std::function<void(HISDEST)> Encoder;

// Closes a memory destination on every path, also when the archive raises.
struct MemoryDest {
    HISDEST dest;
    ~MemoryDest()
    {
        if (dest) _is6_CloseDest(dest);
    }
};

// Writes a present record of `image`; the stream is what `encode` makes. The
// encoder starts in a buffer of the raw size plus some slack, and the kit's
// memory destination grows past it when a frame needs more.
void StoreStream(CArchive& ar, const CISImageEx& image, UINT bytesPerPixel, const Encoder& encode)
{
    ar << UINT(1) << image.width << image.height << bytesPerPixel;
    const uint64_t capacity =
        std::min<uint64_t>(uint64_t(bytesPerPixel) * image.width * image.height + kStreamSlack, kMaxPixelBytes);
    VsPixelBuffer buffer(static_cast<size_t>(capacity));
    MemoryDest memory{_is6_OpenMemoryDest(buffer.Data(), buffer ? UINT(capacity) : 0, 0)};
    UINT length = 0;
    const BYTE* data = nullptr;
    if (memory.dest) {
        encode(memory.dest);
        if (_is6_GetLastError() == IS_ERR_OK) data = _is6_GetMemoryDestData(memory.dest, &length);
    }
    if (!data) length = 0;
    ar << length;
    if (length) ar.Write(data, length);
}

HGLOBAL DecodeJpeg(HISSRC source, UINT bits, UINT* w, UINT* h)
{
    _is6_SetJPGDCTScaleFactors(1, 1);
    return _is6_ReadJPG(source, w, h, bits, 0);
}

HGLOBAL DecodePng(HISSRC source, UINT bits, UINT* w, UINT* h)
{
    return _is6_ReadPNG(source, w, h, bits, nullptr, 0);
}

} // namespace

// Reads one record. A stored size or depth the form cannot hold, a stream
// longer than what remains or, when there is one, too short to hold the
// stored size at the codec's best compression, is damage: the archive exception is raised
// before anything is allocated or copied. A stream that does not decode to
// the stored size leaves an image of that size with zeroed pixels.
void CISImageEx::LoadStream(CArchive& ar, UINT minBytesPerPixel, UINT maxBytesPerPixel, StreamDecoder decode,
                            kit::Expansion most)
{
    UINT present = 0;
    ar >> present;
    if (present) {
        UINT w = 0, h = 0, bytesPerPixel = 0, length = 0;
        ar >> w >> h >> bytesPerPixel;
        if (bytesPerPixel < minBytesPerPixel || bytesPerPixel > maxBytesPerPixel || w == 0 || h == 0 ||
            w > kMaxSide || h > kMaxSide || uint64_t(w) * h * bytesPerPixel > kMaxPixelBytes)
            AfxThrowArchiveException(CArchiveException::badSchema);
        ar >> length;
        ar.CheckCount(length, 1);
        // No stream at all is what the writer leaves when the encoder refuses
        // the picture (a JPEG side above 65500): a blank picture of its size.
        if (length && !kit::DataCanHold(uint64_t(w) * h * bytesPerPixel, length, most))
            AfxThrowArchiveException(CArchiveException::badSchema);
        std::vector<BYTE> stream(length);
        if (length) ar.ReadExact(stream.data(), length);

        const UINT bits = 8 * bytesPerPixel;
        UINT decodedWidth = 0, decodedHeight = 0;
        HGLOBAL block = nullptr;
        if (length) {
            HISSRC source = _is6_OpenMemorySource(stream.data(), length);
            if (source) {
                block = decode(source, bits, &decodedWidth, &decodedHeight);
                _is6_CloseSource(source);
            }
        }
        const size_t expected = size_t(w) * h * bytesPerPixel;
        if (block && decodedWidth == w && decodedHeight == h && GlobalSize(block) >= expected) {
            AdoptKitBlock(block, w, h, bits);
        } else {
            if (block) GlobalFree(block);
            if (CreateZeroed(w, h, bits) != IS_ERR_OK) AfxThrowMemoryException();
        }
    }
    UINT end = 0;
    ar >> end;
}

void CISImageEx::SerializeAsJpeg(CArchive& ar)
{
    if (ar.IsLoading()) {
        LoadStream(ar, 3, 3, DecodeJpeg, kit::JpegBlockBytes(3));
        return;
    }
    if (IsEmpty() || bitCount != 24) {
        ar << UINT(0);
    } else {
        // The kit's other JPEG output settings stay as the last file writer left them.
        const KitResolution record = ResolutionForWriting(ISResolutionKind::Jpeg, dpiX, dpiY, dpiUnit);
        StoreStream(ar, *this, 3, [&](HISDEST dest) {
            _is6_WriteJPG(dest, pixels, width, height, 24, RowBytes(), kJpegFormQuality, &record, progressive);
        });
    }
    ar << kRecordEnd;
}

void CISImageEx::SerializeAsGreyJpeg(CArchive& ar)
{
    if (ar.IsLoading()) {
        LoadStream(ar, 1, 1, DecodeJpeg, kit::JpegBlockBytes(1));
        if (!IsEmpty()) SetFullGreyPalette();
        return;
    }
    if (IsEmpty()) {
        ar << UINT(0);
    } else {
        // Masks are stored grey: the image itself becomes grey. A 1-bit image,
        // which the grey conversion leaves as it is, is stored from a grey copy.
        if (bitCount != 8 && ConvertToGrey() != IS_ERR_OK) AfxThrowMemoryException();
        CISImageEx greyCopy;
        if (bitCount == 1 && ToGrey(greyCopy) != IS_ERR_OK) AfxThrowMemoryException();
        const CISImageEx& grey = greyCopy.IsEmpty() ? *this : greyCopy;
        const KitResolution record = ResolutionForWriting(ISResolutionKind::Jpeg, dpiX, dpiY, dpiUnit);
        StoreStream(ar, grey, 1, [&](HISDEST dest) {
            _is6_ClearJPGOutputText();
            _is6_ClearJPGOutputMarkers();
            _is6_WriteJPG(dest, grey.pixels, grey.width, grey.height, 8, grey.RowBytes(), kGreyJpegFormQuality,
                          &record, 0);
        });
    }
    ar << kRecordEnd;
}

void CISImageEx::SerializeAsPng(CArchive& ar)
{
    if (ar.IsLoading()) {
        LoadStream(ar, 3, 4, DecodePng, kit::kDeflate);
        return;
    }
    if (IsEmpty()) {
        ar << UINT(0);
    } else {
        // The form holds 24- and 32-bit pixels; other depths are stored from a 24-bit copy.
        CISImageEx rgbCopy;
        if (bitCount != 24 && bitCount != 32 && To24(rgbCopy) != IS_ERR_OK) AfxThrowMemoryException();
        const CISImageEx& rgb = rgbCopy.IsEmpty() ? *this : rgbCopy;
        const UINT bytesPerPixel = rgb.bitCount / 8;
        StoreStream(ar, rgb, bytesPerPixel, [&](HISDEST dest) {
            _is6_WritePNG(dest, rgb.pixels, rgb.width, rgb.height, bytesPerPixel * rgb.width, 8, 0, nullptr,
                          bytesPerPixel == 4 ? IS6_PNG_RGBA : IS6_PNG_RGB, 0.0, nullptr, 0);
        });
    }
    ar << kRecordEnd;
}
