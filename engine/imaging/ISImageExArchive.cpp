// The image record of effect-graph files: a 24-bit picture as a JPEG stream
// inside a framework archive.

#include "engine/imaging/ISImageEx.h"
#include "engine/imaging/ISImageExFormats.h"

#include "platform/framework/Archive.h"
#include "platform/framework/PixelMemory.h"
#include "platform/imaging/DataBounds.h"

#include <cstdint>
#include <cstring>

namespace torvane {

namespace {

constexpr int kRecordQuality = 98;
constexpr int kRecordEnd = -1;
// The largest picture the kit reads: 65536 pixels a side, 2^31 bytes.
constexpr int kMaxSide = 65536;
constexpr uint64_t kMaxPixelBytes = uint64_t(1) << 31;

// The JPEG stream of a 24-bit picture; empty when the kit cannot write it.
void StoreJpegStream(CArchive& ar, const CISImageEx& image, const KitResolution& resolution)
{
    HISDEST dest = _is6_OpenMemoryDest(nullptr, 0, 0);
    UINT length = 0;
    const BYTE* data = nullptr;
    if (dest && _is6_WriteJPG(dest, image.GetPixels(), image.m_width, image.m_height, 24, image.GetRowBytes(),
                              kRecordQuality, &resolution, image.m_progressiveJpeg))
        data = _is6_GetMemoryDestData(dest, &length);
    if (!data) length = 0;
    ar << int(length);
    if (length) ar.Write(data, length);
    if (dest) _is6_CloseDest(dest);
}

// The stream's pixels when it decodes to exactly width × height; null otherwise.
HGLOBAL DecodeJpegStream(const BYTE* data, UINT length, int width, int height)
{
    ScopedSource source(_is6_OpenMemorySource(data, length));
    if (!source.Get()) return nullptr;
    _is6_SetJPGDCTScaleFactors(1, 1);
    UINT decodedWidth = 0, decodedHeight = 0;
    HGLOBAL block = _is6_ReadJPG(source.Get(), &decodedWidth, &decodedHeight, 24, 0);
    if (block && (int(decodedWidth) != width || int(decodedHeight) != height)) block = GlobalFree(block);
    return block;
}

} // namespace

void CISImageEx::SerializeAsJpeg(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Only a 24-bit picture has a stream; a record claiming any other
        // picture could not be read back.
        const bool withPicture = HasPixels() && m_bits == 24;
        ar << int(withPicture ? 1 : 0);
        if (withPicture) {
            ar << m_width << m_height << 3;
            StoreJpegStream(ar, *this, GetWriteResolution(typeJpeg));
        }
        ar << kRecordEnd;
        return;
    }

    // The whole record is read before the image changes: a damaged record
    // raises and leaves the image as it was.
    int hasImage = 0;
    ar >> hasImage;
    int width = 0, height = 0, length = 0;
    VsPixelBuffer stream;
    if (hasImage) {
        int bytesPerPixel = 0;
        ar >> width >> height >> bytesPerPixel;
        // The stored size must be one the kit could have written: it sizes
        // the allocation and the copy of the decoded pixels.
        if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || bytesPerPixel != 3 ||
            uint64_t(width) * uint64_t(height) * 3 > kMaxPixelBytes)
            AfxThrowArchiveException(CArchiveException::badSchema);
        ar >> length;
        if (length < 0) AfxThrowArchiveException(CArchiveException::badSchema);
        ar.CheckCount(ULONGLONG(length), 1);
        // A stream too short for the stored size even at JPEG's best is damage,
        // not a black picture. No stream at all is what the writer leaves for
        // a picture the encoder refuses (a side above 65500): that is black.
        if (length > 0 && !kit::DataCanHold(uint64_t(width) * uint64_t(height), uint64_t(length), kit::kJpegBlocks))
            AfxThrowArchiveException(CArchiveException::badSchema);
        if (length > 0) {
            stream.Reset(VsAllocPixels(size_t(length)));
            if (!stream) AfxThrowMemoryException();
            ar.ReadExact(stream.Data(), size_t(length));
        }
    }
    int end = 0;
    ar >> end;

    FreeImage();
    if (!hasImage) return;
    HGLOBAL block = length > 0 ? DecodeJpegStream(stream.Data(), UINT(length), width, height) : nullptr;
    const size_t bytes = size_t(width) * 3 * size_t(height);
    // A stream that does not give the stored size leaves black pixels.
    const bool decoded = block && GlobalSize(block) >= bytes;
    if (Allocate(width, height, 24, !decoded) == resultOk) {
        m_paletteEntries = 0;
        if (decoded) std::memcpy(GetPixels(), GlobalLock(block), bytes);
    }
    if (block) GlobalFree(block);
}

} // namespace torvane
