// The colour table and the colour conversions of the pop-art segmentation.

#include "effects/PopArtSteps.h"

#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cmath>

namespace popart {

namespace {

// Colours are gathered in 2^18 buckets of red, green and the top two bits of
// blue; within a bucket, a 64-bit mask tells which of the 64 low blue values
// occur, so a colour's index is the bucket's first index plus the number of
// set bits below its own.
constexpr size_t kBuckets = 1 << 18;
// Each slice of the picture gets a mask table and a colour count table of its
// own, merged afterwards: slices of at least 2^21 pixels, at most one per
// thread and 8 in all, and fewer for counting where the count tables would
// pass 64 MB. Masks merge by OR and counts by integer sums, so the table is
// the same however many slices there were.
constexpr size_t kSlicePixels = size_t(1) << 21;
constexpr size_t kMaxSlices = 8;
constexpr size_t kCountTableBudget = size_t(64) << 20;
constexpr size_t kBucketBand = size_t(1) << 12;
constexpr size_t kColourBand = size_t(1) << 15;

inline size_t BucketOf(const BYTE* pixel)
{
    return (size_t(pixel[2]) << 10) | (size_t(pixel[1]) << 2) | (pixel[0] >> 6);
}

void MarkColours(const BYTE* pixels, size_t first, size_t last, uint64_t* masks)
{
    for (size_t i = first; i < last; ++i) {
        const BYTE* pixel = pixels + 4 * i;
        masks[BucketOf(pixel)] |= uint64_t(1) << (pixel[0] & 63);
    }
}

__attribute__((target_clones("popcnt", "default"))) void IndexPixels(const BYTE* pixels, size_t first, size_t last,
                                                                     const uint64_t* masks, const int32_t* firstIndex,
                                                                     int32_t* pixelColour, int* colourCount)
{
    for (size_t i = first; i < last; ++i) {
        const BYTE* pixel = pixels + 4 * i;
        const size_t bucket = BucketOf(pixel);
        const uint64_t below = (uint64_t(1) << (pixel[0] & 63)) - 1;
        const int32_t index = firstIndex[bucket] + __builtin_popcountll(masks[bucket] & below);
        pixelColour[i] = index;
        ++colourCount[index];
    }
}

// Each bucket's first colour index; the number of colours.
__attribute__((target_clones("popcnt", "default"))) int32_t NumberBuckets(const uint64_t* masks, int32_t* firstIndex)
{
    int32_t colours = 0;
    for (size_t bucket = 0; bucket < kBuckets; ++bucket) {
        firstIndex[bucket] = colours;
        colours += __builtin_popcountll(masks[bucket]);
    }
    return colours;
}

// The integer RGB to XYZ products, coefficients times 10000, and L* above
// the linear threshold for each of the 256 rounded values of 255 Y.
struct LuvTables {
    int xr[256], xg[256], xb[256], yr[256], yg[256], yb[256], zr[256], zg[256], zb[256];
    double lightness[256];
    LuvTables()
    {
        for (int i = 0; i < 256; ++i) {
            xr[i] = 4125 * i, xg[i] = 3576 * i, xb[i] = 1804 * i;
            yr[i] = 2125 * i, yg[i] = 7154 * i, yb[i] = 721 * i;
            zr[i] = 193 * i, zg[i] = 1192 * i, zb[i] = 9502 * i;
            lightness[i] = 116.0 * std::cbrt(i / 255.0) - 16.0;
        }
    }
};

const LuvTables& Tables()
{
    static const LuvTables tables;
    return tables;
}

constexpr double kWhiteU = 0.1978, kWhiteV = 0.4683;
constexpr double kLinearThreshold = 0.008856, kLinearSlope = 903.3;

int RoundHalfAway(double value) { return static_cast<int>(value > 0 ? value + 0.5 : value - 0.5); }

} // namespace

Luv RgbToLuv(int red, int green, int blue)
{
    const LuvTables& t = Tables();
    const int x = t.xr[red] + t.xg[green] + t.xb[blue];
    const int y = t.yr[red] + t.yg[green] + t.yb[blue];
    const int z = t.zr[red] + t.zg[green] + t.zb[blue];
    const double luminance = y / (255.0 * 10000.0);
    const double lightness = luminance <= kLinearThreshold
                                 ? kLinearSlope * luminance
                                 : t.lightness[static_cast<int>(luminance * 255.0 + 0.5)];
    const int d = x + 15 * y + 3 * z;
    const double uPrime = d == 0 ? 4.0 : 4.0 * x / d;
    const double vPrime = d == 0 ? 0.6 : 9.0 * y / d;
    return {static_cast<int>(lightness + 0.5), RoundHalfAway(13.0 * lightness * (uPrime - kWhiteU)),
            RoundHalfAway(13.0 * lightness * (vPrime - kWhiteV))};
}

void LuvToRgb(const Centre& c, int rgb[3])
{
    static const float kToRgb[3][3] = {
        {3.2405f, -1.5371f, -0.4985f}, {-0.9693f, 1.876f, 0.0416f}, {0.0556f, -0.204f, 1.0573f}};
    rgb[0] = rgb[1] = rgb[2] = 0;
    if (c.L < 0.1f) return;
    const float cube = (c.L + 16.0f) / 116.0f;
    const float y = c.L >= 8.0f ? cube * cube * cube : c.L / 903.3f;
    const float uPrime = c.u / (13.0f * c.L) + 0.1978f;
    const float vPrime = c.v / (13.0f * c.L) + 0.4683f;
    const float x = 9.0f * uPrime * y / (4.0f * vPrime);
    const float z = (12.0f - 3.0f * uPrime - 20.0f * vPrime) * y / (4.0f * vPrime);
    for (int channel = 0; channel < 3; ++channel) {
        const float* row = kToRgb[channel];
        const float value = (row[0] * x + row[1] * y + row[2] * z) * 255.0f;
        // Written so that a centre far outside the gamut (or v' of 0) gives 0 or 255, never undefined.
        rgb[channel] = !(value > 0.0f) ? 0 : value >= 255.0f ? 255 : static_cast<int>(value);
    }
}

void BuildColourTable(const BYTE* pixels, size_t count, ColourTable& table)
{
    CWorkerPool& pool = CWorkerPool::Shared();
    const size_t threads = static_cast<size_t>(std::max(1, pool.ThreadCount()));
    const size_t slices =
        std::clamp<size_t>((count + kSlicePixels - 1) / kSlicePixels, 1, std::min(threads, kMaxSlices));
    const size_t slicePixels = (count + slices - 1) / slices;
    Plane<uint64_t> sliceMasks(slices * kBuckets, true);
    uint64_t* const masks = sliceMasks.Data();
    pool.ForBands(slices, 1, [&](size_t first, size_t last) {
        for (size_t slice = first; slice < last; ++slice)
            MarkColours(pixels, std::min(count, slice * slicePixels), std::min(count, (slice + 1) * slicePixels),
                        masks + slice * kBuckets);
    });
    pool.ForBands(kBuckets, kBucketBand, [&](size_t first, size_t last) {
        for (size_t slice = 1; slice < slices; ++slice)
            for (size_t bucket = first; bucket < last; ++bucket) masks[bucket] |= masks[slice * kBuckets + bucket];
    });

    Plane<int32_t> firstIndex(kBuckets);
    table.colours = static_cast<size_t>(NumberBuckets(masks, firstIndex.Data()));
    table.rgb.Reset(table.colours);
    table.luv.Reset(table.colours);
    table.count.Reset(table.colours, true);
    pool.ForBands(kBuckets, kBucketBand, [&](size_t first, size_t last) {
        for (size_t bucket = first; bucket < last; ++bucket) {
            int32_t index = firstIndex[bucket];
            const int red = int(bucket >> 10), green = int((bucket >> 2) & 0xFF);
            for (uint64_t mask = masks[bucket]; mask; mask &= mask - 1) {
                const int blue = int((bucket & 3) << 6) | __builtin_ctzll(mask);
                table.rgb[index] = (uint32_t(red) << 16) | (uint32_t(green) << 8) | uint32_t(blue);
                table.luv[index] = RgbToLuv(red, green, blue);
                ++index;
            }
        }
    });
    table.pixelColour.Reset(count);
    const size_t colourBytes = std::max<size_t>(table.colours, 1) * sizeof(int);
    const size_t countSlices = std::clamp<size_t>(kCountTableBudget / colourBytes, 1, slices);
    const size_t countSlicePixels = (count + countSlices - 1) / countSlices;
    Plane<int> sliceCounts((countSlices - 1) * table.colours, true);
    auto countsOf = [&](size_t slice) {
        return slice == 0 ? table.count.Data() : sliceCounts.Data() + (slice - 1) * table.colours;
    };
    pool.ForBands(countSlices, 1, [&](size_t first, size_t last) {
        for (size_t slice = first; slice < last; ++slice)
            IndexPixels(pixels, std::min(count, slice * countSlicePixels),
                        std::min(count, (slice + 1) * countSlicePixels), masks, firstIndex.Data(),
                        table.pixelColour.Data(), countsOf(slice));
    });
    pool.ForBands(table.colours, kColourBand, [&](size_t first, size_t last) {
        for (size_t slice = 1; slice < countSlices; ++slice) {
            const int* counts = countsOf(slice);
            for (size_t colour = first; colour < last; ++colour) table.count[colour] += counts[colour];
        }
    });
}

} // namespace popart
