#pragma once
// The general filtered resampler: changes the width of an image in a
// horizontal pass, then its height in a vertical pass, each target sample a
// normalised weighted sum of the source samples under a filter window.
//
// Buffers are packed rows of pixels of the data class, row 0 first. Both axes
// are anchored at index 0 with no half-sample offset: target sample 0 sits on
// source sample 0 (for a bottom-up image the vertical mapping is anchored at
// the bottom row).

#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/WorkerPool.h"
#include "platform/framework/Types.h"
#include "platform/framework/VectorClones.h"
#include "raster/GenericFilter.h"
#include "raster/TwoPassData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include <immintrin.h>

// Called with 0..49 before each row of the horizontal pass and 50..99 before
// each column of the vertical pass; returning 0 stops the resampling.
typedef int (*ProgressCallback)(BYTE percent);

// The source samples that make up one target sample: weights[k] belongs to
// source index first + k, for first <= first + k <= last. Samples outside
// firstUsed..lastUsed weigh exactly 0.
struct Contribution {
    int first;
    int last;
    int firstUsed;
    int lastUsed;
    const double* weights;
};

// The contributions of every target sample of one line; built once per pass.
class ContributionTable {
public:
    ContributionTable(UINT count, UINT windowSize)
    {
        try {
            m_entries.resize(count);
            m_weights.assign(static_cast<size_t>(count) * windowSize, 0.0);
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        }
        m_windowSize = windowSize;
    }
    // The entries point into the weights: moving keeps them valid, copying would not.
    ContributionTable(ContributionTable&&) = default;
    ContributionTable(const ContributionTable&) = delete;
    ContributionTable& operator=(const ContributionTable&) = delete;

    UINT Count() const { return static_cast<UINT>(m_entries.size()); }
    UINT WindowSize() const { return m_windowSize; }
    const Contribution& operator[](UINT u) const { return m_entries[u]; }

    void SetRange(UINT u, int first, int last)
    {
        m_entries[u].first = first;
        m_entries[u].last = last;
        m_entries[u].weights = WeightsOf(u);
    }
    // Narrows the used range to the samples between the first and the last
    // non-zero weight (once the weights are final).
    void TrimZeroWeights(UINT u)
    {
        Contribution& entry = m_entries[u];
        entry.firstUsed = entry.first;
        entry.lastUsed = entry.last;
        while (entry.firstUsed < entry.lastUsed && entry.weights[entry.firstUsed - entry.first] == 0.0)
            ++entry.firstUsed;
        while (entry.lastUsed > entry.firstUsed && entry.weights[entry.lastUsed - entry.first] == 0.0)
            --entry.lastUsed;
    }
    double* WeightsOf(UINT u) { return m_weights.data() + static_cast<size_t>(u) * m_windowSize; }

private:
    std::vector<Contribution> m_entries;
    std::vector<double> m_weights;
    UINT m_windowSize = 0;
};

// Weights of count target samples over a line of sourceLength samples, scale
// being target length / source length. Reducing widens the filter by 1/scale.
template <class Filter>
ContributionTable BuildContributions(UINT count, UINT sourceLength, double scale)
{
    const Filter filter;
    double support = filter.GetWidth();
    double factor = 1.0;
    if (scale < 1.0) {
        support = filter.GetWidth() / scale;
        factor = scale;
    }
    const UINT windowSize = 2 * static_cast<UINT>(std::ceil(support)) + 1;
    ContributionTable table(count, windowSize);

    const int lastSource = static_cast<int>(sourceLength) - 1;
    for (UINT u = 0; u < count; ++u) {
        const double centre = u / scale;
        int first = std::max(static_cast<int>(std::floor(centre - support)), 0);
        const int last = std::min(static_cast<int>(std::ceil(centre + support)), lastSource);
        if (static_cast<UINT>(last - first + 1) > windowSize)
            ++first;
        table.SetRange(u, first, last);

        double* weights = table.WeightsOf(u);
        double sum = 0.0;
        for (int i = first; i <= last; ++i) {
            const double weight = filter.Weight((centre - i) * factor) * factor;
            weights[i - first] = weight;
            sum += weight;
        }
        if (sum > 0.0) {
            for (int i = first; i <= last; ++i)
                weights[i - first] /= sum;
        } else {
            // The window holds no positive weight (a narrow filter enlarging
            // past the last sample or more than twice, the Blackman filter
            // halfway between samples): take the nearest sample rather than
            // leave the target black.
            const int nearest = std::clamp(static_cast<int>(std::floor(centre + 0.5)), first, last);
            for (int i = first; i <= last; ++i)
                weights[i - first] = i == nearest ? 1.0 : 0.0;
        }
        table.TrimZeroWeights(u);
    }
    return table;
}

