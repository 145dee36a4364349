/*
 * Remaps the tones of an image in three ways: through per-channel tables built from sliders, by
 * equalizing between two thresholds, and by stretching the range found in the image's own
 * histogram. SetViewContext comes before Process in the two nodes with a histogram picture, since
 * it decides whether that run may replace the picture. Their Process first stores the markers in
 * the node's m_hist fields, and KeepPicture then copies these beside fresh counts. The table node
 * maps while it copies its input, whereas the other two copy the input first and rewrite m_output
 * in place.
 */
#include "engine/nodes/GraphLevelsNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/imaging/FloatImg.h"
#include "engine/nodes/GraphViewNode.h"
#include "engine/nodes/NodeChannels.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodePixels.h"
#include "raster/LUTfunc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace torvane {

namespace {

// A run on the whole main image is a final run: the histogram picture is
// left as the last preview drew it.
int IsFullSize(int width, int height, int mainWidth, int mainHeight)
{
    return width == mainWidth && height == mainHeight ? 1 : 0;
}

// The markers are read from the node's fields, so a caller must set m_histLow, m_histHigh and the
// channel before the call, or the picture pairs new counts with the markers of an earlier run.
void KeepPicture(CGraphNode& node, NodeHistogramPicture& picture, const CQuickBitmap& image)
{
    picture.Count(image, NodeHistogramPicture::kWidth, NodeHistogramPicture::kHeight);
    picture.low = node.m_histLow;
    picture.high = node.m_histHigh;
    picture.middle = node.m_histMid;
    picture.channel = node.m_histMode;
    node.RenderHistogramPreview(&image, NodeHistogramPicture::kWidth, NodeHistogramPicture::kHeight);
}

} // namespace

// Levels ----------------------------------------------------------------------------------

CGraphLevels::CGraphLevels() : m_lut(std::make_unique<CLUTfunc>())
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Adjusts and Manipulates the tonal range of an image using Histogram view.";
    // The calls follow the order of the Param enum, whose values serve as indexes everywhere else.
    // A parameter put in between needs the enum renumbered. ResetParams repeats the starting
    // values given here, so change both together.
    AddParameter(u"RGB Channels|Red Channel|Green Channel|Blue Channel", 0, 0, 3, kParamDropDown, 0);
    AddParameter(u"Input Levels", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Shadow", 0, 0, 255, kParamSlider, 0);
    AddParameter(u"Midtones (Gamma)", 1, 0.1, 10, kParamGammaSlider, 0);
    AddParameter(u"Highlights", 255, 0, 255, kParamSlider, 0);
    AddParameter(u"Output Levels", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Shadow", 0, 0, 255, kParamSlider, 0);
    AddParameter(u"Highlights", 255, 0, 255, kParamSlider, 0);
    AddParameter(u"Reset All|Reset Gamma", 0, 0, 2, kParamButton, 0);
}

CGraphLevels::~CGraphLevels() = default;

int CGraphLevels::Process(const CQuickBitmap* in)
{
    // The input is just checked here, not copied, because MapInputColourBytes fills the output at
    // the end.
    if (!CheckInput(in))
        return 0;
    const int inLow = ItemWithin(*this, kInShadow, 0, 255);
    const double gamma = ParamWithin(*this, kGamma, 0.1, 10);
    const int inHigh = ItemWithin(*this, kInHighlight, 0, 255);
    const int outLow = ItemWithin(*this, kOutShadow, 0, 255);
    const int outHigh = ItemWithin(*this, kOutHighlight, 0, 255);

    // The gamma slider's extra holds its position; the picture's middle marker is taken from it.
    m_histLow = inLow;
    m_histHigh = inHigh;
    // An extra of 5 gives 5 * 0.1 * 255 = 127.5, so the marker stands at 127. Positions outside
    // the range are held to 0 or 255, and a result of 0 becomes 1, which keeps the marker within 1
    // to 255.
    const double position = GetParamExtra(kGamma) * 0.1 * 255;
    const int middle = position > 0 && position < 255 ? static_cast<int>(position) : position >= 255 ? 255 : 0;
    m_histMid = middle != 0 ? middle : 1;

    m_colorSpace = in->GetColorSpaceTag();
    const int c = FollowChannelSelector(*this, kChannel, *in);
    m_histMode = c;
    if (!m_fullSize)
        KeepPicture(*this, m_picture, *in);

    // The table object lives as long as the node, so the previous run's curves must be cleared
    // first. Channels not chosen below then keep the identity table and pass through unchanged:
    // with c at 2, green alone is remapped.
    m_lut->SetIdentity();
    if (c == 0 || c == 1)
        m_lut->SetLevelsRed(inLow, inHigh, outLow, outHigh, gamma);
    if (c == 0 || c == 2)
        m_lut->SetLevelsGreen(inLow, inHigh, outLow, outHigh, gamma);
    if (c == 0 || c == 3)
        m_lut->SetLevelsBlue(inLow, inHigh, outLow, outHigh, gamma);
    // The tables map in the same sweep as the frame's copy.
    BYTE tables[3][256];
    for (int t = 0; t < 3; ++t)
        for (int i = 0; i < 256; ++i)
            tables[t][i] = static_cast<BYTE>(m_lut->GetTable(t)[i]);
    // The tables are handed over in reverse because they are numbered from red, while a pixel's
    // bytes start with blue.
    return MapInputColourBytes(*this, in, tables[2], tables[1], tables[0]);
}

int CGraphLevels::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    m_color = 0x483D38;
    m_color2 = 0x828282;
    // The tag comes from the last Process that had a valid input, so until then the box has the
    // two default colours.
    if (m_colorSpace > 0) {
        m_color = GetCategoryColor(m_colorSpace, 0);
        m_color2 = 0x202020;
    }
    return DrawWithPreview(dc, offsetX, offsetY, currentId, zoom);
}

