/*
 * Adjusts tones by comparing each pixel with its surroundings. The tone mapper blurs a base
 * picture, taken from the image itself or from a second input, and multiplies each pixel by a
 * factor computed from its own brightness and that of the base. Both of its entry points fill the
 * output first and then share ToneMap, which changes the output in place. The local contrast node
 * only converts its sliders to the units of CLocalContrast and runs that filter on the output.
 */
#include "engine/nodes/GraphLocalTone.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/imaging/GaussianRecBlur.h"
#include "engine/imaging/LocalContrast.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodePixels.h"

#include <cmath>

namespace torvane {

// Tone Mapper --------------------------------------------------------------------------------

CGraphToneMapBlender::CGraphToneMapBlender()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Fast tone mapper that can be also driven by an external mask";
    m_keywords = u"tonemapper";
    AddParameter(u"Shadow Recovery", 3.5, 0, 10, kParamSlider, 0);
    AddParameter(u"Highlights Compression", 2, 0, 10, kParamSlider, 0);
    AddParameter(u"Detail", 8, 0, 10, kParamSlider, 0);
    AddParameter(u"Radius", 4.5, 0.1, 250, kParamLogSlider, 0);
    AddParameter(u"Use 2nd Input as Mask", 0, 0, 1, kParamOnOff, 0);
}

int CGraphToneMapBlender::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    return ToneMap(*in, *in);
}

int CGraphToneMapBlender::ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b)
{
    if (!CheckInputs(a, b))
        return 0;
    // The engine makes both inputs one size before a pair runs; a caller
    // that did not gets the size mismatch, not a read past the base.
    if (a->GetWidth() != b->GetWidth() || a->GetHeight() != b->GetHeight()) {
        SetSizeMismatch();
        return 0;
    }
    m_output.CopyFrom(*a);
    return ToneMap(*a, *b);
}

// The output must already hold the picture, since its pixels are read and overwritten here; image
// supplies only the size. baseSource must have that same size.
int CGraphToneMapBlender::ToneMap(const CQuickBitmap& image, const CQuickBitmap& baseSource)
{
    const float shadow = static_cast<float>(ParamWithin(*this, kShadowRecovery, 0, 10));
    const float compression = static_cast<float>(ParamWithin(*this, kHighlightCompression, 0, 10) * 0.1);
    const float detail = static_cast<float>(ParamWithin(*this, kDetail, 0, 10));
    const double radius = m_view.Scaled(ParamWithin(*this, kRadius, 0.1, 250));
    // Slider value 1 is neutral for shadow and detail, giving 1 here; the range 0 to 10 maps to
    // 0.8 to 2.8. With both at 1 and compression 0, the factor f below is 1 for all but very dark
    // pixels.
    const float t = (shadow - 1) * 0.2f + 1;
    const float u = t != 0 ? t : 1;
    const float e = (detail - 1) * 0.2f + 1;

    const int w = image.GetWidth();
    const int h = image.GetHeight();
    CQuickBitmap base;
    base.CopyFrom(baseSource);
    // The blur runs on a copy, so the caller's bitmap stays as it was.
    CGaussianRecBlur::BlurInterleaved(base.GetBits(), w, h, 5 * radius, 5 * radius, 4);

    const BYTE* baseBits = base.GetBits();
    const BYTE* outBits = m_output.GetBits();
    ForEachRow(m_output, [&](BYTE* p, int width) {
        // The byte offset of the row in the output is reused in the base, which works only because
        // both have the same width.
        const BYTE* q = baseBits + (p - outBits);
        for (int x = 0; x < width; ++x, p += 4, q += 4) {
            const float k = static_cast<float>(p[0] + p[1] + p[2]) * (1.0f / 3.0f) / 255.0f;
            // The floor of 0.01 keeps the division k / m below finite where the base is black.
            const float m = std::max(0.01f, static_cast<float>(q[0] + q[1] + q[2]) * (1.0f / 3.0f) / 255.0f);
            // Detail acts on the ratio of pixel to base, shadow recovery on the base alone: with
            // shadow 3.5, u is 1.5 and a base of 0.25 rises to about 0.40.
            const double n = std::pow(static_cast<double>(k / m), static_cast<double>(e));
            const double o = std::pow(static_cast<double>(m), 1.0 / u);
            const float kk = k < 0.001f ? 0.001f : k;
            const float shade = (1 - m) * k;
            // Compression lowers the factor: at slider 2 (0.2) and k = m = 0.5 the bracket is 0.2
            // * 0.5 * 0.0625 + 0.8, about 0.806. Dividing by kk turns the new brightness into a
            // factor, and kk is never zero.
            const float f = static_cast<float>((compression * (1 - k) * shade * shade + (1 - compression)) *
                                               (n * o) / kk);
            // One factor for the three channels keeps their proportions, apart from rounding and
            // limiting; alpha is untouched.
            for (int c = 0; c < 3; ++c)
                p[c] = StoreByte(p[c] * f);
        }
    });
    return 1;
}