// Byte samples are finite, so leaving out a product with a zero weight (an
// addition of exactly 0) changes no sum; float samples may be infinite and
// keep every product.
template <class Data>
int FirstSummed(const Contribution& entry)
{
    return std::is_integral<typename Data::Element>::value ? entry.firstUsed : entry.first;
}
template <class Data>
int LastSummed(const Contribution& entry)
{
    return std::is_integral<typename Data::Element>::value ? entry.lastUsed : entry.last;
}

// Four-byte pixels summed in doubles, the program's resize of pictures, go
// four channels to a vector where the processor has AVX2: every lane takes the
// same products in the same order as the plain loops, so the bytes agree.
namespace twopass {

template <class Data>
constexpr bool kRgbaInDoubles = std::is_same_v<Data, TByteData<4, DoubleSumRounded>>;

// Sum + 0.5 truncated, of which the low byte is kept, for four lanes.
VS_AVX2_INLINE uint32_t StoreRgba(__m256d sum)
{
    const __m128i whole = _mm256_cvttpd_epi32(_mm256_add_pd(sum, _mm256_set1_pd(DoubleSumRounded::kBias)));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi8(whole, _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1,
                                                                                          -1, -1, -1, -1, -1, -1, -1,
                                                                                          -1))));
}

VS_AVX2_INLINE __m256d LoadRgba(const BYTE* pixel)
{
    int32_t word;
    std::memcpy(&word, pixel, 4);
    return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(word)));
}

__attribute__((target("avx2"))) inline void ResampleRgbaLineAvx2(const BYTE* source, BYTE* target,
                                                                  const ContributionTable& table)
{
    for (UINT u = 0; u < table.Count(); ++u) {
        const Contribution& entry = table[u];
        __m256d sum = _mm256_setzero_pd();
        const BYTE* sample = source + static_cast<size_t>(entry.firstUsed) * 4;
        for (int i = entry.firstUsed; i <= entry.lastUsed; ++i, sample += 4)
            sum = _mm256_add_pd(sum, _mm256_mul_pd(LoadRgba(sample), _mm256_set1_pd(entry.weights[i - entry.first])));
        const uint32_t out = StoreRgba(sum);
        std::memcpy(target + static_cast<size_t>(u) * 4, &out, 4);
    }
}

__attribute__((target("avx2"))) inline void ResampleRgbaColumnsAvx2(const BYTE* source, BYTE* target, UINT width,
                                                                     UINT x0, UINT x1, const ContributionTable& table,
                                                                     double* sums)
{
    const size_t rowLength = static_cast<size_t>(width) * 4;
    const size_t offset = static_cast<size_t>(x0) * 4;
    const size_t length = static_cast<size_t>(x1 - x0) * 4;
    for (UINT y = 0; y < table.Count(); ++y) {
        const Contribution& entry = table[y];
        for (size_t j = 0; j < length; j += 4)
            _mm256_storeu_pd(sums + j, _mm256_setzero_pd());
        for (int i = entry.firstUsed; i <= entry.lastUsed; ++i) {
            const BYTE* row = source + static_cast<size_t>(i) * rowLength + offset;
            const __m256d weight = _mm256_set1_pd(entry.weights[i - entry.first]);
            for (size_t j = 0; j < length; j += 4)
                _mm256_storeu_pd(sums + j, _mm256_add_pd(_mm256_loadu_pd(sums + j), _mm256_mul_pd(LoadRgba(row + j), weight)));
        }
        BYTE* out = target + static_cast<size_t>(y) * rowLength + offset;
        for (size_t j = 0; j < length; j += 4) {
            const uint32_t pixel = StoreRgba(_mm256_loadu_pd(sums + j));
            std::memcpy(out + j, &pixel, 4);
        }
    }
}

} // namespace twopass

