#include "raster/ResizeBiCubic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Coefficients of 1, t, t², t³ for each of the four neighbours.
const float kSpline[4][4] = {
    {1.0f / 6.0f, -1.0f / 2.0f, 1.0f / 2.0f, -1.0f / 6.0f},
    {2.0f / 3.0f, 0.0f, -1.0f, 1.0f / 2.0f},
    {1.0f / 6.0f, 1.0f / 2.0f, 1.0f / 2.0f, -1.0f / 2.0f},
    {0.0f, 0.0f, 0.0f, 1.0f / 6.0f},
};

// Where one target coordinate falls on one source axis.
struct AxisSample {
    bool interior;   // the whole 4-sample neighbourhood lies inside the source
    int first;       // the first of the four neighbours
    int nearest;     // the sample taken outside the interior
    float weights[4];
};

AxisSample Locate(float position, UINT length)
{
    AxisSample sample{};
    sample.interior = position >= 1.0f && position < static_cast<float>(static_cast<int64_t>(length) - 2);
    sample.nearest = static_cast<int>(std::min(position, static_cast<float>(static_cast<int64_t>(length) - 1)));
    if (sample.interior) {
        const float whole = std::floor(position);
        sample.first = static_cast<int>(whole) - 1;
        CResizeBiCubic::Weights(position - whole, sample.weights);
    }
    return sample;
}

// The source position of target index i: (i × source length) / target
// length, the product taken as an integer and the division in float.
float SourcePosition(int index, UINT sourceLength, int targetLength)
{
    return static_cast<float>(static_cast<uint64_t>(index) * sourceLength) / static_cast<float>(targetLength);
}

// Four float lanes, one a channel: the lanes compute exactly what a scalar
// loop over the channels would, in one instruction each.
typedef float Lanes __attribute__((vector_size(16)));
typedef BYTE ByteLanes __attribute__((vector_size(4)));

template <int Channels>
Lanes LoadPixel(const BYTE* pixel)
{
    ByteLanes bytes = {0, 0, 0, 0};
    std::memcpy(&bytes, pixel, Channels);
    return __builtin_convertvector(bytes, Lanes);
}

// Sums value × column weight × row weight, column by column and within a
// column row by row, then floors each channel into 0..255.
template <int Channels>
void FilterPixel(BYTE* out, const BYTE* source, size_t rowLength, const AxisSample& column, const AxisSample& row)
{
    Lanes sums = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int k = 0; k < 4; ++k) {
        const BYTE* sample = source + static_cast<size_t>(row.first) * rowLength +
                             static_cast<size_t>(column.first + k) * Channels;
        for (int r = 0; r < 4; ++r, sample += rowLength)
            sums += LoadPixel<Channels>(sample) * column.weights[k] * row.weights[r];
    }
    for (int c = 0; c < Channels; ++c)
        out[c] = static_cast<BYTE>(std::clamp(static_cast<int>(std::floor(sums[c])), 0, 255));
}

void WritePixel(BYTE* out, int bytesPerPixel, const BYTE* source, UINT sourceWidth, const AxisSample& column,
                const AxisSample& row)
{
    const size_t rowLength = static_cast<size_t>(sourceWidth) * bytesPerPixel;
    if (column.interior && row.interior) {
        if (bytesPerPixel == 4)
            FilterPixel<4>(out, source, rowLength, column, row);
        else
            FilterPixel<3>(out, source, rowLength, column, row);
        return;
    }
    const BYTE* sample = source + static_cast<size_t>(row.nearest) * rowLength +
                         static_cast<size_t>(column.nearest) * bytesPerPixel;
    std::memcpy(out, sample, bytesPerPixel);
}

} // namespace

void CResizeBiCubic::Weights(float t, float weights[4])
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    for (int k = 0; k < 4; ++k)
        weights[k] = kSpline[k][0] + kSpline[k][1] * t + kSpline[k][2] * t2 + kSpline[k][3] * t3;
}

void CResizeBiCubic::Resize(const BYTE* source, UINT sourceWidth, UINT sourceHeight, BYTE* target, int targetWidth,
                            int targetHeight)
{
    if (targetWidth < 1 || targetHeight < 1 || sourceWidth < 1 || sourceHeight < 1)
        return;
    if (static_cast<UINT>(targetWidth) == sourceWidth && static_cast<UINT>(targetHeight) == sourceHeight) {
        std::memcpy(target, source, static_cast<size_t>(m_bytesPerPixel) * sourceWidth * sourceHeight);
        return;
    }
    m_sourceWidth = sourceWidth;
    m_sourceHeight = sourceHeight;

    // Every row meets the same columns: locate them once.
    std::vector<AxisSample> columns(targetWidth);
    for (int x = 0; x < targetWidth; ++x)
        columns[x] = Locate(SourcePosition(x, sourceWidth, targetWidth), sourceWidth);

    BYTE* out = target;
    for (int y = 0; y < targetHeight; ++y) {
        const AxisSample row = Locate(SourcePosition(y, sourceHeight, targetHeight), sourceHeight);
        for (int x = 0; x < targetWidth; ++x, out += m_bytesPerPixel)
            WritePixel(out, m_bytesPerPixel, source, sourceWidth, columns[x], row);
    }
}

void CResizeBiCubic::ResamplePixel(BYTE* target, int x, int y, int targetWidth, const BYTE* source, float fx,
                                   float fy, UINT sourceWidth)
{
    if (sourceWidth < 1 || m_sourceHeight < 1)
        return;
    BYTE* out = target + (static_cast<size_t>(y) * targetWidth + x) * m_bytesPerPixel;
    WritePixel(out, m_bytesPerPixel, source, sourceWidth, Locate(fx, sourceWidth), Locate(fy, m_sourceHeight));
}
