// Separable resampling for the kit's resize modes: contribution tables per
// axis with 14-bit fixed-point weights that sum exactly to one, so constant
// areas stay constant; the horizontal pass runs first.

#include "platform/framework/Constants.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/VectorClones.h"
#include "platform/framework/WorkerPool.h"
#include "platform/imaging/KitCommon.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

using namespace kit;

namespace {

// Resizes pictures by weighting source samples, first along the rows into an intermediate buffer,
// then down its columns. BuildContributions turns a mode and two lengths into sample ranges and
// integer weights, once per axis, and ResizeBytes runs both passes over these tables in bands on
// the worker pool. Plain and vector versions of the passes give the same bytes, so they can be
// swapped freely by processor, channel count and weight size. The entry points check buffers,
// bring one-bit and palette pictures to whole-byte channels where blending needs it, and turn a
// lack of memory into an error code.
constexpr int kWeightBits = 14;
// The weight 1.0 is 16384 in this scale.
constexpr int kOne = 1 << kWeightBits;

// The value at zero is the curve's limit, where the division would give NaN. At the other whole
// numbers the result is zero but for rounding.
double Sinc(double x)
{
    if (x == 0) return 1.0;
    x *= kPi;
    return std::sin(x) / x;
}

// Both pieces give 1/6 at x = 1, so the curve has no step there. At 0 it gives 2/3 and not 1, so
// this filter smooths: even at unchanged size a pixel is blended with its neighbours as 1/6, 2/3,
// 1/6.
double BSpline(double x)
{
    x = std::fabs(x);
    if (x < 1) return (0.5 * x * x * x) - x * x + 2.0 / 3.0;
    if (x < 2) {
        x = 2 - x;
        return x * x * x / 6.0;
    }
    return 0;
}

// Cubic convolution with the free parameter a. It is 1 at 0 and 0 at 1 and 2, so a target that
// falls exactly on a source pixel keeps its value. A negative a gives negative weights between 1
// and 2: with -0.5, x = 1.5 gives -0.0625. Sums can therefore leave 0 to 255, which Round has to
// clamp.
double Keys(double x, double a)
{
    x = std::fabs(x);
    if (x < 1) return ((a + 2) * x - (a + 3)) * x * x + 1;
    if (x < 2) return ((a * x - 5 * a) * x + 8 * a) * x - 4 * a;
    return 0;
}

// With B and C at one third the curve gives 8/9 at 0 and 1/18 at 1, so even pixels on the grid are
// softened a little: 1/18 + 8/9 + 1/18 = 1.
double Mitchell(double x)
{
    const double B = 1.0 / 3.0, C = 1.0 / 3.0;
    x = std::fabs(x);
    if (x < 1) return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) / 6;
    if (x < 2) return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x + (8 * B + 24 * C)) / 6;
    return 0;
}

// f takes the distance from the target's centre, and radius says how far out samples are gathered
// before any stretching for shrinking. The pointer is a plain one, so the lambdas given to it must
// not capture anything.
struct Filter {
    double radius;
    double (*f)(double);
};

// The curves need not sum to one, since Normalise divides by the sum. BuildContributions handles
// the nearest and area modes itself and does not ask for them here; a mode without a case gets the
// triangle.
Filter FilterFor(UINT mode)
{
    switch (mode) {
    case IS6_RESIZE_BOX: return {0.5, [](double x) { return std::fabs(x) <= 0.5 ? 1.0 : 0.0; }};
    case IS6_RESIZE_TRIANGLE: return {1, [](double x) { x = std::fabs(x); return x < 1 ? 1 - x : 0.0; }};
    case IS6_RESIZE_HAMMING: return {1, [](double x) { return std::fabs(x) < 1 ? 0.54 + 0.46 * std::cos(kPi * x) : 0.0; }};
    // This curve has no cut-off of its own. The sample range in BuildContributions ends it, so
    // samples a little beyond 1.25 still carry some weight.
    case IS6_RESIZE_GAUSSIAN: return {1.25, [](double x) { return std::exp(-2 * x * x) * std::sqrt(2 / kPi); }};
    case IS6_RESIZE_BELL:
        return {1.5, [](double x) {
                    x = std::fabs(x);
                    if (x < 0.5) return 0.75 - x * x;
                    if (x < 1.5) return 0.5 * (x - 1.5) * (x - 1.5);
                    return 0.0;
                }};
    case IS6_RESIZE_BSPLINE:
    case IS6_RESIZE_BSPLINE2: return {2, BSpline};
    case IS6_RESIZE_CUBIC:
    case IS6_RESIZE_HERMITE:
        // An S-shaped blend that is flat at both ends, 0.5 at x = 0.5 and never negative, so it
        // cannot overshoot.
        return {1, [](double x) { x = std::fabs(x); return x < 1 ? 2 * x * x * x - 3 * x * x + 1 : 0.0; }};
    case IS6_RESIZE_LANCZOS3: return {3, [](double x) { return std::fabs(x) < 3 ? Sinc(x) * Sinc(x / 3) : 0.0; }};
    case IS6_RESIZE_MITCHELL: return {2, Mitchell};
    case IS6_RESIZE_SINC: return {4, [](double x) { return std::fabs(x) < 4 ? Sinc(x) : 0.0; }};
    case IS6_RESIZE_HANNING: return {1, [](double x) { return std::fabs(x) < 1 ? 0.5 + 0.5 * std::cos(kPi * x) : 0.0; }};
    case IS6_RESIZE_CATROM:
    case IS6_RESIZE_BICUBIC: return {2, [](double x) { return Keys(x, -0.5); }};
    default: return {1, [](double x) { x = std::fabs(x); return x < 1 ? 1 - x : 0.0; }};
    }
}

