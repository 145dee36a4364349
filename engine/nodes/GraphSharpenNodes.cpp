/*
 * Six graph nodes that sharpen a picture or rework its fine detail. Constructors set up the
 * parameters; Process then reads them through range-limiting helpers, works from a copy of the
 * input held in m_output, and returns 0 when the input is refused. Unsharp Mask, Sharpen,
 * Harmonics and High Pass also take m_view.scale into account, so the view must be current before
 * they run. The pixel work is done by a shared 3x3 kernel, by the recursive Gaussian blur, by a
 * float image's shock filter or by a Laplacian pyramid. Only Shock Sharpen can return without
 * recomputing, keeping its earlier output.
 */
#include "engine/nodes/GraphSharpenNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/imaging/FloatImg.h"
#include "engine/imaging/GaussianRecBlur.h"
#include "engine/nodes/NodeDrawNames.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodePixels.h"
#include "platform/framework/WorkerPool.h"
#include "raster/LaplacePyramid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace torvane {

namespace {

constexpr const char16_t* kZoomNote = u"Note: Zoom to 1:1 to correctly evaluate the sharpening level";

// Limits come before the cast, since converting an out-of-range double to an integer is undefined.
// Fractions are dropped, so 117.5 gives 117, and a NaN fails both comparisons and gives 0.
BYTE TruncatedByte(double v)
{
    return static_cast<BYTE>(v >= 255 ? 255 : v > 0 ? static_cast<int>(v) : 0);
}

} // namespace

// Adds f times the difference between nine times the centre and the sum of its 3x3 block, so flat
// areas stay as they are. With a centre of 100, eight neighbours of 90 and f = 0.21875, the sum is
// 820, the difference 80 and the result 117. Source and target must be separate buffers:
// neighbours are read after nearby pixels have been written, and bands may run at the same time.
void Sharpen3x3(const BYTE* source, BYTE* target, int width, int height, double f)
{
    if (!source || !target || width < 1 || height < 1)
        return;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    CWorkerPool::Shared().ForBands(static_cast<size_t>(height), CWorkerPool::RowsPerBand(rowBytes * 4),
                                   [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            // Outside the picture the border row stands in for the missing one, so row 0 is its
            // own upper neighbour. Columns are treated alike below, which lets even a 1 x 1
            // picture pass through unchanged.
            const BYTE* rows[3] = {source + (y > 0 ? y - 1 : 0) * rowBytes, source + y * rowBytes,
                                   source + std::min(y + 1, static_cast<size_t>(height) - 1) * rowBytes};
            BYTE* out = target + y * rowBytes;
            for (int x = 0; x < width; ++x) {
                const size_t columns[3] = {static_cast<size_t>(std::max(x - 1, 0)) * 4, static_cast<size_t>(x) * 4,
                                           static_cast<size_t>(std::min(x + 1, width - 1)) * 4};
                for (int k = 0; k < 3; ++k) {
                    int sum = 0;
                    for (const BYTE* row : rows)
                        sum += row[columns[0] + k] + row[columns[1] + k] + row[columns[2] + k];
                    const int c = rows[1][columns[1] + k];
                    out[columns[1] + k] = TruncatedByte(c + f * (9 * c - sum));
                }
                // Alpha is copied from the centre pixel and takes no part in the sharpening.
                out[columns[1] + 3] = rows[1][columns[1] + 3];
            }
        }
    });
}

// Unsharp Mask ------------------------------------------------------------------------------

CGraphUnsharpMask::CGraphUnsharpMask()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Sharpening based on removing the Gaussian Blur from an image. Very effective tool";
    m_keywords = u"sharpen";
    AddParameter(u"Amount", 1, 0, 2, kParamSlider, 0);
    AddParameter(u"Radius", 4.153, 0.1, 250, kParamLogSlider, 19.733);
    AddParameter(u"Threshold", 0, 0, 255, kParamSlider, 0);
    AddParameter(kZoomNote, 0, 0, 255, kParamInfoText, 0);
}

