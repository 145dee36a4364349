/*
 * Filters a whole picture into one buffer, compresses it in a single call and writes the PNG
 * chunks from the result. WritePngWhole has the pool run FilterPngRow on each row; this weighs the
 * five PNG filters by cost, after shortcuts for flat or repeated rows, and puts the filtered bytes
 * into the row's own slot. Compression starts once all rows are in place. Nothing goes to the
 * destination before compression has succeeded, so a NotTaken answer leaves it untouched for
 * another writer.
 */
#include "platform/imaging/KitPngDeflate.h"

#include "platform/framework/WorkerPool.h"
#include "platform/imaging/KitStreams.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

// The per-byte loops carry no branches worth a fuzzer's attention, and its
// comparison hooks made them a hundred times slower on large pictures.
#if defined(__clang__)
#define KIT_PNG_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define KIT_PNG_NO_COVERAGE
#endif

namespace kit {

namespace {

// libdeflate's level 6, its default: smaller than zlib's level 7 on screen
// pictures, several times faster.
constexpr int kDeflateLevel = 6;
// Larger pictures go through libpng row by row: this writer holds the
// filtered rows and the compressed stream at once.
constexpr uint64_t kMostFilteredBytes = uint64_t(256) << 20;
// Image data is cut into chunks of this size, as encoders commonly do.
constexpr size_t kChunkBytes = 256 * 1024;

// The values are PNG's filter type bytes, written ahead of each row and used to index costs.
enum Filter { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

KIT_PNG_NO_COVERAGE inline int PaethPredict(int a, int b, int c)
{
    // The estimate p = a + b - c is cancelled out of the distances: |p - a| is |b - c|. With a =
    // 10, b = 20, c = 12 they are 8, 2 and 6, so b is taken. Ties must go to a, then b, because
    // PNG decoders break them the same way.
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// F is a template argument, so the choice of filter is a compile-time constant in the per-byte
// loops. Neighbours left of the first pixel count as 0, and the difference wraps: 3 - 5 gives 254,
// which a decoder's addition wraps back to 3.
template <int F>
KIT_PNG_NO_COVERAGE inline BYTE Filtered(const BYTE* row, const BYTE* prior, size_t k, size_t bpp)
{
    const int a = k >= bpp ? row[k - bpp] : 0;
    const int b = prior[k];
    const int c = k >= bpp ? prior[k - bpp] : 0;
    int predicted = 0;
    if (F == kSub) predicted = a;
    if (F == kUp) predicted = b;
    if (F == kAverage) predicted = (a + b) >> 1;
    if (F == kPaeth) predicted = PaethPredict(a, b, c);
    return BYTE(row[k] - predicted);
}

// The filtered bytes' sum taken as signed magnitudes, libpng's measure.
template <int F>
KIT_PNG_NO_COVERAGE size_t FilterCost(const BYTE* row, const BYTE* prior, size_t bytes, size_t bpp)
{
    size_t sum = 0;
    for (size_t k = 0; k < bytes; ++k) {
        const BYTE v = Filtered<F>(row, prior, k, bpp);
        sum += v < 128 ? v : 256 - v;
    }
    return sum;
}

// out must not overlap row, since later bytes still read the unfiltered ones bpp back.
template <int F>
KIT_PNG_NO_COVERAGE void FilterInto(const BYTE* row, const BYTE* prior, size_t bytes, size_t bpp, BYTE* out)
{
    for (size_t k = 0; k < bytes; ++k) out[k] = Filtered<F>(row, prior, k, bpp);
}

void PutBigEndian32(BYTE* p, uint32_t v)
{
    p[0] = BYTE(v >> 24);
    p[1] = BYTE(v >> 16);
    p[2] = BYTE(v >> 8);
    p[3] = BYTE(v);
}

bool WriteChunk(KitDest* dest, const char* type, const BYTE* data, size_t length)
{
    BYTE head[8];
    PutBigEndian32(head, uint32_t(length));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    // A null data must not reach crc32_z, which would answer with the initial CRC and lose the
    // type's part.
    if (length) crc = crc32_z(crc, data, length);
    BYTE tail[4];
    PutBigEndian32(tail, uint32_t(crc));
    return dest->Write(head, 8) && (length == 0 || dest->Write(data, length)) && dest->Write(tail, 4);
}

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

int FilterPngRow(const BYTE* row, const BYTE* prior, size_t bytes, UINT bytesPerPixel, BYTE* out)
{
    std::vector<BYTE> zeros;
    if (!prior) {
        zeros.assign(bytes, 0);
        prior = zeros.data();
    }
    const size_t bpp = bytesPerPixel;
    // Rows repeating the one above, rows of zeros and rows of one colour
    // (large parts of a screen) filter to zeros, or nearly: no need to
    // weigh the other filters.
    if (std::memcmp(row, prior, bytes) == 0) {
        // Up gives zeros here; a first row of zeros also matches, against the zero row standing in
        // for prior.
        std::memset(out, 0, bytes);
        return kUp;
    }
    // The row matches itself shifted by one pixel only if all its pixels are equal; the size test
    // keeps bytes - bpp from wrapping.
    if (bytes > bpp && std::memcmp(row, row + bpp, bytes - bpp) == 0) {
        if (std::all_of(row, row + bpp, [](BYTE v) { return v == 0; })) {
            std::memset(out, 0, bytes);
            return kNone;
        }
        // Only the first pixel survives: 10 20 30 10 20 30 becomes 10 20 30 0 0 0.
        FilterInto<kSub>(row, prior, bytes, bpp, out);
        return kSub;
    }
    const size_t costs[5] = {FilterCost<kNone>(row, prior, bytes, bpp), FilterCost<kSub>(row, prior, bytes, bpp),
                             FilterCost<kUp>(row, prior, bytes, bpp), FilterCost<kAverage>(row, prior, bytes, bpp),
                             FilterCost<kPaeth>(row, prior, bytes, bpp)};
    int best = kNone;
    // The strict comparison keeps the lower filter type on a tie.
    for (int f = kSub; f <= kPaeth; ++f)
        if (costs[f] < costs[best]) best = f;
    // The cost pass stored no bytes, so the chosen filter runs once more, into out.
    switch (best) {
    case kNone: std::memcpy(out, row, bytes); break;
    case kSub: FilterInto<kSub>(row, prior, bytes, bpp, out); break;
    case kUp: FilterInto<kUp>(row, prior, bytes, bpp, out); break;
    case kAverage: FilterInto<kAverage>(row, prior, bytes, bpp, out); break;
    default: FilterInto<kPaeth>(row, prior, bytes, bpp, out); break;
    }
    return best;
}

PngWholeEnd WritePngWhole(KitDest* dest, const PngWholeRequest& request, UINT& error)
{
    const UINT channels = request.channels;
    if (!dest || !request.pixels || channels < 1 || channels > 4 || request.width == 0 || request.height == 0 ||
        request.width > 0x7FFFFFFF || request.height > 0x7FFFFFFF)
        return PngWholeEnd::NotTaken;
    const size_t rowBytes = size_t(request.width) * channels;
    // One byte more a row holds the filter type: 1920 × 1080 RGB takes 5761 × 1080 = 6,221,880
    // bytes.
    const uint64_t filteredBytes = uint64_t(rowBytes + 1) * request.height;
    if (filteredBytes > kMostFilteredBytes) return PngWholeEnd::NotTaken;

    std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(libdeflate_alloc_compressor(kDeflateLevel));
    if (!compressor) return PngWholeEnd::NotTaken;
    std::unique_ptr<BYTE[]> filtered(new (std::nothrow) BYTE[filteredBytes]);
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), filteredBytes);
    std::unique_ptr<BYTE[]> stream(new (std::nothrow) BYTE[bound]);
    if (!filtered || !stream) return PngWholeEnd::NotTaken;