// One line of target samples from one line of source samples; the steps are
// the distances in elements between neighbouring pixels of each line.
template <class Data>
void ResampleLine(const typename Data::Element* source, size_t sourceStep, typename Data::Element* target,
                  size_t targetStep, const ContributionTable& table)
{
    constexpr int channels = Data::Channels;
    if constexpr (twopass::kRgbaInDoubles<Data>) {
        if (sourceStep == 4 && targetStep == 4 && vsvector::UseAvx2()) {
            twopass::ResampleRgbaLineAvx2(source, target, table);
            return;
        }
    }
    for (UINT u = 0; u < table.Count(); ++u) {
        const Contribution& entry = table[u];
        typename Data::Sum sum[channels] = {};
        const int first = FirstSummed<Data>(entry);
        const typename Data::Element* sample = source + static_cast<size_t>(first) * sourceStep;
        for (int i = first; i <= LastSummed<Data>(entry); ++i, sample += sourceStep) {
            const double weight = entry.weights[i - entry.first];
            for (int c = 0; c < channels; ++c)
                sum[c] += sample[c] * weight;
        }
        typename Data::Element* out = target + u * targetStep;
        for (int c = 0; c < channels; ++c)
            out[c] = Data::Store(sum[c]);
    }
}

// The columns [x0, x1) of every target row. Each sample gets the same sum in
// the same order as when its column is resampled alone, but memory is walked
// along rows, which is many times faster than striding down columns.
template <class Data>
void ResampleColumns(const typename Data::Element* source, typename Data::Element* target, UINT width, UINT x0,
                     UINT x1, const ContributionTable& table, typename Data::Sum* sums)
{
    using Sum = typename Data::Sum;
    if constexpr (twopass::kRgbaInDoubles<Data>) {
        if (vsvector::UseAvx2()) {
            twopass::ResampleRgbaColumnsAvx2(source, target, width, x0, x1, table, sums);
            return;
        }
    }
    const size_t rowLength = static_cast<size_t>(width) * Data::Channels;
    const size_t offset = static_cast<size_t>(x0) * Data::Channels;
    const size_t length = static_cast<size_t>(x1 - x0) * Data::Channels;
    for (UINT y = 0; y < table.Count(); ++y) {
        const Contribution& entry = table[y];
        std::fill(sums, sums + length, Sum(0));
        for (int i = FirstSummed<Data>(entry); i <= LastSummed<Data>(entry); ++i) {
            const typename Data::Element* row = source + static_cast<size_t>(i) * rowLength + offset;
            const double weight = entry.weights[i - entry.first];
            for (size_t j = 0; j < length; ++j)
                sums[j] += row[j] * weight;
        }
        typename Data::Element* out = target + static_cast<size_t>(y) * rowLength + offset;
        for (size_t j = 0; j < length; ++j)
            out[j] = Data::Store(sums[j]);
    }
}

template <class Filter, class Data>
class C2PassScale {
public:
    using Element = typename Data::Element;

    explicit C2PassScale(ProgressCallback progress = nullptr) : m_progress(progress) {}
    virtual ~C2PassScale() = default;

    // Resamples a whole image into the caller's target of targetWidth ×
    // targetHeight pixels, always horizontally first. Returns target, or null
    // when the progress callback stopped the work or a size is 0. Throws
    // CMemoryException when the intermediate image cannot be allocated.
    Element* Scale(const Element* source, UINT sourceWidth, UINT sourceHeight, Element* target, UINT targetWidth,
                   UINT targetHeight)
    {
        m_aborted = false;
        if (!sourceWidth || !sourceHeight || !targetWidth || !targetHeight)
            return nullptr;
        VsPixelBuffer intermediate(PixelBytes(targetWidth, sourceHeight));
        if (!intermediate)
            AfxThrowMemoryException();
        Element* between = reinterpret_cast<Element*>(intermediate.Data());
        HorizScale(source, sourceWidth, sourceHeight, between, targetWidth, sourceHeight);
        if (m_aborted)
            return nullptr;
        VertScale(between, targetWidth, sourceHeight, target, targetWidth, targetHeight);
        return m_aborted ? nullptr : target;
    }