// Which source samples feed each target sample, and how much.
struct Contributions {
    std::vector<int> first;   // per target: first source index
    std::vector<int> count;   // per target: number of weights
    std::vector<int> offset;  // per target: start in weights
    // The weights of all targets lie end to end; those of one target sum to kOne.
    std::vector<int32_t> weights;
};

// Scales the weights to sum to kOne and appends them to out. w must not be empty and its sum must
// not be zero. Three equal weights round to 5461 each, 16383 together; the missing 1 goes to the
// first, making it 5462.
void Normalise(std::vector<double>& w, std::vector<int32_t>& out)
{
    double sum = 0;
    for (double v : w) sum += v;
    size_t biggest = 0;
    int32_t total = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        const int32_t q = static_cast<int32_t>(std::lround(w[i] / sum * kOne));
        out.push_back(q);
        total += q;
        if (std::fabs(w[i]) > std::fabs(w[biggest])) biggest = i;
    }
    // The rounding remainder goes to the largest weight, where it changes the result least. The
    // index counts back from the end because out already holds the weights of earlier targets.
    out[out.size() - w.size() + biggest] += kOne - total;
}

// Both lengths must be above zero. Each target then gets at least one weight, and its range of
// samples lies inside the source, which the passes rely on because they index without checks.
Contributions BuildContributions(UINT srcLen, UINT dstLen, UINT mode)
{
    Contributions c;
    c.first.resize(dstLen);
    c.count.resize(dstLen);
    c.offset.resize(dstLen);
    const double ratio = double(srcLen) / double(dstLen);
    std::vector<double> w;
    for (UINT i = 0; i < dstLen; ++i) {
        w.clear();
        int first = 0;
        const double centre = (i + 0.5) * ratio; // in source coordinates, pixel j spans [j, j + 1)
        // Going from 4 pixels to 2 puts the centres at 1.0 and 3.0, so pixels 1 and 3 are taken.
        // The single weight becomes kOne, which copies the value unchanged.
        if (mode == IS6_RESIZE_NEAREST) {
            first = std::min(static_cast<int>(centre), static_cast<int>(srcLen) - 1);
            w.push_back(1.0);
        } else if (mode == IS6_RESIZE_AREA || mode == IS6_RESIZE_AREA2) {
            // Each weight is the length of source pixel j that the target covers. Going from 5
            // pixels to 2, target 0 covers 0 to 2.5 and gets 1, 1 and 0.5; these round to 6554,
            // 6554 and 3277, one too many, so Normalise lowers the first to 6553.
            const double lo = i * ratio, hi = (i + 1) * ratio;
            first = static_cast<int>(lo);
            const int last = std::min(static_cast<int>(std::ceil(hi)) - 1, static_cast<int>(srcLen) - 1);
            for (int j = first; j <= last; ++j) w.push_back(std::min<double>(hi, j + 1) - std::max<double>(lo, j));
        } else {
            const Filter f = FilterFor(mode);
            // For shrinking the filter is stretched by the ratio, so that source pixels between
            // the targets still count. For enlarging it keeps its own width and interpolates.
            const double scale = ratio > 1 ? ratio : 1.0;
            const double support = f.radius * scale;
            // Going from 4 pixels to 2 with the triangle, target 0 has centre 1.0 and support 2,
            // so j runs from -1 to 3 with weights 0.25, 0.75, 0.75, 0.25 and 0. Folding adds the
            // first to pixel 0, trimming drops the last, and 1.0, 0.75, 0.25 become 8192, 6144 and
            // 2048.
            first = static_cast<int>(std::floor(centre - support));
            const int last = static_cast<int>(std::ceil(centre + support));
            for (int j = first; j <= last; ++j) w.push_back(f.f((j + 0.5 - centre) / scale));
            // Samples past the edges fold onto the edge pixels.
            const int lastIndex = static_cast<int>(srcLen) - 1;
            if (first < 0 || last > lastIndex) {
                const int clampedFirst = std::max(first, 0);
                const int clampedLast = std::min(last, lastIndex);
                std::vector<double> folded(size_t(std::max(clampedLast - clampedFirst + 1, 1)), 0.0);
                for (int j = first; j <= last; ++j) {
                    // Clamping the index repeats the edge pixel outwards; dropping the outer
                    // samples instead would shift weight towards the inside of the picture.
                    const int k = std::clamp(j, clampedFirst, clampedLast);
                    folded[size_t(k - clampedFirst)] += w[size_t(j - first)];
                }
                w.swap(folded);
                first = clampedFirst;
            }
            // Trim zero weights at both ends.
            while (w.size() > 1 && w.back() == 0) w.pop_back();
            // first has to move along with each erased weight, or the remaining ones would apply
            // to the wrong pixels.
            while (w.size() > 1 && w.front() == 0) {
                w.erase(w.begin());
                ++first;
            }
            double sum = 0;
            for (double v : w) sum += v;
            // Normalise cannot divide by a sum this close to zero, so the pixel under the centre
            // is taken alone.
            if (std::fabs(sum) < 1e-12) {
                first = std::min(static_cast<int>(centre), lastIndex);
                w.assign(1, 1.0);
            }
        }
        c.first[i] = first;
        c.count[i] = static_cast<int>(w.size());
        // This must be read before Normalise appends the target's weights, as it marks where they
        // begin.
        c.offset[i] = static_cast<int>(c.weights.size());
        Normalise(w, c.weights);
    }
    return c;
}