int CGraphUnsharpMask::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    // The radius shrinks with the view: the starting value 4.153 at a scale of 0.2 becomes about
    // 0.83, and the copy is returned untouched.
    const double radius = ParamWithin(*this, kRadius, 0.1, 250) * m_view.scale;
    // A blur of one pixel or less would hardly show: the copy stands.
    if (!(radius > 1))
        return 1;
    const int threshold = static_cast<int>(ParamWithin(*this, kThreshold, 0, 255));
    CGaussianRecBlur::UnsharpMask(in->GetBits(), m_output.GetBits(), in->GetWidth(), in->GetHeight(), radius,
                                  ParamWithin(*this, kAmount, 0, 2), threshold, 4);
    return 1;
}

// Matrix Sharpen -----------------------------------------------------------------------------

CGraphSharpenInv::CGraphSharpenInv()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Sharpen using Inverse Diffusion matrix, can very quickly get granular result by "
                    u"super-sharpening. A good starting filter for special effects, Brush stroke quantization or noise "
                    u"generation";
    m_keywords = u"DMXS diffusion";
    AddParameter(u"H-F Amplitude", 50, 0, 100, kParamSlider, 0);
    AddParameter(u"Multiply by 1x|Multiply by 10x|Multiply by 100x", 0, 0, 2, kParamSelector, 0);
}

int CGraphSharpenInv::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    // Indexed by the selector's item, so its entries must stay in the order of the "Multiply by"
    // choices. An amplitude of 50 with the second choice gives 500.
    static constexpr double kMultipliers[3] = {1, 10, 100};
    const int item = ParamItem(*this, kMultiplier, 2);
    const float amplitude = static_cast<float>(ParamWithin(*this, kAmplitude, 0, 100) * kMultipliers[item]);
    CFloatImg image;
    // The filter runs in floating point on the copy already in m_output, and the result is written
    // back over it.
    image.FromBGRA(m_output.GetBits(), m_output.GetWidth(), m_output.GetHeight());
    image.ShockFilter(amplitude, false, -1, 0, 0);
    image.ToBGRA(m_output.GetBits(), m_output.GetWidth(), m_output.GetHeight());
    return 1;
}

int CGraphSharpenInv::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawCaptionThenRename(*this, u"DMXS", u"Diffusion Matrix Sharpen", dc, offsetX, offsetY, currentId, zoom);
}

// Sets the amplitude to 0, not to the constructor's 50, and leaves the multiplier choice alone.
void CGraphSharpenInv::ResetParams()
{
    SetParamValue(kAmplitude, 0);
}

// Sharpen -----------------------------------------------------------------------------------------

CGraphSharpenSimple::CGraphSharpenSimple()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Simple Convolution Sharpening";
    AddParameter(u"Amount", 21.875, 0, 100, kParamSlider, 0);
    AddParameter(kZoomNote, 0, 0, 255, kParamInfoText, 0);
}

int CGraphSharpenSimple::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    // The strength follows the view, not the window.
    const double f = ParamWithin(*this, kAmount, 0, 100) * m_view.scale * 0.01;
    Sharpen3x3(in->GetBits(), m_output.GetBits(), in->GetWidth(), in->GetHeight(), f);
    return 1;
}

void CGraphSharpenSimple::ResetParams()
{
    SetParamValue(kAmount, 21.875);
}

// Shock Sharpen ---------------------------------------------------------------------------------

CGraphShockSharp::CGraphShockSharp()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Anisotropic Sharpenning.";
    AddParameter(u"Recalc only when necessary", 1, 0, 1, kParamOnOff, 0);
}

int CGraphShockSharp::Process(const CQuickBitmap* in)
{
    // The input is only checked here, not copied, because the early return below must leave the
    // previous result in m_output intact. The copy is made once a recalculation is certain.
    if (!CheckInput(in))
        return 0;
    if (ParamOn(*this, kRecalcWhenNeeded) && !m_check.NeedsRecalc(*this, *in, false))
        return 1;
    m_wasBypassed = 0;
    CopyInput(in);
    CFloatImg image;
    image.FromBGRA(m_output.GetBits(), m_output.GetWidth(), m_output.GetHeight());
    // Values are held to 0..255 while still in floating point, before they go back to bytes.
    image.ShockFilter(100, true, 10, 0, 0).Clamp(0, 255);
    image.ToBGRA(m_output.GetBits(), m_output.GetWidth(), m_output.GetHeight());
    // Counts real computations only; the early return above does not reach it.
    ++m_computed;
    return 1;
}

int CGraphShockSharp::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawRenamed(*this, u"Shock Sharp", dc, offsetX, offsetY, currentId, zoom);
}