    // The horizontal pass alone (targetHeight equals sourceHeight). A stop
    // leaves the rows before it written.
    void HorizScale(const Element* source, UINT sourceWidth, UINT sourceHeight, Element* target, UINT targetWidth,
                    UINT targetHeight)
    {
        if (!sourceWidth || !targetWidth)
            return;
        const ContributionTable table = LineTable(targetWidth, sourceWidth);
        const size_t sourceRow = static_cast<size_t>(sourceWidth) * Data::Channels;
        const size_t targetRow = static_cast<size_t>(targetWidth) * Data::Channels;
        if (!m_progress) {
            // Rows are independent: bands on the pool give the same samples.
            CWorkerPool::Shared().ForBands(targetHeight, CWorkerPool::RowsPerBand(sourceRow * sizeof(Element)),
                                           [&](size_t first, size_t last) {
                for (size_t y = first; y < last; ++y)
                    ResampleLine<Data>(source + y * sourceRow, Data::Channels, target + y * targetRow,
                                       Data::Channels, table);
            });
            return;
        }
        for (UINT y = 0; y < targetHeight; ++y) {
            if (!Continue(y, targetHeight, 0))
                return;
            ResampleLine<Data>(source + y * sourceRow, Data::Channels, target + y * targetRow, Data::Channels, table);
        }
    }

    // The vertical pass alone (targetWidth equals sourceWidth). A stop leaves
    // the columns before it written.
    void VertScale(const Element* source, UINT sourceWidth, UINT sourceHeight, Element* target, UINT targetWidth,
                   UINT targetHeight)
    {
        if (!sourceHeight || !targetHeight)
            return;
        const ContributionTable table = LineTable(targetHeight, sourceHeight);
        if (!m_progress) {
            // Strips of columns are independent: one or more to a band, each band with its sums.
            const size_t strips = (size_t(targetWidth) + kColumnsPerStrip - 1) / kColumnsPerStrip;
            const size_t stripBytes = size_t(kColumnsPerStrip) * Data::Channels * sizeof(Element) * targetHeight;
            CWorkerPool::Shared().ForBands(strips, CWorkerPool::RowsPerBand(stripBytes), [&](size_t first, size_t last) {
                std::vector<typename Data::Sum> bandSums;
                try {
                    bandSums.resize(static_cast<size_t>(kColumnsPerStrip) * Data::Channels);
                } catch (const std::bad_alloc&) {
                    AfxThrowMemoryException();
                }
                for (size_t strip = first; strip < last; ++strip) {
                    const UINT x0 = UINT(strip * kColumnsPerStrip);
                    const UINT x1 = x0 + std::min(kColumnsPerStrip, targetWidth - x0);
                    ResampleColumns<Data>(source, target, targetWidth, x0, x1, table, bandSums.data());
                }
            });
            return;
        }
        std::vector<typename Data::Sum> sums;
        try {
            sums.resize(static_cast<size_t>(kColumnsPerStrip) * Data::Channels);
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        }
        // The callback is asked for every column of a strip before the strip
        // is written; on a stop only the columns before it are.
        for (UINT x0 = 0; x0 < targetWidth;) {
            const UINT x1 = x0 + std::min(kColumnsPerStrip, targetWidth - x0);
            UINT end = x0;
            while (end < x1 && Continue(end, targetWidth, 50))
                ++end;
            if (end > x0)
                ResampleColumns<Data>(source, target, targetWidth, x0, end, table, sums.data());
            if (m_aborted)
                return;
            x0 = x1;
        }
    }

    bool IsAborted() const { return m_aborted; }
    // For callers that run the two passes themselves.
    void ClearAborted() { m_aborted = false; }

private:
    // Wide enough to stream whole cache lines, narrow enough for the sums to
    // stay in the first-level cache.
    static constexpr UINT kColumnsPerStrip = 256;

    static ContributionTable LineTable(UINT targetLength, UINT sourceLength)
    {
        return BuildContributions<Filter>(targetLength, sourceLength, static_cast<double>(targetLength) / sourceLength);
    }

    static size_t PixelBytes(UINT width, UINT height)
    {
        const uint64_t pixels = static_cast<uint64_t>(width) * height;
        const size_t pixelBytes = sizeof(Element) * Data::Channels;
        if (pixels > SIZE_MAX / pixelBytes)
            AfxThrowMemoryException();
        return static_cast<size_t>(pixels) * pixelBytes;
    }

    // Asks the callback whether to go on before line `line` of `lines`.
    bool Continue(UINT line, UINT lines, int base)
    {
        if (!m_progress)
            return true;
        const BYTE percent = static_cast<BYTE>(base + static_cast<int>(static_cast<double>(line) / lines * 50.0));
        if (m_progress(percent) != 0)
            return true;
        m_aborted = true;
        return false;
    }

    ProgressCallback m_progress;
    bool m_aborted = false;
};
