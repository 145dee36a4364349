#include "raster/ResizeBiCubic.h"

#include "platform/framework/WorkerPool.h"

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
    const float lastSample = static_cast<float>(static_cast<int64_t>(length) - 1);
    sample.nearest = static_cast<int>(std::clamp(position, 0.0f, lastSample));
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

// Pixels already widened to four floats.
template <int Channels>
Lanes LoadPixel(const float* pixel)
{
    Lanes lanes;
    std::memcpy(&lanes, pixel, sizeof lanes);
    return lanes;
}

// Sums value × column weight × row weight over the 4 × 4 neighbourhood,
// column by column and within a column row by row, then floors each channel
// into 0..255. rows points at the neighbourhood's first row; strides count
// samples.
template <int Channels, class Sample>
void FilterPixel(BYTE* out, const Sample* rows, size_t rowStride, size_t pixelStride, const AxisSample& column,
                 const AxisSample& row)
{
    Lanes sums = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int k = 0; k < 4; ++k) {
        const Sample* sample = rows + static_cast<size_t>(column.first + k) * pixelStride;
        for (int r = 0; r < 4; ++r, sample += rowStride)
            sums += LoadPixel<Channels>(sample) * column.weights[k] * row.weights[r];
    }
    for (int c = 0; c < Channels; ++c)
        out[c] = static_cast<BYTE>(std::clamp(static_cast<int>(std::floor(sums[c])), 0, 255));
}

template <class Sample>
void FilterPixel(int bytesPerPixel, BYTE* out, const Sample* rows, size_t rowStride, size_t pixelStride,
                 const AxisSample& column, const AxisSample& row)
{
    if (bytesPerPixel == 4)
        FilterPixel<4>(out, rows, rowStride, pixelStride, column, row);
    else
        FilterPixel<3>(out, rows, rowStride, pixelStride, column, row);
}

void CopyNearest(BYTE* out, int bytesPerPixel, const BYTE* source, size_t rowLength, const AxisSample& column,
                 const AxisSample& row)
{
    const BYTE* sample = source + static_cast<size_t>(row.nearest) * rowLength +
                         static_cast<size_t>(column.nearest) * bytesPerPixel;
    std::memcpy(out, sample, bytesPerPixel);
}

// The four source rows of the current neighbourhood widened to four floats a
// pixel, so that every target pixel between them loads its samples ready.
class WidenedRows {
public:
    WidenedRows(UINT width, int bytesPerPixel) : m_samples(static_cast<size_t>(width) * 4 * 4), m_width(width),
                                                  m_bytesPerPixel(bytesPerPixel)
    {
    }
    const float* Rows(const BYTE* source, int firstRow)
    {
        if (firstRow != m_firstRow) {
            const size_t rowLength = static_cast<size_t>(m_width) * m_bytesPerPixel;
            float* out = m_samples.data();
            for (int r = 0; r < 4; ++r) {
                const BYTE* in = source + static_cast<size_t>(firstRow + r) * rowLength;
                for (UINT x = 0; x < m_width; ++x, in += m_bytesPerPixel, out += 4)
                    for (int c = 0; c < 4; ++c)
                        out[c] = c < m_bytesPerPixel ? in[c] : 0.0f;
            }
            m_firstRow = firstRow;
        }
        return m_samples.data();
    }
    size_t RowStride() const { return static_cast<size_t>(m_width) * 4; }

private:
    std::vector<float> m_samples;
    UINT m_width;
    int m_bytesPerPixel;
    int m_firstRow = -1;
};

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

    // Target rows in bands on the pool, each band widening its own source rows.
    const size_t rowLength = static_cast<size_t>(sourceWidth) * m_bytesPerPixel;
    const size_t targetRowLength = static_cast<size_t>(targetWidth) * m_bytesPerPixel;
    const int bytesPerPixel = m_bytesPerPixel;
    CWorkerPool::Shared().ForBands(size_t(targetHeight), CWorkerPool::RowsPerBand(targetRowLength * 4),
                                   [&](size_t first, size_t last) {
        WidenedRows widened(sourceWidth, bytesPerPixel);
        for (int y = int(first); y < int(last); ++y) {
            BYTE* out = target + size_t(y) * targetRowLength;
            const AxisSample row = Locate(SourcePosition(y, sourceHeight, targetHeight), sourceHeight);
            const float* rows = row.interior ? widened.Rows(source, row.first) : nullptr;
            for (int x = 0; x < targetWidth; ++x, out += bytesPerPixel) {
                if (row.interior && columns[x].interior)
                    FilterPixel(bytesPerPixel, out, rows, widened.RowStride(), 4, columns[x], row);
                else
                    CopyNearest(out, bytesPerPixel, source, rowLength, columns[x], row);
            }
        }
    });
}

void CResizeBiCubic::ResamplePixel(BYTE* target, int x, int y, int targetWidth, const BYTE* source, float fx,
                                   float fy, UINT sourceWidth)
{
    if (sourceWidth < 1 || m_sourceHeight < 1)
        return;
    BYTE* out = target + (static_cast<size_t>(y) * targetWidth + x) * m_bytesPerPixel;
    const size_t rowLength = static_cast<size_t>(sourceWidth) * m_bytesPerPixel;
    const AxisSample column = Locate(fx, sourceWidth);
    const AxisSample row = Locate(fy, m_sourceHeight);
    if (column.interior && row.interior)
        FilterPixel(m_bytesPerPixel, out, source + static_cast<size_t>(row.first) * rowLength, rowLength,
                    m_bytesPerPixel, column, row);
    else
        CopyNearest(out, m_bytesPerPixel, source, rowLength, column, row);
}