    {
        // The writer ends whole: no stop of a surrounding job cuts it short.
        const CWorkerPool::StopShield shield;
        // Rows can be filtered in any order: each reads only source pixels and writes only its own
        // slot.
        CWorkerPool::Shared().ForBands(request.height, CWorkerPool::RowsPerBand(rowBytes * 6),
                                       [&](size_t first, size_t last) {
                                           for (size_t y = first; y < last; ++y) {
                                               const BYTE* row = request.pixels + y * request.rowBytes;
                                               const BYTE* prior = y ? row - request.rowBytes : nullptr;
                                               BYTE* out = filtered.get() + y * (rowBytes + 1);
                                               out[0] = BYTE(FilterPngRow(row, prior, rowBytes, channels, out + 1));
                                           }
                                       });
    }
    const size_t compressed =
        libdeflate_zlib_compress(compressor.get(), filtered.get(), filteredBytes, stream.get(), bound);
    if (compressed == 0) return PngWholeEnd::NotTaken;
    filtered.reset();

    static const BYTE kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Indexed by channel count; entry 0 is a filler, as channels is at least 1.
    static const BYTE kColorTypes[5] = {0, 0, 4, 2, 6};
    BYTE header[13];
    PutBigEndian32(header, request.width);
    PutBigEndian32(header + 4, request.height);
    header[8] = 8;
    header[9] = kColorTypes[channels];
    header[10] = header[11] = header[12] = 0;  // deflate, adaptive filters, no interlace
    bool written = dest->Write(kSignature, sizeof kSignature) && WriteChunk(dest, "IHDR", header, sizeof header);
    if (written && request.hasResolution) {
        BYTE physical[9];
        PutBigEndian32(physical, request.xPerUnit);
        PutBigEndian32(physical + 4, request.yPerUnit);
        physical[8] = request.unit;
        written = WriteChunk(dest, "pHYs", physical, sizeof physical);
    }
    // Chunks may cut the zlib stream at any byte, as readers join them: 600,000 bytes go out as
    // 262,144, 262,144 and 75,712.
    for (size_t at = 0; written && at < compressed; at += kChunkBytes)
        written = WriteChunk(dest, "IDAT", stream.get() + at, std::min(kChunkBytes, compressed - at));
    written = written && WriteChunk(dest, "IEND", nullptr, 0);
    if (written) return PngWholeEnd::Written;
    // error is set only here; the other outcomes leave it as it was.
    error = dest->WriteError();
    return PngWholeEnd::WriteFailed;
}

}  // namespace kit
