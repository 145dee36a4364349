// The edge-keeping blurs of the blur family: Threshold Blur and Smooth
// Bilateral. Every output pixel is computed from the input alone, in row
// bands on the worker pool.

#include "engine/nodes/GraphBlurNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cmath>

namespace torvane {

namespace {

// The width only sets how many rows go into a band, so a caller with more work per pixel can pass
// a larger figure than the real width, as the bilateral filter does.
void ForRows(int height, int width, const CWorkerPool::BandBody& body)
{
    CWorkerPool::Shared().ForBands(static_cast<size_t>(height), CWorkerPool::RowsPerBand(static_cast<size_t>(width) * 16),
                                   body);
}

// One pass of the threshold blur along rows (step 4) or columns (step 4 ×
// width): only samples within threshold of the pixel's own value count.
void ThresholdPass(const BYTE* source, BYTE* target, int width, int height, bool alongRows,
                   const std::vector<float>& weights, int reach, int threshold)
{
    // Source and target must be separate buffers: neighbours are read from the source while other
    // bands write the target.
    ForRows(height, width, [&](size_t first, size_t last) {
        for (int y = static_cast<int>(first); y < static_cast<int>(last); ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t at = (static_cast<size_t>(y) * width + x) * 4;
                for (int k = 0; k < 3; ++k) {
                    const int own = source[at + k];
                    float sum = 0;
                    float total = 0;
                    for (int i = -reach; i <= reach; ++i) {
                        const float weight = weights[static_cast<size_t>(i + reach)];
                        // The reach is rounded up, so the outermost taps can lie beyond the radius
                        // and carry no weight.
                        if (weight == 0)
                            continue;
                        const int sx = alongRows ? x + i : x;
                        const int sy = alongRows ? y : y + i;
                        // Outside the line the pixel stands for itself.
                        const int sample = (sx < 0 || sx >= width || sy < 0 || sy >= height)
                                               ? own
                                               : source[(static_cast<size_t>(sy) * width + sx) * 4 + k];
                        // The limit itself still counts: with an own value of 100 and a threshold
                        // of 25, samples from 75 to 125 are used. Each channel decides for itself,
                        // so one tap may count for red and not for blue.
                        if (std::abs(own - sample) > threshold)
                            continue;
                        sum += weight * static_cast<float>(sample);
                        total += weight;
                    }
                    // Dividing by the accepted weight keeps the brightness when samples are left
                    // out. Weights 0.25, 0.5, 0.25 over 100, 100, 200 at threshold 25 give 75 /
                    // 0.75 = 100, so the edge stays sharp. Adding 0.5 rounds to the nearest level.
                    const int value = total > 0 ? static_cast<int>(sum / total + 0.5f) : own;
                    target[at + k] = static_cast<BYTE>(std::clamp(value, 0, 255));
                }
            }
        }
    });
}

} // namespace

// Threshold Blur --------------------------------------------------------------------------

CGraphThresholdBlur::CGraphThresholdBlur()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Blurs image with Threshold. Essentially remove image details while keeping edges sharp.";
    AddParameter(u"Radius", 25, 0, 80, kParamSlider, 0);
    AddParameter(u"Threshold", 25, 0, 80, kParamSlider, 0);
    AddParameter(u"You need to Zoom in to see the effect of this filter", 0, 0, 0, kParamInfoText, 0);
}

int CGraphThresholdBlur::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    // The radius is given in full-size pixels and shrinks with the view's scale. Below one pixel
    // there is nothing to average, and the copied input is the result; the negated test also
    // catches a value that is not a number.
    const double reachPixels = GetParamValue(kRadius) * m_view.scale;
    const int threshold = static_cast<int>(GetParamValue(kThreshold));
    if (!(reachPixels >= 1))
        return 1;
    // A kernel longer than the image adds only taps that fall outside.
    const double f = std::min(reachPixels, static_cast<double>(std::max(in->GetWidth(), in->GetHeight())));
    // The radius is taken as three sigma. A radius of 12.5 gives a reach of 13 and 27 weights, of
    // which the two outermost stay zero because 169 exceeds 156.25.
    const int reach = static_cast<int>(std::ceil(f));
    const double sigma = f / 3;
    std::vector<float> weights(static_cast<size_t>(2 * reach + 1), 0.0f);
    float sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        if (static_cast<double>(i) * i > f * f)
            continue;
        const float w = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
        weights[static_cast<size_t>(i + reach)] = w;
        sum += w;
    }
    for (float& w : weights)
        w /= sum;
    CQuickBitmap across;
    // The copy gives the intermediate picture its size and its fourth bytes, which ThresholdPass
    // does not write.
    across.CopyFrom(m_output);
    const int width = m_output.GetWidth();
    const int height = m_output.GetHeight();
    // Rows first, then columns over the row result, ending back in the output. Two passes cost
    // about 2 * (2 * reach + 1) taps per channel instead of the square of that width. The column
    // pass applies the threshold to the already smoothed values.
    ThresholdPass(m_output.GetBits(), across.GetBits(), width, height, true, weights, reach, threshold);
    ThresholdPass(across.GetBits(), m_output.GetBits(), width, height, false, weights, reach, threshold);
    return 1;
}

int CGraphThresholdBlur::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawUnderName(*this, u"Th. Blur", dc, offsetX, offsetY, currentId, zoom);
}

void CGraphThresholdBlur::ResetParams()
{
    // With a radius of zero Process returns the input unchanged, so a reset node has no effect
    // until its slider is moved.
    SetParamValue(kRadius, 0);
    SetParamValue(kThreshold, 0);
}

// Smooth Bilateral ----------------------------------------------------------------------------