// Adding half of kOne before the shift rounds to the nearest level: 100.5 * 16384 gives 101.
// Negative weights can push the sum below 0 or above 255, hence the clamp.
inline BYTE Round(int32_t acc)
{
    return ClampByte((acc + (kOne >> 1)) >> kWeightBits);
}

// One target pixel from the horizontal weights.
template <UINT Channels>
inline void ResizePixel(const BYTE* s, BYTE* m, const Contributions& h, UINT x, UINT channels)
{
    const int32_t* w = &h.weights[size_t(h.offset[x])];
    const BYTE* p = s + size_t(h.first[x]) * channels;
    for (UINT c = 0; c < channels; ++c) {
        int32_t acc = 0;
        for (int k = 0; k < h.count[x]; ++k) acc += w[k] * p[size_t(k) * channels + c];
        m[size_t(x) * channels + c] = Round(acc);
    }
}

// One source row through the horizontal weights; Channels is the pixel size
// when known at compile time (0 otherwise), so the common sizes vectorise.
template <UINT Channels>
void ResizeRow(const BYTE* s, BYTE* m, const Contributions& h, UINT newWidth, UINT runtimeChannels)
{
    // With Channels set this is a compile-time constant, which ResizePixel's loops can use once it
    // is inlined.
    const UINT channels = Channels ? Channels : runtimeChannels;
    for (UINT x = 0; x < newWidth; ++x) ResizePixel<Channels>(s, m, h, x, channels);
}

// The vector code multiplies 16-bit weights, and a larger one would lose its upper bits. The limit
// is just under 2.0, since 2.0 is 32768; a table that exceeds it goes to the plain loops.
bool WeightsFitInt16(const Contributions& c)
{
    return std::all_of(c.weights.begin(), c.weights.end(), [](int32_t w) { return w >= -32768 && w <= 32767; });
}

#if defined(__x86_64__)

// The horizontal weights laid out for the AVX2 row: per target pixel, groups
// of 16 16-bit weights that multiply a source load of 16 bytes shuffled so
// that each pair of neighbouring products belongs to one channel (four taps
// a group for 3 and 4 channels, sixteen for 1). Integer sums are exact in any
// order, so the bytes equal the plain row's.
struct PackedTaps {
    UINT tapsPerGroup = 0;
    std::vector<int16_t> weights;
    std::vector<uint32_t> offset;  // per target pixel, in weights
    std::vector<uint32_t> groups;  // per target pixel; 0 where the loads would leave the row
};

