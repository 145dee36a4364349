/*
 * Blends two equally sized pictures separately in each band of detail. Both are split into
 * Laplacian pyramids, each level of A is mixed into the same level of B by its slider's weight,
 * and B's pyramid is collapsed into the output. If A has transparent pixels, a pyramid of its
 * alpha limits A's share. SetViewContext records the preview scale, from which BandSkip finds how
 * many fine bands a reduced picture has lost, so each slider keeps acting on the same detail.
 */
#include "engine/nodes/GraphPyramidBlend.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/GraphViewNode.h"
#include "engine/nodes/NodeInputs.h"
#include "platform/framework/WorkerPool.h"
#include "raster/LaplacePyramid.h"

#include <algorithm>
#include <cmath>

namespace torvane {

namespace {

constexpr int kLevels = 8;
// 1/255, which turns an alpha byte into a fraction.
constexpr double kByte = 0.00392156862745098;

// Stops at the first pixel that is not fully opaque, so only an opaque picture is scanned to the
// end.
bool HasTransparency(const CQuickBitmap& image)
{
    const BYTE* p = image.GetBits();
    const size_t count = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
    for (size_t i = 0; i < count; ++i)
        if (p[i * 4 + 3] != 255)
            return true;
    return false;
}

// Level values of a into b by weight c of b; with alpha, a's share is its
// alpha times (1 - c), and where A is transparent b stays.
void MixLevel(const int16_t* a, int16_t* b, const BYTE* alpha, size_t pixels, double c)
{
    // Pixels do not depend on each other, so the level can be split into bands; b is both input
    // and result.
    CWorkerPool::Shared().ForBands(pixels, 1u << 15, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            const int16_t* pa = a + i * 3;
            int16_t* pb = b + i * 3;
            if (!alpha) {
                // With c = 0.25, a value of 100 in A and 200 in B gives 175.
                for (int k = 0; k < 3; ++k)
                    pb[k] = static_cast<int16_t>(static_cast<int>(pa[k] * (1 - c) + pb[k] * c));
                continue;
            }
            const int m = alpha[i];
            // A zero alpha would give e = 0 and leave b unchanged, so skipping yields the same
            // result sooner.
            if (m == 0)
                continue;
            // With alpha 128 and c = 0.25, e is about 0.376, so 100 in A and 200 in B give 162
            // after the fraction is dropped.
            const double e = m * kByte * (1 - c);
            for (int k = 0; k < 3; ++k)
                pb[k] = static_cast<int16_t>(static_cast<int>(pa[k] * e + pb[k] * (1 - e)));
        }
    });
}

} // namespace

CGraphPyramidBlend::CGraphPyramidBlend()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Blends two images using harmonics frequencies. Can be used to smoothly blend image with alpha "
                    u"channel on a background or blend frequencies from two images";
    m_keywords = u"layers";
    static const char16_t* const kNames[kHarmonics] = {u"1st Harmonic", u"2nd Harmonic", u"3rd Harmonic",
                                                        u"4th Harmonic", u"5th Harmonic", u"6th Harmonic",
                                                        u"7th Harmonic", u"8th Harmonic"};
    // The eight sliders come first and in order, because the weights are addressed as
    // kFirstHarmonic + n.
    for (const char16_t* name : kNames)
        AddParameter(name, 50, 0, 100, kParamSlider, 0);
    AddParameter(u"Reset", 0, 0, 1, kParamButton, 0);
    AddParameter(u"A|B|Grad", 0, 0, 3, kParamButton, 0);
    AddParameter(u"You have to Zoom In to see and adjust higher harmonics", 0, 0, 1, kParamInfoText, 0);
}

// Number of fine bands missing at a preview scale: the smallest power of two that reaches the
// whole part of 1 / scale. 0.25 gives 2, and 0.3 gives 3, which 4 covers, so also 2. Full size or
// larger gives 0, as do zero, negative and NaN scales, which the negated test catches.
int CGraphPyramidBlend::BandSkip(double scale)
{
    if (!(scale > 0) || scale >= 1)
        return 0;
    const double inverse = 1 / scale;
    if (inverse >= 1024)
        return 0;
    const int target = static_cast<int>(inverse);
    for (int e = 1; e <= 9; ++e)
        if (static_cast<int>(std::pow(2.0f, static_cast<float>(e))) >= target)
            return e;
    return 0;
}

