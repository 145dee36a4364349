// The archive record of CDIBSection: the empty flag, then width, height and
// either the raw pixels or a zlib-compressed block. Loading checks every size
// against what the record can still hold before anything is allocated, and a
// record it cannot read to its end raises, so the caller never reads the next
// field from the middle of this one.

#include "raster/DIBSection.h"

#include "platform/framework/MessageBox.h"
#include "platform/framework/PixelMemory.h"
#include "platform/imaging/DataBounds.h"
#include "raster/ImageStoreServices.h"
#include "raster/PackedPictureCache.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const uint32_t kCompressedMarker = 0xFFFFFFFFu;
const uint64_t kMaxPixelBytes = uint64_t(1) << 31;
// The packed bytes compared with a kept picture's at a time.
const size_t kComparedPiece = size_t(64) << 10;

[[noreturn]] void Damaged(LPCTSTR message, int cause)
{
    AfxMessageBox(message, MB_OK);
    AfxThrowArchiveException(cause);
}

} // namespace

void CDIBSection::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) StoreRecord(ar);
    else LoadRecord(ar);
}

void CDIBSection::StoreRecord(CArchive& ar) const
{
    ar << static_cast<UINT>(m_empty);
    if (m_empty) return;
    ar << static_cast<UINT>(m_width) << static_cast<UINT>(m_height);
    const UINT n = static_cast<UINT>(ByteCount());
    // A picture without pixels goes in the raw form: the compressed form of
    // size 0 cannot be told apart from a record that ends early.
    if (!ImageStoreCompressesImages() || n == 0) {
        ar << n;
        ar.Write(m_pixels, n);
        return;
    }
    ar << kCompressedMarker << n;
    uLongf available = static_cast<uLongf>(n + 12 + static_cast<uint64_t>(n * 0.2));
    VsPixelBuffer buffer(available);
    if (!buffer) {
        AfxMessageBox(u"Writing failed: there may not be enough memory.", MB_OK);
    } else if (compress(static_cast<Bytef*>(buffer.Data()), &available, m_pixels, n) == Z_OK) {
        // A scene stored now is often loaded again soon (a switch back, an export).
        CPackedPictureCache::Shared().Keep(static_cast<const BYTE*>(buffer.Data()), available, m_pixels, n);
        ar << static_cast<UINT>(available);
        ar.Write(buffer.Data(), static_cast<UINT>(available));
        return;
    }
    // The fallback keeps the record readable: compressed size 0, then the raw pixels.
    ar << UINT(0);
    ar.Write(m_pixels, n);
}

void CDIBSection::LoadRecord(CArchive& ar)
{
    UINT empty = 0;
    ar >> empty;
    if (empty) return;
    UINT width = 0, height = 0, count = 0;
    ar >> width >> height >> count;
    const uint64_t n = uint64_t(width) * uint64_t(height) * 4;
    const bool sizeFits = width <= 0x7FFFFFFF && height <= 0x7FFFFFFF && n <= kMaxPixelBytes;

    if (count == kCompressedMarker) {
        UINT rawSize = 0, compressedSize = 0;
        ar >> rawSize;
        if (static_cast<int32_t>(rawSize) < 0) Damaged(u"The data is damaged.", CArchiveException::badSchema);
        if (rawSize == 0) {
            // Older writers stored pictures without pixels with a compressed block: step over it.
            ar >> compressedSize;
            ar.CheckCount(compressedSize, 1);
            std::vector<BYTE> skip(compressedSize);
            if (compressedSize) ar.ReadExact(skip.data(), compressedSize);
            return;
        }
        if (!sizeFits || rawSize != n) Damaged(u"The data is damaged.", CArchiveException::badSchema);
        ar >> compressedSize;
        if (compressedSize == 0) {
            if (ar.BytesRemaining() < n) Damaged(u"The bitmap data could not be read.", CArchiveException::endOfFile);
            Create(static_cast<int>(width), static_cast<int>(height));
            ar.ReadExact(m_pixels, n);
            return;
        }
        if (ar.BytesRemaining() < compressedSize)
            Damaged(u"The bitmap data could not be read.", CArchiveException::endOfFile);
        // No deflate stream expands past about 1032:1: a shorter one cannot hold the stored size.
        if (!kit::DataCanHold(n, compressedSize, kit::kDeflate))
            Damaged(u"The data is damaged.", CArchiveException::badSchema);
        CPackedPictureCache& cache = CPackedPictureCache::Shared();
        VsPixelBuffer block;
        if (const auto kept = cache.Candidate(compressedSize, n)) {
            // Compared a piece at a time as it is read: the same bytes again
            // (a scene loaded once more) cost neither a copy nor an inflate.
            const size_t piece = std::min<size_t>(compressedSize, kComparedPiece);
            std::vector<BYTE> read(piece);
            size_t done = 0;
            while (done < compressedSize) {
                const size_t count = std::min<size_t>(piece, compressedSize - done);
                ar.ReadExact(read.data(), count);
                if (std::memcmp(read.data(), kept->packed.get() + done, count) != 0) {
                    block.Reset(VsAllocPixels(compressedSize));
                    if (!block) AfxThrowMemoryException();
                    std::memcpy(block.Data(), kept->packed.get(), done);
                    std::memcpy(block.Data() + done, read.data(), count);
                    done += count;
                    ar.ReadExact(block.Data() + done, compressedSize - done);
                    break;
                }
                done += count;
            }
            if (!block) {
                Create(static_cast<int>(width), static_cast<int>(height));
                std::memcpy(m_pixels, kept->pixels.get(), n);
                cache.Used(kept);
                return;
            }
        } else {
            block.Reset(VsAllocPixels(compressedSize));
            if (!block) AfxThrowMemoryException();
            ar.ReadExact(block.Data(), compressedSize);
        }
        Create(static_cast<int>(width), static_cast<int>(height));
        const BYTE* packed = static_cast<const BYTE*>(block.Data());
        uLongf produced = static_cast<uLongf>(n);
        const int rc = uncompress(m_pixels, &produced, packed, compressedSize);
        // The record was read to its end, so a bad stream spoils only this picture.
        if (rc != Z_OK || produced != n)
            AfxMessageBox(u"Uncompression failed ", MB_OK);
        else
            cache.Keep(packed, compressedSize, m_pixels, n);
        return;
    }

    if (!sizeFits || count != n) Damaged(u"The data is damaged.", CArchiveException::badSchema);
    if (ar.BytesRemaining() < n) Damaged(u"The bitmap data could not be read.", CArchiveException::endOfFile);
    Create(static_cast<int>(width), static_cast<int>(height));
    ar.ReadExact(m_pixels, n);
}