// Meant for 1, 3 and 4 channels. Pixels of two bytes would fill only half of a 16-byte load with
// four taps, and ResizeBytes keeps them on the plain row.
PackedTaps PackTaps(const Contributions& h, UINT width, UINT newWidth, UINT channels)
{
    PackedTaps t;
    t.tapsPerGroup = channels == 1 ? 16 : 4;
    t.offset.resize(newWidth);
    t.groups.resize(newWidth);
    for (UINT x = 0; x < newWidth; ++x) {
        const UINT count = UINT(h.count[x]);
        // Rounded up: 5 taps at four a group need 2 groups, and the 3 taps that are missing get
        // weight 0.
        const UINT groups = (count + t.tapsPerGroup - 1) / t.tapsPerGroup;
        // The last load's end, in bytes from the row's start.
        const size_t end = size_t(h.first[x]) * channels + size_t(groups - 1) * t.tapsPerGroup * channels + 16;
        t.offset[x] = uint32_t(t.weights.size());
        // For 10 RGB pixels, 30 bytes, a target with first 4 and one group ends at 12 + 16 = 28
        // and is packed. With first 5 it would end at 31, past the row, so groups stays 0 and the
        // row functions use ResizePixel for it.
        if (end > size_t(width) * channels) continue;
        t.groups[x] = groups;
        const int32_t* w = &h.weights[size_t(h.offset[x])];
        for (UINT g = 0; g < groups; ++g) {
            int16_t lanes[16] = {};
            auto tap = [&](UINT k) { return k < count ? int16_t(w[k]) : int16_t(0); };
            const UINT k = g * t.tapsPerGroup;
            if (channels == 1) {
                for (UINT i = 0; i < 16; ++i) lanes[i] = tap(k + i);
            } else {
                // Two taps per half: pairs (tap, next tap) for each channel.
                for (UINT half = 0; half < 2; ++half)
                    for (UINT c = 0; c < channels; ++c) {
                        // For RGB the lanes become w0 w1 three times and two zeros, then the same
                        // with w2 w3. They face the shuffled bytes R0 R1 G0 G1 B0 B1 0 0, so this
                        // layout and the shuffle order must change together.
                        lanes[half * 8 + c * 2] = tap(k + half * 2);
                        lanes[half * 8 + c * 2 + 1] = tap(k + half * 2 + 1);
                    }
            }
            t.weights.insert(t.weights.end(), lanes, lanes + 16);
        }
    }
    return t;
}

// Needs a processor with AVX2, and a PackedTaps built from the same table h with the same channel
// count.
template <UINT Channels>
__attribute__((target("avx2"))) void ResizeRowAvx2(const BYTE* s, BYTE* m, const Contributions& h,
                                                   const PackedTaps& t, UINT newWidth)
{
    // Source bytes of taps k, k + 1 per channel side by side, then k + 2, k + 3.
    const __m128i order = Channels == 3 ? _mm_setr_epi8(0, 3, 1, 4, 2, 5, -1, -1, 6, 9, 7, 10, 8, 11, -1, -1)
                                        : _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    // The source advances by the bytes used, not by those loaded: an RGB load takes 16 bytes, but
    // its four taps cover 12, so the next load starts at byte 12.
    const UINT step = Channels == 1 ? 16 : 4 * Channels;
    for (UINT x = 0; x < newWidth; ++x) {
        const UINT groups = t.groups[x];
        if (!groups) {
            ResizePixel<Channels>(s, m, h, x, Channels);
            continue;
        }
        const BYTE* p = s + size_t(h.first[x]) * Channels;
        const int16_t* w = &t.weights[t.offset[x]];
        __m256i acc = _mm256_setzero_si256();
        for (UINT g = 0; g < groups; ++g, p += step, w += 16) {
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (Channels != 1) bytes = _mm_shuffle_epi8(bytes, order);
            // The multiply-add joins neighbouring products, so each 32-bit lane already holds a
            // sum for one channel. Two products of 255 and a 16-bit weight stay far below the
            // 32-bit limit.
            const __m256i products = _mm256_madd_epi16(_mm256_cvtepu8_epi16(bytes),
                                                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w)));
            acc = _mm256_add_epi32(acc, products);
        }
        // The upper half holds taps 2 and 3 of each group in the same channel order as taps 0 and
        // 1, so adding the halves gives one total per channel.
        __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
        BYTE* out = m + size_t(x) * Channels;
        if (Channels == 1) {
            // With one channel all four lanes belong to the same sample. The first shuffle swaps
            // the 64-bit halves, the second swaps neighbours, and lane 0 ends up with the total.
            sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0x4E));
            sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0xB1));
            out[0] = Round(_mm_cvtsi128_si32(sum));
        } else {
            alignas(16) int32_t lanes[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes), sum);
            for (UINT c = 0; c < Channels; ++c) out[c] = Round(lanes[c]);
        }
    }
}