// Harmonics ---------------------------------------------------------------------------------------

CGraphHarmonicSharp::CGraphHarmonicSharp()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Adjust Image Harmonics. It has Blurring or Sharpening effect on different levels";
    static constexpr const char16_t* kNames[kHarmonics] = {u"1st Harmonic", u"2nd Harmonic", u"3rd Harmonic",
                                                           u"4th Harmonic", u"5th Harmonic", u"6th Harmonic",
                                                           u"7th Harmonic", u"8th Harmonic"};
    // The sliders must stay consecutive and in this order, because other methods address them as
    // kFirstHarmonic + k.
    for (const char16_t* name : kNames)
        AddParameter(name, 0, -100, 100, kParamSlider, 0);
    AddParameter(u"Reset All", 0, -100, 1, kParamButton, 0);
    AddParameter(u"You have to Zoom In to see and adjust higher harmonics", 0, 0, 1, kParamInfoText, 0);
}

// Finds how many of the finest harmonics a reduced view cannot show: the smallest i from 1 for
// which 2^i reaches the whole part of 1 / scale. A scale of 0.25 gives 4 and so 2; 0.3 gives 3 and
// also 2. Both SetViewContext and Process use it, which keeps the visible sliders in step with the
// pyramid levels they drive.
int CGraphHarmonicSharp::LevelOffset(double scale)
{
    // At 1:1 and closer the finest level is the image's own.
    if (!(scale > 0) || scale >= 1)
        return 0;
    const double inverse = std::trunc(1 / scale);
    for (int i = 1; i <= 9; ++i)
        if (std::trunc(std::pow(2.0, i)) >= inverse)
            return i;
    return 0;
}

int CGraphHarmonicSharp::SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double left,
                                        double top, double right, double bottom, double scale)
{
    // The base class must accept the view first; if it refuses, the sliders' visibility stays as
    // it was.
    if (!CGraphViewNode::SetViewContext(fullWidth, fullHeight, imageWidth, imageHeight, left, top, right, bottom,
                                        scale))
        return 0;
    const int k = LevelOffset(scale);
    // The 8th harmonic always stays: it holds everything coarser too.
    for (int j = 0; j < kHarmonics - 1; ++j)
        m_params.ShowEntry(kFirstHarmonic + j, j >= k);
    return 1;
}

int CGraphHarmonicSharp::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    double factors[kHarmonics];
    // Maps -100..100 to a gain of -1..3: 0 leaves a level alone, -50 removes it and -100 reverses
    // its sign.
    for (int k = 0; k < kHarmonics; ++k)
        factors[k] = 1 + ParamWithin(*this, kFirstHarmonic + k, -100, 100) * 2 * 0.01;
    const int offset = LevelOffset(m_view.scale);
    CLaplacePyramid pyramid;
    pyramid.BuildFromBGRA(m_output.GetBits(), m_output.GetWidth(), m_output.GetHeight(), 9);
    const int levels = pyramid.GetLevelCount();
    // The last level is left out, as it holds the remaining coarse picture rather than detail.
    // Level l answers to slider l + offset, so at quarter scale the finest level present follows
    // the 3rd harmonic; levels beyond the 8th keep a gain of 1.
    for (int l = 0; l + 1 < levels; ++l) {
        const double factor = l + offset < kHarmonics ? factors[l + offset] : 1;
        if (factor == 1)
            continue;
        const SIZE size = pyramid.GetLevelSize(l);
        int16_t* values = pyramid.GetLevelData(l);
        const size_t count = static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy) * 3;
        // A gain of up to 3 can exceed 16 bits, so the product is limited before the cast: 20000 x
        // 3 becomes 32767 instead of wrapping.
        for (size_t i = 0; i < count; ++i)
            values[i] = static_cast<int16_t>(std::clamp(std::trunc(values[i] * factor), -32768.0, 32767.0));
    }
    // Collapsing has to follow the scaling, since it rebuilds the picture from the altered levels.
    // The output can be recreated afterwards because the pyramid no longer needs its pixels.
    pyramid.Collapse();
    m_output.Create(pyramid.GetWidth(), pyramid.GetHeight());
    pyramid.ToBGRA(m_output.GetBits(), m_output.GetWidth(), m_output.GetHeight());
    return 1;
}

int CGraphHarmonicSharp::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawCaptionThenRename(*this, u"Harmonics", u"Adjust Harmonics", dc, offsetX, offsetY, currentId, zoom);
}