void CGraphToneMapBlender::ResetParams()
{
    // These values differ from the constructor's starting ones, and the second-input switch keeps
    // its state.
    SetParamValue(kShadowRecovery, 2.25);
    SetParamValue(kHighlightCompression, 3.688);
    SetParamValue(kDetail, 4.563);
    SetParamValue(kRadius, 0);
}

int CGraphToneMapBlender::OnParamChanged(int)
{
    // Set on a change of any parameter, since the count depends only on the switch.
    SetNumInputs(IsParamOn(kSecondInput) ? 2 : 1);
    return 0;
}

// Local Contrast -------------------------------------------------------------------------------

CGraphLocal::CGraphLocal()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Apply local contrast to the image";
    AddParameter(u"Strength", 50, 0, 100, kParamSlider, 0);
    AddParameter(u"Radius", 50, 0, 100, kParamSlider, 0);
    AddParameter(u"Shadow Recovery", 0, 0, 100, kParamSlider, 0);
    AddParameter(u"Highlight Recovery", 0, 0, 100, kParamSlider, 0);
    AddParameter(u"Apply to Intensity|Apply to RGB channels", 0, 0, 1, kParamSelector, 0);
    AddParameter(u"Halo Reduction", 0, 0, 50, kParamSlider, 0);
    AddParameter(u"Reset", 0, 0, 1, kParamButton, 0);
}

int CGraphLocal::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int w = m_output.GetWidth();
    const int h = m_output.GetHeight();
    // The filter takes its picture from the output and gives the result back to it, so GetImage
    // must follow Process and come before FreeWork.
    CLocalContrast filter;
    filter.SetImage(m_output.GetBits(), w, h);
    filter.SetMode(ListIndex(*this, kMode) == 1 ? 1 : 0);
    filter.SetPreSmooth(0);
    // At preview scale 1, slider value 50 gives a radius of 225 pixels.
    filter.SetRadius(static_cast<float>(m_view.Scaled(ParamWithin(*this, kRadius, 0, 100)) * kPixelsPerUnit));
    filter.SetStrength(static_cast<float>(ParamWithin(*this, kStrength, 0, 100) * 0.01));
    filter.SetHaloReduction(static_cast<float>(m_view.Scaled(ParamWithin(*this, kHaloReduction, 0, 50)) * kPixelsPerUnit));
    // Full recovery is 0.5 for the filter, whereas full strength is 1.
    filter.SetRecovery(static_cast<float>(ParamWithin(*this, kShadowRecovery, 0, 100) * 0.005),
                       static_cast<float>(ParamWithin(*this, kHighlightRecovery, 0, 100) * 0.005));
    filter.Process();
    filter.GetImage(m_output.GetBits(), w, h);
    filter.FreeWork();
    return 1;
}

void CGraphLocal::ResetParams()
{
    SetParamValue(kStrength, 50);
    SetParamValue(kRadius, 50);
    // The loop relies on these indices being consecutive; it also returns the mode to intensity.
    for (int i = kShadowRecovery; i <= kHaloReduction; ++i)
        SetParamValue(i, 0);
}

int CGraphLocal::OnButton(int index, int)
{
    if (index == kReset)
        ResetParams();
    return 1;
}

} // namespace torvane