// The RGBA row with AVX-512: two of the AVX2 row's groups at once (their
// source bytes and weights lie side by side), an odd last group on its own.
// The same products summed as exact integers: the same bytes.
__attribute__((target("avx2,avx512f,avx512bw"))) void ResizeRgbaRowAvx512(const BYTE* s, BYTE* m,
                                                                          const Contributions& h,
                                                                          const PackedTaps& t, UINT newWidth)
{
    const __m128i order = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    // The 256-bit byte shuffle works on each 128-bit half separately, so both halves need the same
    // order.
    const __m256i order2 = _mm256_broadcastsi128_si256(order);
    for (UINT x = 0; x < newWidth; ++x) {
        const UINT groups = t.groups[x];
        if (!groups) {
            ResizePixel<4>(s, m, h, x, 4);
            continue;
        }
        const BYTE* p = s + size_t(h.first[x]) * 4;
        const int16_t* w = &t.weights[t.offset[x]];
        __m512i wide = _mm512_setzero_si512();
        UINT g = 0;
        // Two groups end where the second one's own load would end, so the bound checked in
        // PackTaps covers the 32-byte load too.
        for (; g + 2 <= groups; g += 2, p += 32, w += 32) {
            const __m256i bytes = _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), order2);
            const __m512i products =
                _mm512_madd_epi16(_mm512_cvtepu8_epi16(bytes), _mm512_loadu_si512(reinterpret_cast<const void*>(w)));
            wide = _mm512_add_epi32(wide, products);
        }
        __m256i acc = _mm256_add_epi32(_mm512_castsi512_si256(wide), _mm512_extracti64x4_epi64(wide, 1));
        // With 5 groups the loop above takes 4, and p and w already point at the fifth.
        if (g < groups) {
            const __m128i bytes = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), order);
            acc = _mm256_add_epi32(acc, _mm256_madd_epi16(_mm256_cvtepu8_epi16(bytes),
                                                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w))));
        }
        const __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
        alignas(16) int32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), sum);
        BYTE* out = m + size_t(x) * 4;
        for (UINT c = 0; c < 4; ++c) out[c] = Round(lanes[c]);
    }
}

