#include "engine/imaging/CameraRawOutput.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace torvane {

namespace {

constexpr int kHistogramBins = 0x2000;  // 16-bit samples >> 3
constexpr int kLowestWhiteBin = 32;
constexpr int64_t kMaxResultBytes = int64_t(1) << 31;
constexpr int kRgbBytes = 3;

// The BT.709 transfer curve: a linear toe of slope 4.5 that meets the power
// 0.45 segment with the same value and slope.
class Bt709Curve {
public:
    Bt709Curve()
    {
        // The join, in output units, solves (r0^-p - 1) / p - 1 / y0 = -1
        // with r0 = y0 / slope; bisection to the limit of a double.
        double low = 0, high = 1, join = 0;
        for (int i = 0; i < 48; ++i) {
            join = (low + high) / 2;
            const bool above = (std::pow(join / kToeSlope, -kPower) - 1) / kPower - 1 / join > -1;
            (above ? high : low) = join;
        }
        m_toeEnd = join / kToeSlope;
        m_offset = join * (1 / kPower - 1);
    }

    // r is the sample as a fraction of white, 0 <= r < 1.
    double operator()(double r) const
    {
        return r < m_toeEnd ? r * kToeSlope : std::pow(r, kPower) * (1 + m_offset) - m_offset;
    }

private:
    static constexpr double kPower = 0.45;
    static constexpr double kToeSlope = 4.5;
    double m_toeEnd = 0;
    double m_offset = 0;
};

// The upper byte of the 16-bit curve value for every 16-bit sample, with
// white mapped to the top.
std::vector<BYTE> OutputCurve(int whiteSample)
{
    static const Bt709Curve curve;
    std::vector<BYTE> bytes(0x10000, 0xFF);
    for (int i = 0; i < 0x10000; ++i) {
        const double r = static_cast<double>(i) / whiteSample;
        if (r < 1) bytes[i] = static_cast<BYTE>(static_cast<uint16_t>(0x10000 * curve(r)) >> 8);
    }
    return bytes;
}

// Per channel, counting down from the top bin: the bin where the count
// first exceeds 1 % of the pixels (half that for a rotated Fuji layout);
// the largest over the channels, 32 when no channel gets there.
int WhiteLevel(const RawProcessedImage& image)
{
    const int channels = std::clamp(image.colors, 1, 4);
    std::vector<int64_t> histogram(static_cast<size_t>(channels) * kHistogramBins, 0);
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < channels; ++c) ++histogram[c * kHistogramBins + (image.pixels[i][c] >> 3)];

    int64_t limit = static_cast<int64_t>(static_cast<double>(count) * 0.01);
    if (image.fujiRotatedLayout) limit /= 2;
    int white = 0;
    for (int c = 0; c < channels; ++c) {
        const int64_t* bins = &histogram[static_cast<size_t>(c) * kHistogramBins];
        int bin = kHistogramBins - 1;
        for (int64_t total = 0; bin > kLowestWhiteBin; --bin)
            if ((total += bins[bin]) > limit) break;
        white = std::max(white, bin);
    }
    return white;
}

}  // namespace

bool RawResultFits(int64_t width, int64_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxResultBytes && height <= kMaxResultBytes &&
           width * height * kRgbBytes <= kMaxResultBytes;
}

void RawOutputSize(const RawProcessedImage& image, int& width, int& height)
{
    const bool transposed = (image.flip & 4) != 0;
    width = transposed ? image.height : image.width;
    height = transposed ? image.width : image.height;
}

void RawOutputRgb8(const RawProcessedImage& image, BYTE* buffer, int width, int height)
{
    int expectedWidth = 0, expectedHeight = 0;
    RawOutputSize(image, expectedWidth, expectedHeight);
    if (!buffer || !image.pixels || width != expectedWidth || height != expectedHeight || width < 1 || height < 1)
        return;

    const std::vector<BYTE> curve = OutputCurve(WhiteLevel(image) * 8);
    const bool grey = image.colors < 3;
    BYTE* out = buffer;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            int r = row, c = col;
            if (image.flip & 4) std::swap(r, c);
            if (image.flip & 2) r = image.height - 1 - r;
            if (image.flip & 1) c = image.width - 1 - c;
            const uint16_t* sample = image.pixels[static_cast<size_t>(r) * image.width + c];
            for (int k = 0; k < kRgbBytes; ++k) *out++ = curve[sample[grey ? 0 : k]];
        }
}

}  // namespace torvane
