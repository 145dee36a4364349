#include "platform/imaging/KitPngIdat.h"

#include "platform/framework/PixelMemory.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace kit {

namespace {

uint32_t BigEndian32(const BYTE* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// ---- unfiltering -------------------------------------------------------------------

int PaethPredictor(int a, int b, int c)
{
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

void UnfilterPaethBytes(BYTE* row, const BYTE* prior, size_t bytes, int bpp)
{
    for (size_t i = 0; i < bytes; ++i) {
        const int a = i >= size_t(bpp) ? row[i - bpp] : 0, c = i >= size_t(bpp) ? prior[i - bpp] : 0;
        row[i] = BYTE(row[i] + PaethPredictor(a, prior[i], c));
    }
}

#if defined(__x86_64__) || defined(__i386__)
template <int Bpp>
__m128i LoadPixel(const BYTE* p)
{
    uint32_t v = 0;
    std::memcpy(&v, p, Bpp);
    return _mm_cvtsi32_si128(int(v));
}

template <int Bpp>
void StorePixel(BYTE* p, __m128i v)
{
    const uint32_t x = uint32_t(_mm_cvtsi128_si32(v));
    std::memcpy(p, &x, Bpp);
}

// The Paeth step of one pixel with its channels side by side in 16-bit lanes:
// a (left, already unfiltered) is the only input that waits on the pixel
// before, so the step is arranged to put few operations between one a and
// the next. pa = |b - c| needs no a; the predictor is a where pa is no more
// than the least of pb and pc, else b where pb is no more than pc, else c:
// the same ties as the byte loop. The sum wraps within each lane's low byte
// (both high bytes are zero), so no mask follows it.
__attribute__((target("sse4.1"))) __m128i PaethStep(__m128i a, __m128i b, __m128i c, __m128i bc, __m128i pa,
                                                    __m128i x)
{
    const __m128i ac = _mm_sub_epi16(a, c);
    const __m128i pb = _mm_abs_epi16(ac), pc = _mm_abs_epi16(_mm_add_epi16(bc, ac));
    const __m128i notA = _mm_cmpgt_epi16(pa, _mm_min_epi16(pb, pc));
    const __m128i bOrC = _mm_blendv_epi8(b, c, _mm_cmpgt_epi16(pb, pc));
    return _mm_add_epi8(_mm_blendv_epi8(a, bOrC, notA), x);
}

// The pixel at p unfiltered in place, given b, the one above, as 16-bit
// lanes; a and c move on to the next pixel. Answers the pixel as b for the
// row below.
template <int Bpp>
__attribute__((target("sse4.1"))) __m128i UnfilterPaethPixel(BYTE* p, __m128i b, __m128i& a, __m128i& c)
{
    const __m128i x = _mm_unpacklo_epi8(LoadPixel<Bpp>(p), _mm_setzero_si128());
    const __m128i bc = _mm_sub_epi16(b, c);
    a = PaethStep(a, b, c, bc, _mm_abs_epi16(bc), x);
    c = b;
    StorePixel<Bpp>(p, _mm_packus_epi16(a, a));
    return a;
}

// One Paeth row, or two at once when lower is set: the lower a pixel behind
// the upper, its b the upper's pixel just unfiltered, so the two chains
// through a run side by side and the pair costs about what one row costs.
template <int Bpp>
__attribute__((target("sse4.1"))) void UnfilterPaethPixels(BYTE* upper, BYTE* lower, const BYTE* prior,
                                                           size_t bytes)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i a0 = zero, c0 = zero, a1 = zero, c1 = zero;
    for (size_t i = 0; i + Bpp <= bytes; i += Bpp) {
        const __m128i b = _mm_unpacklo_epi8(LoadPixel<Bpp>(prior + i), zero);
        const __m128i above = UnfilterPaethPixel<Bpp>(upper + i, b, a0, c0);
        if (lower) UnfilterPaethPixel<Bpp>(lower + i, above, a1, c1);
    }
}

bool HasSse41()
{
    static const bool has = __builtin_cpu_supports("sse4.1");
    return has;
}
#endif

void UnfilterPaeth(BYTE* row, const BYTE* prior, size_t bytes, int bpp)
{
#if defined(__x86_64__) || defined(__i386__)
    if (bpp == 4 && HasSse41()) return UnfilterPaethPixels<4>(row, nullptr, prior, bytes);
    if (bpp == 3 && HasSse41()) return UnfilterPaethPixels<3>(row, nullptr, prior, bytes);
#endif
    UnfilterPaethBytes(row, prior, bytes, bpp);
}

// Rows y and y + 1 of the image data together where both are Paeth rows the
// vector loop takes; false when they are not.
bool UnfilterPaethPair(BYTE* upper, BYTE* lower, const BYTE* prior, size_t bytes, int bpp)
{
#if defined(__x86_64__) || defined(__i386__)
    if (upper[-1] != 4 || lower[-1] != 4 || !HasSse41()) return false;
    if (bpp == 4) return UnfilterPaethPixels<4>(upper, lower, prior, bytes), true;
    if (bpp == 3) return UnfilterPaethPixels<3>(upper, lower, prior, bytes), true;
#endif
    return false;
}

// 8-bit RGB or RGBA to the target's B, G, R, A.
void ToBgra(const BYTE* in, BYTE* out, UINT width, int channels)
{
    if (channels == 4) {
        for (UINT x = 0; x < width; ++x) {
            uint32_t v;
            std::memcpy(&v, in + size_t(x) * 4, 4);
            v = (v & 0xFF00FF00u) | (v >> 16 & 0xFFu) | (v & 0xFFu) << 16;
            std::memcpy(out + size_t(x) * 4, &v, 4);
        }
        return;
    }
    for (UINT x = 0; x < width; ++x, in += 3, out += 4) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = 255;
    }
}

// ---- the image data -------------------------------------------------------------------

// The data of the IDAT chunks that follow one another from the first on, each
// chunk's CRC checked; false on a fault. The file's size bounds the buffer.
bool GatherIdat(KitSource& source, uint32_t firstLength, VsPixelBuffer& stream, size_t& length)
{
    const uint64_t most = source.Remaining();
    if (firstLength > most) return false;
    stream = VsPixelBuffer(size_t(most) + 1);
    if (!stream) return false;
    length = 0;
    uint32_t chunk = firstLength;
    for (;;) {
        if (chunk > most - length) return false;
        BYTE* data = stream.Data() + length;
        if (source.Read(data, chunk) != chunk) return false;
        const uLong crc = crc32(crc32(0, reinterpret_cast<const Bytef*>("IDAT"), 4), data, uInt(chunk));
        length += chunk;
        BYTE tail[12];  // this chunk's CRC, the next one's length and type
        const size_t read = source.Read(tail, sizeof tail);
        if (read < 4 || BigEndian32(tail) != crc) return false;
        if (read < sizeof tail || std::memcmp(tail + 8, "IDAT", 4) != 0) return true;
        chunk = BigEndian32(tail + 4);
    }
}

// A zlib header libdeflate reads as zlib does: deflate with the full window
// and no preset dictionary. A stream that names a smaller window is left to
// zlib, which refuses distances beyond it.
bool PlainZlibHeader(const BYTE* p, size_t length)
{
    return length >= 2 && p[0] == 0x78 && (p[0] * 256 + p[1]) % 31 == 0 && !(p[1] & 0x20);
}

struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

} // namespace