// Target rows from pairs of intermediate rows: the bytes of two rows
// interleaved meet their two weights in one multiply-add, and 32 columns at a
// time keep their sums in registers across all the taps.
__attribute__((target("avx2"))) void ResizeColumnsAvx2(const BYTE* middle, size_t midRow, const int32_t* w,
                                                       int first, int count, BYTE* d)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi32(kOne >> 1);
    size_t i = 0;
    for (; i + 32 <= midRow; i += 32) {
        __m256i acc0 = zero, acc1 = zero, acc2 = zero, acc3 = zero;
        for (int k = 0; k < count; k += 2) {
            const BYTE* rowA = middle + midRow * size_t(first + k) + i;
            // An odd last tap has no partner row. It is paired with itself at weight 0, so nothing
            // beyond the last contributing row is read.
            const bool pair = k + 1 < count;
            const BYTE* rowB = pair ? rowA + midRow : rowA;
            // The first weight goes into the low 16 bits and the second into the high ones. The
            // cast to uint16_t keeps a negative first weight from spreading its sign over the
            // second: -2 and 3 give 0x0003FFFE.
            const __m256i weights = _mm256_set1_epi32(int32_t(uint16_t(w[k])) | (pair ? w[k + 1] : 0) * 65536);
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rowA));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rowB));
            const __m256i aLo = _mm256_unpacklo_epi8(a, zero), aHi = _mm256_unpackhi_epi8(a, zero);
            const __m256i bLo = _mm256_unpacklo_epi8(b, zero), bHi = _mm256_unpackhi_epi8(b, zero);
            // The unpacks work within 128-bit halves, so acc0 holds columns 0 to 3 and 16 to 19,
            // acc1 4 to 7 and 20 to 23, and so on. The packs below rely on just this order to
            // bring the columns back in sequence.
            acc0 = _mm256_add_epi32(acc0, _mm256_madd_epi16(_mm256_unpacklo_epi16(aLo, bLo), weights));
            acc1 = _mm256_add_epi32(acc1, _mm256_madd_epi16(_mm256_unpackhi_epi16(aLo, bLo), weights));
            acc2 = _mm256_add_epi32(acc2, _mm256_madd_epi16(_mm256_unpacklo_epi16(aHi, bHi), weights));
            acc3 = _mm256_add_epi32(acc3, _mm256_madd_epi16(_mm256_unpackhi_epi16(aHi, bHi), weights));
        }
        // The packs undo the unpacks lane by lane, saturating as Round clamps.
        acc0 = _mm256_srai_epi32(_mm256_add_epi32(acc0, half), kWeightBits);
        acc1 = _mm256_srai_epi32(_mm256_add_epi32(acc1, half), kWeightBits);
        acc2 = _mm256_srai_epi32(_mm256_add_epi32(acc2, half), kWeightBits);
        acc3 = _mm256_srai_epi32(_mm256_add_epi32(acc3, half), kWeightBits);
        const __m256i low = _mm256_packs_epi32(acc0, acc1);
        const __m256i high = _mm256_packs_epi32(acc2, acc3);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_packus_epi16(low, high));
    }
    // The bytes left over from the blocks of 32, such as the last 4 of 100, take the plain sum
    // with the same rounding.
    for (; i < midRow; ++i) {
        int32_t acc = 0;
        for (int k = 0; k < count; ++k) acc += w[k] * middle[midRow * size_t(first + k) + i];
        d[i] = Round(acc);
    }
}

#endif

// Expects checked buffers and sizes, one byte per channel, and throws std::bad_alloc when memory
// runs out, which the entry points catch. Channels are resampled independently of each other.
void ResizeBytes(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT newWidth,
                 UINT newHeight, UINT dstRowBytes, UINT channels, UINT mode)
{
    const Contributions h = BuildContributions(width, newWidth, mode);
    const Contributions v = BuildContributions(height, newHeight, mode);
    const size_t midRow = size_t(newWidth) * channels;
    // Holds all source rows at the target width, without padding. For 4000 x 3000 RGB made 1000
    // wide that is 3000 bytes by 3000 rows, about 9 MB, whatever the target height.
    VsPixelBuffer mid(midRow * height);
    if (!mid) throw std::bad_alloc();
    BYTE* const middle = mid.Data();

#if defined(__x86_64__)
    const bool avx2 = vsvector::UseAvx2();
    // The two axes are decided separately: weights that are too large for 16 bits in one table
    // leave the other pass free to use vectors. The column pass does not care about channels, as
    // it treats a row as plain bytes.
    const bool rowsAvx2 = avx2 && channels != 2 && WeightsFitInt16(h);
    const bool rowsAvx512 = rowsAvx2 && channels == 4 && vsvector::UseAvx512();
    const bool columnsAvx2 = avx2 && WeightsFitInt16(v);
    const PackedTaps taps = rowsAvx2 ? PackTaps(h, width, newWidth, channels) : PackedTaps();
#endif

    // Rows are independent in both passes; the sums are integers, so bands
    // give the same bytes at any thread count.
    CWorkerPool& pool = CWorkerPool::Shared();
    pool.ForBands(height, CWorkerPool::RowsPerBand(size_t(width) * channels), [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            const BYTE* s = src + y * srcRowBytes;
            BYTE* m = middle + midRow * y;
#if defined(__x86_64__)
            if (rowsAvx512) {
                ResizeRgbaRowAvx512(s, m, h, taps, newWidth);
                continue;
            }
            if (rowsAvx2) {
                switch (channels) {
                case 1: ResizeRowAvx2<1>(s, m, h, taps, newWidth); break;
                case 3: ResizeRowAvx2<3>(s, m, h, taps, newWidth); break;
                default: ResizeRowAvx2<4>(s, m, h, taps, newWidth); break;
                }
                continue;
            }
#endif
            switch (channels) {
            case 1: ResizeRow<1>(s, m, h, newWidth, channels); break;
            case 3: ResizeRow<3>(s, m, h, newWidth, channels); break;
            case 4: ResizeRow<4>(s, m, h, newWidth, channels); break;
            default: ResizeRow<0>(s, m, h, newWidth, channels); break;
            }
        }
    });
    // A target row may read intermediate rows from several bands of the first pass, so this pass
    // must not start before that one is complete.
    pool.ForBands(newHeight, CWorkerPool::RowsPerBand(midRow * 4), [&](size_t first, size_t last) {
#if defined(__x86_64__)
        if (columnsAvx2) {
            for (size_t y = first; y < last; ++y)
                ResizeColumnsAvx2(middle, midRow, &v.weights[size_t(v.offset[y])], v.first[y], v.count[y],
                                  dst + y * dstRowBytes);
            return;
        }
#endif
        // One sum per byte of the row lets the loops walk the intermediate rows in memory order.
        // The buffer belongs to the band, so threads do not share it.
        std::vector<int32_t> acc(midRow);
        for (size_t y = first; y < last; ++y) {
            std::fill(acc.begin(), acc.end(), 0);
            const int32_t* w = &v.weights[size_t(v.offset[y])];
            for (int k = 0; k < v.count[y]; ++k) {
                const BYTE* m = middle + midRow * size_t(v.first[y] + k);
                const int32_t wk = w[k];
                for (size_t i = 0; i < midRow; ++i) acc[i] += wk * m[i];
            }
            BYTE* d = dst + y * dstRowBytes;
            for (size_t i = 0; i < midRow; ++i) d[i] = Round(acc[i]);
        }
    });
}