void CGraphHarmonicSharp::ResetParams()
{
    for (int k = 0; k < kHarmonics; ++k)
        SetParamValue(kFirstHarmonic + k, 0);
}

// Returns 1 for whichever button index arrives, but resets the sliders only for "Reset All".
int CGraphHarmonicSharp::OnButton(int index, int)
{
    if (index == kResetAll)
        ResetParams();
    return 1;
}

// High Pass ------------------------------------------------------------------------------------------

CGraphHighPass::CGraphHighPass()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"High Pass Filter, remowe low frequency from the image";
    AddParameter(u"Radius", 3, 0, 20, kParamSlider, 0);
    AddParameter(u"Normalize", 1, 0, 1, kParamOnOff, 0);
    AddParameter(u"Desaturate", 0, 0, 1, kParamOnOff, 0);
}

int CGraphHighPass::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int w = in->GetWidth();
    const int h = in->GetHeight();
    // The slider is stretched fivefold, so 3 means a radius of 15 at 1:1. At a radius of 1 or less
    // no blur is made, the two pictures are equal and their difference is zero everywhere.
    const double radius = ParamWithin(*this, kRadius, 0, 20) * m_view.scale * 5;
    if (radius > 1)
        CGaussianRecBlur::BlurInterleaved(m_output.GetBits(), w, h, radius, radius, 4);
    const bool desaturate = ParamOn(*this, kDesaturate);
    const bool normalize = ParamOn(*this, kNormalize);
    const BYTE* source = in->GetBits();
    BYTE* target = m_output.GetBits();
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    const size_t rows = CWorkerPool::RowsPerBand(rowBytes);
    // Rounded up so that a shorter last band has its own range: 10 rows in bands of 4 need 3
    // entries.
    const size_t bands = (static_cast<size_t>(h) + rows - 1) / rows;
    // The per-band range of the pixel means, combined in band order.
    std::vector<std::pair<int, int>> ranges(bands, {255, 0});
    CWorkerPool::Shared().ForBands(static_cast<size_t>(h), rows, [&](size_t first, size_t last) {
        // Relies on bands starting at multiples of rows. An entry for each band lets them run in
        // parallel without locking.
        auto& range = ranges[first / rows];
        for (size_t i = first * rowBytes; i < last * rowBytes; i += 4) {
            int v[3];
            // The blurred byte less the source byte lies in -255..255; adding 255 and halving
            // brings it to 0..255, with no difference landing on 127.
            for (int k = 0; k < 3; ++k)
                v[k] = (target[i + k] - source[i + k] + 255) / 2;
            if (desaturate)
                v[0] = v[1] = v[2] = (v[0] + v[1] + v[2]) / 3;
            for (int k = 0; k < 3; ++k)
                target[i + k] = static_cast<BYTE>(v[k]);
            // The blur covers all four channels, so the original alpha is put back.
            target[i + 3] = source[i + 3];
            const int m = (v[0] + v[1] + v[2]) / 3;
            range.first = std::min(range.first, m);
            range.second = std::max(range.second, m);
        }
    });
    if (!normalize)
        return 1;
    int lo = 255, hi = 0;
    for (const auto& range : ranges) {
        lo = std::min(lo, range.first);
        hi = std::max(hi, range.second);
    }
    // A picture with a single mean would otherwise divide by zero.
    if (hi == lo)
        hi = lo + 1;
    const float factor = 255.0f / static_cast<float>(hi - lo);
    BYTE table[256];
    // Stretches lo..hi to 0..255. With lo = 100 and hi = 151 the factor is 5, so 120 becomes 100.
    // The range comes from pixel means, so single channels may lie outside it: 160 would give 300
    // and is held at 255, while 90 would go negative and becomes 0.
    for (int v = 0; v < 256; ++v) {
        const float scaled = static_cast<float>(v - lo) * factor;
        table[v] = static_cast<BYTE>(scaled >= 255.0f ? 255 : scaled > 0.0f ? static_cast<int>(scaled) : 0);
    }
    MapColourBytes(m_output, table, table, table);
    return 1;
}

// Resets the radius alone, to 0; the two switches keep their settings.
void CGraphHighPass::ResetParams()
{
    SetParamValue(kRadius, 0);
}

} // namespace torvane