void CGraphLevels::ResetParams()
{
    SetParamValue(kChannel, 0);
    SetParamValue(kInShadow, 0);
    SetParamValue(kGamma, 1);
    SetParamValue(kInHighlight, 255);
    SetParamValue(kOutShadow, 0);
    SetParamValue(kOutHighlight, 255);
}

// The index is ignored, as this node has a single button parameter; value tells which of its items
// was pressed.
int CGraphLevels::OnButton(int, int value)
{
    if (value == 1)
        ResetParams();
    else
        SetParamValue(kGamma, 1);
    return 1;
}

// The flag holds until the next call and starts at 0, so a run before any call still refreshes the
// picture. The image size is passed to IsFullSize first and the main size second, the reverse of
// the order here, which makes no difference to a test for equality.
int CGraphLevels::SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double, double,
                                 double, double, double)
{
    m_fullSize = IsFullSize(imageWidth, imageHeight, fullWidth, fullHeight);
    return 0;
}

// Histogram Equalize ---------------------------------------------------------------------------

CGraphHistoEqualize::CGraphHistoEqualize()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Histogram Equalize";
    AddParameter(u"Low Threshold", 0, 0, 255, kParamSlider, 0);
    AddParameter(u"high Threshold", 255, 0, 255, kParamSlider, 0);
}

int CGraphHistoEqualize::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const float lowT = static_cast<float>(ParamWithin(*this, kLowThreshold, 0, 255));
    const float highT = static_cast<float>(ParamWithin(*this, kHighThreshold, 0, 255));
    const int w = m_output.GetWidth();
    const int h = m_output.GetHeight();
    CFloatImg planes;
    planes.FromBGRA(m_output.GetBits(), w, h);
    float mn = 0;
    // MinMax returns the maximum and writes the minimum into mn, so it has to run before mn is
    // used in the next lines.
    const float mx = *planes.MinMax(mn);
    const float d = mx - mn;
    // The thresholds are shares of the range the image really has, not fixed levels. With values
    // from 0.2 to 0.7, a low threshold of 51 gives 0.5 * 51 / 255 + 0.2 = 0.3.
    planes.Equalize(256, d * lowT / 255 + mn, d * highT / 255 + mn);
    planes.ToBGRA(m_output.GetBits(), w, h);
    return 1;
}

int CGraphHistoEqualize::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawUnderName(*this, u"Histo EQ", dc, offsetX, offsetY, currentId, zoom);
}

void CGraphHistoEqualize::ResetParams()
{
    SetParamValue(kLowThreshold, 0);
    SetParamValue(kHighThreshold, 255);
}

// Histogram Auto-Stretch ----------------------------------------------------------------------------

CGraphHistoStretch::CGraphHistoStretch()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Automatically Stretch Histogram to remove gaps from the left and right side determined by the "
                    u"threshold. A simple tool for automatic image correction.";
    // Set once here because Process does not choose a channel; KeepPicture passes it on to the
    // picture.
    m_histMode = kIntensityChannel;
    AddParameter(u"Shadow Tolerance", 2.5, 0, 10, kParamSlider, 0);
    AddParameter(u"Highlight Tolerance", 2.5, 0, 10, kParamSlider, 0);
    AddParameter(u"Reset", 0, 0, 1, kParamButton, 0);
}

