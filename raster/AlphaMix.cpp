#include "raster/AlphaMix.h"

#include "platform/framework/VectorClones.h"
#include "raster/ProductTable.h"

#include <immintrin.h>

#include <array>

namespace {

constexpr int kPixelBytes = 4;
constexpr int kAlpha = 3;

inline void MixPixel(const BYTE* weight, const BYTE* colour, BYTE* target)
{
    const int a = weight[kAlpha];
    if (a == 255) {
        target[0] = colour[0];
        target[1] = colour[1];
        target[2] = colour[2];
    } else if (a > 0) {
        for (int c = 0; c < 3; ++c)
            target[c] = static_cast<BYTE>(ProductTable[target[c]][255 - a] + ProductTable[colour[c]][a]);
    }
}

void MixScalar(const BYTE* weights, const BYTE* colours, BYTE* target, size_t count)
{
    for (size_t i = 0; i < count; ++i, weights += kPixelBytes, colours += kPixelBytes, target += kPixelBytes)
        MixPixel(weights, colours, target);
}

// The table is a product taken in doubles and truncated: a dozen products
// that are whole multiples of 255 come out one below the exact quotient.
// For each alpha, the target colours and the source colours that meet one
// of those under its weights.
struct Shortfalls {
    int belowCount = 0;  // target colours, weighed by 255 - alpha
    int aboveCount = 0;  // source colours, weighed by alpha
    BYTE below[8] = {};
    BYTE above[8] = {};
    bool any = false;
    bool listed = true;  // false if a list would not fit: the table mixes those pixels
};

const std::array<Shortfalls, 256>& ShortfallsByAlpha()
{
    static const std::array<Shortfalls, 256> byAlpha = [] {
        std::array<Shortfalls, 256> all{};
        // A product off by anything but one below goes to the table too.
        const auto note = [](Shortfalls& s, BYTE* list, int& count, int x, int w) {
            const int exact = x * w / 255;
            if (ProductTable[x][w] == exact)
                return;
            s.any = true;
            if (count == 8 || ProductTable[x][w] != exact - 1)
                s.listed = false;
            else
                list[count++] = static_cast<BYTE>(x);
        };
        for (int a = 0; a < 256; ++a) {
            Shortfalls& s = all[size_t(a)];
            for (int x = 0; x < 256; ++x) {
                note(s, s.below, s.belowCount, x, 255 - a);
                note(s, s.above, s.aboveCount, x, a);
            }
        }
        return all;
    }();
    return byAlpha;
}

// floor(p / 255) in each 16-bit lane, exact for p <= 65025.
VS_AVX2_INLINE __m256i Over255(__m256i p)
{
    const __m256i q = _mm256_add_epi16(_mm256_add_epi16(p, _mm256_set1_epi16(1)), _mm256_srli_epi16(p, 8));
    return _mm256_srli_epi16(q, 8);
}

// Lanes equal to one of the listed values lose 1.
VS_AVX2_INLINE __m256i LessWhereListed(__m256i sum, __m256i lanes, const BYTE* list, int count)
{
    for (int j = 0; j < count; ++j)
        sum = _mm256_add_epi16(sum, _mm256_cmpeq_epi16(lanes, _mm256_set1_epi16(list[j])));
    return sum;
}

// Four pixels widened to 16-bit lanes, target and colour, with the alpha of
// each pixel in all four of its lanes: the mixed colours, exact quotients.
VS_AVX2_INLINE __m256i MixLanes(__m256i d, __m256i r, __m256i a)
{
    const __m256i below = Over255(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a)));
    const __m256i above = Over255(_mm256_mullo_epi16(r, a));
    return _mm256_add_epi16(below, above);
}

__attribute__((target("avx2"))) void MixAvx2(const BYTE* weights, const BYTE* colours, BYTE* target, size_t count)
{
    const std::array<Shortfalls, 256>& shortfalls = ShortfallsByAlpha();
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    constexpr int kStep = 8;
    size_t i = 0;
    for (; i + kStep <= count; i += kStep) {
        const BYTE* w = weights + i * kPixelBytes;
        const BYTE* c = colours + i * kPixelBytes;
        BYTE* t = target + i * kPixelBytes;
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w));
        const __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t));
        // Each pixel's alpha into all four 16-bit lanes of that pixel.
        const __m256i sLow = _mm256_unpacklo_epi8(s, zero), sHigh = _mm256_unpackhi_epi8(s, zero);
        const __m256i aLow = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sLow, 0xFF), 0xFF);
        const __m256i aHigh = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sHigh, 0xFF), 0xFF);
        const __m256i dLow = _mm256_unpacklo_epi8(d, zero), dHigh = _mm256_unpackhi_epi8(d, zero);
        const __m256i rLow = _mm256_unpacklo_epi8(r, zero), rHigh = _mm256_unpackhi_epi8(r, zero);
        __m256i low = MixLanes(dLow, rLow, aLow);
        __m256i high = MixLanes(dHigh, rHigh, aHigh);
        bool odd = false;
        for (int k = 0; k < kStep; ++k)
            odd |= shortfalls[w[k * kPixelBytes + kAlpha]].any;
        if (odd) {
            const Shortfalls& first = shortfalls[w[kAlpha]];
            const __m256i alphas = _mm256_srli_epi32(s, 24);
            const bool one = _mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, _mm256_set1_epi32(w[kAlpha]))) == -1;
            if (!one || !first.listed) {
                // Alphas that differ: the table mixes these eight.
                MixScalar(w, c, t, kStep);
                continue;
            }
            // One alpha, as inside a shape of one opacity: its shortfalls by lane.
            low = LessWhereListed(LessWhereListed(low, dLow, first.below, first.belowCount), rLow, first.above,
                                  first.aboveCount);
            high = LessWhereListed(LessWhereListed(high, dHigh, first.below, first.belowCount), rHigh, first.above,
                                   first.aboveCount);
        }
        // The target keeps its alpha bytes.
        const __m256i mixed = _mm256_blendv_epi8(_mm256_packus_epi16(low, high), d, alphaBytes);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(t), mixed);
    }
    MixScalar(weights + i * kPixelBytes, colours + i * kPixelBytes, target + i * kPixelBytes, count - i);
}

} // namespace

void MixByAlpha(const BYTE* weights, const BYTE* colours, BYTE* target, size_t count)
{
    if (vsvector::UseAvx2())
        MixAvx2(weights, colours, target, count);
    else
        MixScalar(weights, colours, target, count);
}