CGraphFastBilateral::CGraphFastBilateral()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Bilateral Filter for edge preserving smoothing and noise removal";
    m_keywords = u"noise";
    AddParameter(u"Radius", 80, 0, 100, kParamSlider, 0);
    AddParameter(u"Strength", 0.3, 0, 1, kParamSlider, 0);
    AddParameter(u"Gaussian Weighting|Triangular Weighting|Uniform Weighting", 0, 0, 2, kParamDropDown, 0);
    AddParameter(u"Note: Zoom to 1:1 to correctly evaluate the smoothing level", 0, 0, 255, kParamInfoText, 0);
}

void CGraphFastBilateral::BuildTables(int halfWidth, float sigma, int weighting)
{
    // One falloff serves both tables, taken once over the distance in pixels and once over the
    // difference in levels. Sigma must not be zero, as each case divides by it; Process returns
    // before that can happen.
    const double s = sigma;
    auto weight = [&](double a) {
        switch (weighting) {
        // With sigma 15 a distance of 5 weighs 0.67 and one of 16 weighs nothing. The uniform case
        // below gives 1 / s up to the same limit, a constant that cancels when the sum is divided
        // by the total.
        case 1: return a > s ? 0.0 : 1 - a / s;
        case 2: return a > s ? 0.0 : 1 / s;
        default: return std::exp(-a * a / (2 * s * s));
        }
    };
    const int side = 2 * halfWidth + 1;
    m_spatial.assign(static_cast<size_t>(side) * side, 0.0);
    for (int dy = -halfWidth; dy <= halfWidth; ++dy)
        for (int dx = -halfWidth; dx <= halfWidth; ++dx)
            m_spatial[static_cast<size_t>(dy + halfWidth) * side + (dx + halfWidth)] =
                weight(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    // The pixel's own sample counts twenty times its normal weight, which holds the result closer
    // to the original value.
    m_spatial[static_cast<size_t>(halfWidth) * side + halfWidth] *= 20;
    // Differences from -255 to 255 take the indices 0 to 510; the last entry stays unused.
    m_range.assign(512, 0.0);
    for (int delta = -255; delta <= 255; ++delta)
        m_range[static_cast<size_t>(delta + 255)] = weight(std::abs(delta));
    // Process compares these three values to decide whether the tables still fit, so they must
    // change together with them.
    m_tableHalfWidth = halfWidth;
    m_tableSigma = sigma;
    m_tableWeighting = weighting;
}

int CGraphFastBilateral::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    // A radius of 80 at scale 1 gives a size of 8, made odd as 9, so d is 4. The smallest window
    // is 3 and the largest 1001, and an odd window keeps the pixel at its centre.
    double size = std::trunc(std::max(2.0, GetParamValue(kRadius) / 10 * m_view.scale));
    size = std::min(size, 1001.0);
    int window = static_cast<int>(size);
    if (window % 2 == 0)
        ++window;
    const int d = window / 2;
    const float sigma = static_cast<float>(GetParamValue(kStrength) * 50);
    const int weighting = static_cast<int>(GetParamValue(kWeighting));
    const int width = in->GetWidth();
    const int height = in->GetHeight();
    // Sigma zero would divide by zero in the tables. An image smaller than the window in either
    // direction is passed on as copied.
    if (sigma == 0 || width < window || height < window)
        return 1;
    // The tables must be finished before the bands start, since all bands read them.
    if (d != m_tableHalfWidth || sigma != m_tableSigma || weighting != m_tableWeighting)
        BuildTables(d, sigma, weighting);
    // Reading from the input and writing to the output keeps smoothed pixels out of their
    // neighbours' sums.
    const BYTE* source = in->GetBits();
    BYTE* target = m_output.GetBits();
    const int side = 2 * d + 1;
    ForRows(height, width * side, [&](size_t first, size_t last) {
        for (int y = static_cast<int>(first); y < static_cast<int>(last); ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t at = (static_cast<size_t>(y) * width + x) * 4;
                for (int k = 0; k < 3; ++k) {
                    const int own = source[at + k];
                    double sum = 0;
                    double total = 0;
                    // The window is cut at the image border rather than filled with repeated
                    // pixels; the total then holds only the weights of the samples that were read.
                    for (int dy = std::max(-d, -y); dy <= std::min(d, height - 1 - y); ++dy) {
                        const BYTE* row = source + (static_cast<size_t>(y + dy) * width) * 4 + k;
                        // The pointer stands on the centre column of the table row, so dx can
                        // index it from -d to d.
                        const double* spatial = m_spatial.data() + static_cast<size_t>(dy + d) * side + d;
                        for (int dx = std::max(-d, -x); dx <= std::min(d, width - 1 - x); ++dx) {
                            const int v = row[static_cast<size_t>(x + dx) * 4];
                            const double w = spatial[dx] * m_range[static_cast<size_t>(own - v + 255)];
                            sum += w * v;
                            total += w;
                        }
                    }
                    if (total > 0)
                        target[at + k] = static_cast<BYTE>(std::clamp(static_cast<int>(sum / total + 0.5), 0, 255));
                }
            }
        }
    });
    return 1;
}

int CGraphFastBilateral::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawUnderName(*this, u"Bilateral", dc, offsetX, offsetY, currentId, zoom);
}

void CGraphFastBilateral::ResetParams()
{
    // At scale 1 this gives the smallest window, 3 by 3, and a sigma of 5.65, a much lighter
    // smoothing than the constructor's settings.
    SetParamValue(kRadius, 38.1);
    SetParamValue(kStrength, 0.113);
    SetParamValue(kWeighting, 0);
}

} // namespace torvane