// True when each entry i is the grey (i, i, i), so that an index is itself a brightness and can be
// averaged directly.
bool IsGreyPalette(const RGBQUAD* palette, UINT colors)
{
    for (UINT i = 0; i < colors; ++i)
        if (palette[i].rgbRed != i || palette[i].rgbGreen != i || palette[i].rgbBlue != i) return false;
    return true;
}

// Spreads the bits to one byte per pixel, with `zero` and `one` as the values for clear and set
// bits. The output rows are packed at width bytes, without padding.
void UnpackOneBit(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* out, BYTE zero, BYTE one)
{
    for (UINT y = 0; y < height; ++y) {
        const BYTE* s = src + size_t(y) * srcRowBytes;
        BYTE* o = out + size_t(y) * width;
        for (UINT x = 0; x < width; ++x) o[x] = BitAt(s, x) ? one : zero;
    }
}

// Both buffers are checked at the same depth, so a resize that changes the depth has to check each
// one on its own.
bool ValidResize(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT newWidth,
                 UINT newHeight, UINT dstRowBytes, UINT bits)
{
    return ValidBuffer(src, width, height, srcRowBytes, bits) &&
           ValidBuffer(dst, newWidth, newHeight, dstRowBytes, bits);
}

} // namespace

// Each byte of a pixel is resampled on its own, so the channel order does not matter. A fourth
// channel is treated like the others, and the colours are not weighted by it.
BOOL _is6_ResizeImage(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT newWidth,
                      UINT newHeight, UINT dstRowBytes, UINT bytesPerPixel, UINT mode, UINT)
{
    if (bytesPerPixel < 1 || bytesPerPixel > 4 ||
        !ValidResize(src, width, height, srcRowBytes, dst, newWidth, newHeight, dstRowBytes, 8 * bytesPerPixel))
        return Fail(IS_ERR_BADPARAM);
    try {
        ResizeBytes(src, width, height, srcRowBytes, dst, newWidth, newHeight, dstRowBytes, bytesPerPixel, mode);
    } catch (const std::bad_alloc&) {
        return Fail(IS_ERR_MEM);
    }
    return Succeed();
}

// Resizes palette pictures and keeps the palette: the result uses indices into the same entries,
// found again by nearest colour after blending.
BOOL _is6_ResizeImage8(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT newWidth,
                       UINT newHeight, UINT dstRowBytes, const RGBQUAD* palette, UINT colors, UINT mode, UINT)
{
    if (!ValidResize(src, width, height, srcRowBytes, dst, newWidth, newHeight, dstRowBytes, 8) || !palette ||
        colors == 0 || colors > 256)
        return Fail(IS_ERR_BADPARAM);
    try {
        // Averaging indices means something only when they are grey levels; otherwise the middle
        // of entries 2 and 10 would be entry 6, an unrelated colour. Nearest mode copies indices
        // without averaging, so it can take this short way with any palette.
        if (mode == IS6_RESIZE_NEAREST || IsGreyPalette(palette, colors)) {
            ResizeBytes(src, width, height, srcRowBytes, dst, newWidth, newHeight, dstRowBytes, 1, mode);
            return Succeed();
        }
        // Blending needs real colours, so the whole picture goes through RGB, at three bytes per
        // pixel for both source and target.
        std::vector<BYTE> rgb(size_t(width) * height * 3), out(size_t(newWidth) * newHeight * 3);
        _is6_8BitToRGB(src, width, height, srcRowBytes, rgb.data(), width * 3, colors, palette, 0);
        ResizeBytes(rgb.data(), width, height, width * 3, out.data(), newWidth, newHeight, newWidth * 3, 3, mode);
        _is6_RGBTo8BitDithered(out.data(), newWidth, newHeight, newWidth * 3, dst, dstRowBytes, colors, palette, 0, 0,
                               0);
    } catch (const std::bad_alloc&) {
        return Fail(IS_ERR_MEM);
    }
    return Succeed();
}