int CGraphHistoStretch::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const double s = ParamWithin(*this, kShadowTolerance, 0, 10);
    const double t = ParamWithin(*this, kHighlightTolerance, 0, 10);
    const int w = m_output.GetWidth();
    const int h = m_output.GetHeight();

    // Counted per band of rows, then summed: the same counts at any thread count.
    const size_t rowsPerBand = CWorkerPool::RowsPerBand(static_cast<size_t>(w) * 4);
    // Rounded up so that a last, shorter band gets its own counts: 100 rows in bands of 32 make
    // 131 / 32 = 4 entries.
    std::vector<std::array<int, 256>> bandCounts((static_cast<size_t>(h) + rowsPerBand - 1) / rowsPerBand);
    const BYTE* bits = m_output.GetBits();
    CWorkerPool::Shared().ForBands(static_cast<size_t>(h), rowsPerBand, [&](size_t first, size_t last) {
        // A band starts at a multiple of rowsPerBand, so the division gives its own entry. No two
        // bands write to the same counts, and no lock is needed.
        std::array<int, 256>& counts = bandCounts[first / rowsPerBand];
        counts.fill(0);
        const BYTE* p = bits + first * static_cast<size_t>(w) * 4;
        for (size_t i = 0, n = (last - first) * static_cast<size_t>(w); i < n; ++i, p += 4)
            ++counts[(p[0] + p[2] + p[1]) / 3];
    });
    int histogram[256] = {};
    for (const auto& counts : bandCounts)
        for (int i = 0; i < 256; ++i)
            histogram[i] += counts[i];
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    const double n = static_cast<double>(count);
    // The tolerances are percentages of the pixel count. For 10000 pixels and both at 2.5, the two
    // limits are about 250 and 9750.
    const HistogramWindow window = FindHistogramWindow(histogram, static_cast<long long>(n * s * 0.01),
                                                       static_cast<long long>((1 - t * 0.01) * n));
    // Keeps 0 <= low <= high <= 255 even if the window comes back crossed: 180 and 120 give low
    // 120 and then high 120.
    int low = std::min(std::clamp(window.low, 0, 255), std::clamp(window.high, 0, 255));
    int high = std::max(std::clamp(window.high, 0, 255), low);
    // A tolerance of zero switches off the cut at that end, wherever the first or last occupied
    // level lies.
    if (s == 0)
        low = 0;
    if (t == 0)
        high = 255;
    m_histLow = low;
    m_histHigh = high;

    BYTE stretch[256];
    if (t * 0.01 == 1) {
        std::fill(stretch, stretch + 256, 255);
    } else if (s * 0.01 == 1) {
        std::fill(stretch, stretch + 256, 0);
    } else {
        // With low 50 and high 152, k is 255 / 102 = 2.5, so level 90 maps to 100. A window of no
        // width sets k to 0, which avoids a division by zero and sends every level to 0.
        const double k = high != low ? 255.0 / (high - low) : 0;
        for (int j = 0; j < 256; ++j)
            stretch[j] = StoreByte(static_cast<int>((j - low) * k));
    }
    // Must stay ahead of the loop below: m_output still holds the plain copy of the input here, so
    // the picture counts the tones before the stretch.
    if (!m_fullSize)
        KeepPicture(*this, m_picture, m_output);

    // All three bytes move by the same amount, so colour differences stay.
    ForEachRow(m_output, [&](BYTE* q, int width) {
        for (int x = 0; x < width; ++x, q += 4) {
            // The mean has to be formed exactly as in the count above, since the table was built
            // for that measure. With the table from the example, bytes 80, 90, 100 have mean 90, e
            // is 90 - 100 = -10, and they become 90, 100, 110. Bytes that reach 0 or 255 stop
            // there.
            const int m = (q[0] + q[2] + q[1]) / 3;
            const int e = m - stretch[m];
            for (int c = 0; c < 3; ++c)
                q[c] = static_cast<BYTE>(std::clamp(q[c] - e, 0, 255));
        }
    });
    return 1;
}

int CGraphHistoStretch::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    m_name = u"Auto-Stretch";
    return DrawWithPreview(dc, offsetX, offsetY, currentId, zoom);
}

void CGraphHistoStretch::ResetParams()
{
    SetParamValue(kShadowTolerance, 2.5);
    SetParamValue(kHighlightTolerance, 2.5);
}

// Here the index decides and the value is ignored, the other way round from the Levels node.
int CGraphHistoStretch::OnButton(int index, int)
{
    if (index == kReset)
        ResetParams();
    return 1;
}

int CGraphHistoStretch::SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double,
                                       double, double, double, double)
{
    m_fullSize = IsFullSize(imageWidth, imageHeight, fullWidth, fullHeight);
    return 0;
}

} // namespace torvane