bool UnfilterPngRow(BYTE filter, BYTE* row, const BYTE* prior, size_t bytes, int bpp)
{
    switch (filter) {
    case 0: return true;
    case 1:
        for (size_t i = size_t(bpp); i < bytes; ++i) row[i] = BYTE(row[i] + row[i - bpp]);
        return true;
    case 2:
        for (size_t i = 0; i < bytes; ++i) row[i] = BYTE(row[i] + prior[i]);
        return true;
    case 3:
        for (size_t i = 0; i < bytes; ++i) {
            const int a = i >= size_t(bpp) ? row[i - bpp] : 0;
            row[i] = BYTE(row[i] + ((a + prior[i]) >> 1));
        }
        return true;
    case 4: UnfilterPaeth(row, prior, bytes, bpp); return true;
    }
    return false;
}

bool ReadPngIdatRows(KitSource& source, uint32_t firstLength, UINT width, UINT height, int channels,
                     const KitRowTarget& target)
{
    if ((channels != 3 && channels != 4) || !width || !height) return false;
    // Called from libpng's jump frame: nothing may be thrown out of here.
    try {
        VsPixelBuffer stream;
        size_t length = 0;
        if (!GatherIdat(source, firstLength, stream, length) || !PlainZlibHeader(stream.Data(), length)) return false;
        const size_t rowBytes = size_t(width) * channels + 1;
        VsPixelBuffer rows(rowBytes * height);
        std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater(libdeflate_alloc_decompressor());
        // Exactly the rows, checksum included, or the stream is not well formed.
        if (!rows || !inflater ||
            libdeflate_zlib_decompress(inflater.get(), stream.Data(), length, rows.Data(), rowBytes * height,
                                       nullptr) != LIBDEFLATE_SUCCESS) {
            return false;
        }
        stream.Reset();
        const std::vector<BYTE> zero(rowBytes, 0);
        for (UINT y = 0; y < height;) {
            BYTE* row = rows.Data() + rowBytes * y + 1;  // past the filter byte
            const BYTE* prior = y ? row - rowBytes : zero.data();
            const bool pair = y + 1 < height && UnfilterPaethPair(row, row + rowBytes, prior, rowBytes - 1, channels);
            if (!pair && !UnfilterPngRow(row[-1], row, prior, rowBytes - 1, channels)) return false;
            for (UINT k = 0; k < (pair ? 2u : 1u); ++k, ++y)
                ToBgra(row + rowBytes * k, target.row(target.context, y), width, channels);
        }
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace kit