int CGraphPyramidBlend::SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double,
                                       double, double, double, double scale)
{
    // An empty view is refused before anything changes, so the last scale and slider states stay.
    if (fullWidth == 0 || fullHeight == 0 || imageWidth == 0 || imageHeight == 0)
        return 0;
    m_scale = scale;
    // Sliders for lost bands are marked as not shown: at scale 0.25 the first two are off and the
    // third is the finest still active.
    const int skip = BandSkip(scale);
    // The eighth weight also serves every coarser band: never greyed.
    for (int j = 0; j < kHarmonics - 1; ++j)
        GetParams().ShowEntry(j, skip <= j ? 1 : 0);
    return 1;
}

int CGraphPyramidBlend::ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b)
{
    if (!CheckSameSizeInputs(*this, a, b))
        return 0;
    const int w = a->GetWidth();
    const int h = a->GetHeight();
    m_output.CopyFrom(*a);
    double weights[kHarmonics];
    // Each weight is B's share from 0 to 1: a slider at 0 keeps A in that band and one at 100
    // takes B.
    for (int n = 0; n < kHarmonics; ++n)
        weights[n] = GetClampedParam(*this, kFirstHarmonic + n) * 0.01;

    // This pyramid receives the mix and is the one collapsed at the end, so B's picture is the
    // base on which A is laid.
    CLaplacePyramid pb;
    pb.BuildFromBGRA(b->GetBits(), w, h, kLevels);
    CLaplacePyramid pm;
    // For an opaque A the alpha pyramid is not built, and MixLevel gets null and uses the plain
    // weights.
    const bool steered = HasTransparency(*a);
    if (steered)
        pm.BuildAlphaPyramid(a->GetBits(), w, h, kLevels);
    {
        // Needed only while mixing; the block frees it before the collapse.
        CLaplacePyramid pa;
        pa.BuildFromBGRA(m_output.GetBits(), w, h, kLevels);
        const int skip = m_scale == 1 ? 0 : BandSkip(m_scale);
        const int levels = std::min(pa.GetLevelCount(), pb.GetLevelCount());
        for (int u = 0; u < levels; ++u) {
            const SIZE size = pb.GetLevelSize(u);
            // Level 0 of a reduced preview already matches a coarser band of the full image. With
            // skip 2 it takes the third weight, and from level 5 on the eighth weight serves.
            const double c = weights[std::min(u + skip, kHarmonics - 1)];
            MixLevel(pa.GetLevelData(u), pb.GetLevelData(u), steered ? pm.GetPlane(u) : nullptr,
                     static_cast<size_t>(size.cx) * size.cy, c);
        }
    }
    pm.FreeBuffers();
    // The collapse has to wait until every shared level is mixed, since it merges them into one
    // picture.
    pb.Collapse();
    pb.ToBGRA(m_output.GetBits(), w, h);
    return 1;
}

int CGraphPyramidBlend::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawUnderName(*this, u"H-Blend", dc, offsetX, offsetY, currentId, zoom);
}

// At 50 each band takes half of either picture; the Reset button uses this as well.
void CGraphPyramidBlend::ResetParams()
{
    for (int n = 0; n < kHarmonics; ++n)
        SetParamValue(kFirstHarmonic + n, 50);
}

int CGraphPyramidBlend::OnButton(int index, int value)
{
    static constexpr int kGradient[kHarmonics] = {0, 12, 25, 40, 60, 75, 88, 100};
    if (index == kReset) {
        ResetParams();
    } else if (index == kPresets && value >= 1 && value <= 3) {
        // Value 1 keeps A in every band, 2 takes B, and 3 goes gradually from A in the finest band
        // to B in the coarsest. Other values leave the sliders alone.
        for (int n = 0; n < kHarmonics; ++n)
            SetParamValue(kFirstHarmonic + n, value == 1 ? 0 : value == 2 ? 100 : kGradient[n]);
    }
    return 1;
}

} // namespace torvane