// Resizes a one-bit picture through grey levels 0 and 255 and cuts the result at threshold. With
// threshold 0 all pixels are set, and above 255 none are.
BOOL _is6_ResizeImage1(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT newWidth,
                       UINT newHeight, UINT dstRowBytes, UINT threshold, UINT mode, UINT)
{
    if (!ValidResize(src, width, height, srcRowBytes, dst, newWidth, newHeight, dstRowBytes, 1))
        return Fail(IS_ERR_BADPARAM);
    try {
        std::vector<BYTE> grey(size_t(width) * height), out(size_t(newWidth) * newHeight);
        UnpackOneBit(src, width, height, srcRowBytes, grey.data(), 0, 255);
        ResizeBytes(grey.data(), width, height, width, out.data(), newWidth, newHeight, newWidth, 1, mode);
        for (UINT y = 0; y < newHeight; ++y) {
            BYTE* d = dst + size_t(y) * dstRowBytes;
            // Only the set pixels are written below, so the row has to be cleared first. Rounding
            // up covers a partial last byte: 10 pixels clear 2 bytes, and row padding beyond them
            // is left alone.
            std::memset(d, 0, (newWidth + 7) / 8);
            const BYTE* o = out.data() + size_t(y) * newWidth;
            for (UINT x = 0; x < newWidth; ++x)
                if (o[x] >= threshold) SetBit(d, x, 1);
        }
    } catch (const std::bad_alloc&) {
        return Fail(IS_ERR_MEM);
    }
    return Succeed();
}

// Resizes a one-bit picture to grey, which keeps the blended edges that _is6_ResizeImage1 cuts
// off. The source and target are checked separately because their depths differ.
BOOL _is6_ResizeImage1To8Gray(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT newWidth,
                              UINT newHeight, UINT dstRowBytes, UINT mode, UINT invert)
{
    if (!ValidBuffer(src, width, height, srcRowBytes, 1) || !ValidBuffer(dst, newWidth, newHeight, dstRowBytes, 8))
        return Fail(IS_ERR_BADPARAM);
    try {
        std::vector<BYTE> grey(size_t(width) * height);
        // Set bits become black and clear ones white, or the reverse when invert is not zero.
        UnpackOneBit(src, width, height, srcRowBytes, grey.data(), invert ? 0 : 255, invert ? 255 : 0);
        ResizeBytes(grey.data(), width, height, width, dst, newWidth, newHeight, dstRowBytes, 1, mode);
    } catch (const std::bad_alloc&) {
        return Fail(IS_ERR_MEM);
    }
    return Succeed();
}

// Counts the set bits and takes the clear ones as the rest of width * height, so the two results
// always belong together.
BOOL _is6_GetOneBitHistogram(const BYTE* src, UINT width, UINT height, UINT rowBytes, UINT* zeros, UINT* ones)
{
    if (!ValidBuffer(src, width, height, rowBytes, 1) || !zeros || !ones) return Fail(IS_ERR_BADPARAM);
    uint64_t set = 0;
    for (UINT y = 0; y < height; ++y) {
        const BYTE* s = src + size_t(y) * rowBytes;
        // Whole bytes are counted at once and the remaining pixels singly, so padding bits in the
        // last byte do not count. A width of 10 takes one byte and then pixels 8 and 9.
        const UINT full = width / 8;
        for (UINT i = 0; i < full; ++i) set += static_cast<uint64_t>(__builtin_popcount(s[i]));
        for (UINT x = full * 8; x < width; ++x) set += static_cast<uint64_t>(BitAt(s, x));
    }
    *ones = static_cast<UINT>(set);
    *zeros = static_cast<UINT>(uint64_t(width) * height - set);
    return Succeed();
}
