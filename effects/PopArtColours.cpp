// The colour table and the colour conversions of the pop-art segmentation.

#include "effects/PopArtSteps.h"

#include "platform/framework/Exceptions.h"

#include <cmath>

namespace popart {

template <class T> void Plane<T>::Reset(size_t count)
{
    m_buffer.Reset();
    if (count == 0) return;
    if (count > SIZE_MAX / sizeof(T)) AfxThrowMemoryException();
    m_buffer = VsPixelBuffer(count * sizeof(T));
    if (!m_buffer) AfxThrowMemoryException();
}
template class Plane<int32_t>;
template class Plane<BYTE>;

namespace {

// Colours are gathered in 2^18 buckets of red, green and the top two bits of
// blue; within a bucket, a 64-bit mask tells which of the 64 low blue values
// occur, so a colour's index is the bucket's first index plus the number of
// set bits below its own.
constexpr int kBuckets = 1 << 18;

inline int BucketOf(const BYTE* pixel) { return (pixel[2] << 10) | (pixel[1] << 2) | (pixel[0] >> 6); }

__attribute__((target_clones("popcnt", "default"))) void IndexPixels(const BYTE* pixels, size_t count,
                                                                     const uint64_t* masks, const int32_t* first,
                                                                     int32_t* pixelColour, int* colourCount)
{
    for (size_t i = 0; i < count; ++i) {
        const BYTE* pixel = pixels + 4 * i;
        const int bucket = BucketOf(pixel);
        const uint64_t below = (uint64_t(1) << (pixel[0] & 63)) - 1;
        const int32_t index = first[bucket] + __builtin_popcountll(masks[bucket] & below);
        pixelColour[i] = index;
        ++colourCount[index];
    }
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
    std::vector<uint64_t> masks(kBuckets, 0);
    for (size_t i = 0; i < count; ++i) {
        const BYTE* pixel = pixels + 4 * i;
        masks[BucketOf(pixel)] |= uint64_t(1) << (pixel[0] & 63);
    }
    std::vector<int32_t> first(kBuckets);
    int32_t colours = 0;
    for (int bucket = 0; bucket < kBuckets; ++bucket) {
        first[bucket] = colours;
        colours += __builtin_popcountll(masks[bucket]);
    }
    table.rgb.resize(colours);
    table.luv.resize(colours);
    table.count.assign(colours, 0);
    for (int bucket = 0; bucket < kBuckets; ++bucket) {
        int32_t index = first[bucket];
        for (uint64_t mask = masks[bucket]; mask; mask &= mask - 1) {
            const int blue = ((bucket & 3) << 6) | __builtin_ctzll(mask);
            const int red = bucket >> 10, green = (bucket >> 2) & 0xFF;
            table.rgb[index] = (uint32_t(red) << 16) | (uint32_t(green) << 8) | uint32_t(blue);
            table.luv[index] = RgbToLuv(red, green, blue);
            ++index;
        }
    }
    table.pixelColour.Reset(count);
    IndexPixels(pixels, count, masks.data(), first.data(), table.pixelColour.Data(), table.count.data());
}

} // namespace popart
