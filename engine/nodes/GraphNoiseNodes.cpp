/*
 * Runs three smoothing filters whose long loops can be stopped from another thread. Each Process
 * first calls StartRun, then hands the flag's address to the filter, and a filter that was stopped
 * leads to Stopped. Noise Reduction and Mean Shift start from a fresh copy of the input, so the
 * filter overwrites m_output. Shock Smoothing may instead keep the output of its last run, and
 * must therefore decide that before it copies anything.
 */
#include "engine/nodes/GraphNoiseNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/imaging/FloatImg.h"
#include "engine/imaging/NoiseReduction.h"
#include "engine/nodes/NodeDrawNames.h"
#include "engine/nodes/NodeParams.h"

#include <cmath>

namespace torvane {

// Frees the output so that a half-filtered picture cannot pass for a result.
int CGraphStoppableNode::Stopped()
{
    m_output.Free();
    return 0;
}

// Noise Reduction ---------------------------------------------------------------------------

CGraphDespeckle::CGraphDespeckle()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Reduce noise on the image";
    m_keywords = u"denoise";
    AddParameter(u"Salt and Pepper|Despeckle|Wavelet Medium|Wavelet Strong", 1, 0, 3, kParamSelector, 0);
    AddParameter(u"Zoom In to see the exact NR effect", 0, 0, 0, kParamInfoText, 0);
}

int CGraphDespeckle::Process(const CQuickBitmap* in)
{
    const std::atomic<bool>* stop = StartRun();
    if (!CopyInput(in))
        return 0;
    const int w = in->GetWidth();
    const int h = in->GetHeight();
    // Salt and Pepper reads the input and writes the output, while the others work in place on the
    // copy. Only the wavelet methods take the stop flag, so the first two run to their end. With
    // an unmatched method the plain copy is the result.
    switch (ParamItem(*this, kMethod, kWaveletStrong)) {
    case kSaltAndPepper:
        SaltAndPepper(in->GetBits(), m_output.GetBits(), w, h);
        break;
    case kDespeckle:
        DespeckleHull(m_output.GetBits(), w, h);
        break;
    case kWaveletMedium:
        // Medium and strong share this call and differ only in the two constants.
        if (!WaveletDenoise(m_output.GetBits(), w, h, 1.1f, 0.2f, stop))
            return Stopped();
        break;
    case kWaveletStrong:
        if (!WaveletDenoise(m_output.GetBits(), w, h, 1.6f, 0.1f, stop))
            return Stopped();
        break;
    default:
        break;
    }
    return 1;
}

int CGraphDespeckle::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    m_showCaption = 1;
    return DrawUnderName(*this, u"NR", dc, offsetX, offsetY, currentId, zoom);
}

// Mean Shift ----------------------------------------------------------------------------------

CGraphMeanShift::CGraphMeanShift()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Smoothing image using mean shift";
    m_keywords = u"smoothing";
    AddParameter(u"Radius", 50, 0, 100, kParamSlider, 0);
    AddParameter(u"Pixel Distance", 50, 0, 100, kParamSlider, 0);
    AddParameter(u"You need to Zoom to 1:1 to correctly see the effect of segmentation", 0, 0, 0, kParamInfoText, 0);
}

int CGraphMeanShift::Process(const CQuickBitmap* in)
{
    const std::atomic<bool>* stop = StartRun();
    if (!CopyInput(in))
        return 0;
    // The slider's 0 to 100 becomes 0 to 10 pixels, then follows the view: 50 at scale 0.5 gives
    // 2.5.
    const double radius = ParamWithin(*this, kRadius, 0, 100) * 0.01 * 10 * m_view.scale;
    // Runs from 1 to 41, so it is never 0, and is passed squared: 50 gives 21, handed over as 441.
    const float reach = static_cast<float>(ParamWithin(*this, kPixelDistance, 0, 100)) * 0.01f * 40 + 1;
    if (!MeanShift(in->GetBits(), m_output.GetBits(), in->GetWidth(), in->GetHeight(), radius, reach * reach, stop))
        return Stopped();
    return 1;
}

void CGraphMeanShift::ResetParams()
{
    SetParamValue(kRadius, 3.125);
    SetParamValue(kPixelDistance, 28.125);
}

// Shock Smoothing ---------------------------------------------------------------------------

CGraphSmooth::CGraphSmooth()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Anisotropic Smoothing.<br>This is a VERY long process and on full image it can easily take "
                    u"couple of minutes to finish. It is advised to apply it only on a resized image.";
    AddParameter(u"Strength", 50, 0, 100, kParamSlider, 0);
    AddParameter(u"Sharpness", 0.3, 0.1, 2, kParamSlider, 0);
    AddParameter(u"Smoothing", 1, 0.5, 1, kParamSlider, 0);
    AddParameter(u"Tensor Scale", 0, 0, 10, kParamSlider, 0);
    AddParameter(u"Tensor Length", 3, 0.5, 10, kParamSlider, 0);
    AddParameter(u"Quality/Speed", 80, 0, 200, kParamSlider, 0);
    AddParameter(u"Reset", 0, 0, 1, kParamButton, 0);
    AddParameter(u"Recalc only when necessary", 1, 0, 1, kParamOnOff, 0);
    AddParameter(u"Scale with zoom", 1, 0, 1, kParamOnOff, 0);
    AddParameter(u"You need to zoom to 1:1 to see the exact effect on details", 0, 0, 1, kParamInfoText, 0);
}

int CGraphSmooth::Process(const CQuickBitmap* in)
{
    const std::atomic<bool>* stop = StartRun();
    if (!CheckInput(in))
        return 0;
    // Must come before CopyInput, which would overwrite the kept output. That is why the input is
    // tested with CheckInput first; returning 1 here presents the earlier result again.
    if (ParamOn(*this, kRecalcWhenNeeded) && !m_check.NeedsRecalc(*this, *in, true))
        return 1;
    m_wasBypassed = 0;
    CopyInput(in);
    const int w = in->GetWidth();
    const int h = in->GetHeight();
    CFloatImg image;
    image.FromBGRA(m_output.GetBits(), w, h);
    double tensorScale = ParamWithin(*this, kTensorScale, 0, 10);
    double tensorLength = ParamWithin(*this, kTensorLength, 0.5, 10);
    if (ParamOn(*this, kScaleWithZoom)) {
        const double s = m_view.scale;
        // Both tensor sizes shrink faster than the picture: at scale 0.5, f is 0.7 and the sizes
        // are multiplied by 0.35. At scale 1 they stay as set.
        const double f = s != 1 ? (1 - s) * 0.4 + s : 1;
        tensorScale *= s * f;
        tensorLength *= s * f;
    }
    // Small scales can push the length close to 0: 0.5 at scale 0.1 becomes 0.023 and is raised to
    // 0.05.
    tensorLength = std::max(tensorLength, 0.05);
    // Strength reaches the filter as 0 to 1000 and Quality/Speed as 30 to 230, so the default 80
    // arrives as 110.
    image.BlurAnisotropic(static_cast<float>(ParamWithin(*this, kStrength, 0, 100) * 10),
                          static_cast<float>(ParamWithin(*this, kSharpness, 0.1, 2)),
                          static_cast<float>(ParamWithin(*this, kSmoothing, 0.5, 1)), static_cast<float>(tensorScale),
                          static_cast<float>(tensorLength), 0.8f, static_cast<float>(ParamWithin(*this, kQuality, 0, 200) + 30),
                          1.45f, 0, true, stop);
    // Stopped frees the output, so the check has to forget this run; otherwise the next one could
    // count as unchanged and return 1 with no picture behind it.
    if (stop->load()) {
        m_check.Forget();
        return Stopped();
    }
    image.Normalize(0.0f, 255.0f);
    image.ToBGRA(m_output.GetBits(), w, h);
    // Counts finished runs only; skipped and stopped ones have returned by now.
    ++m_computed;
    return 1;
}

int CGraphSmooth::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawRenamed(*this, u"Shock Smooth", dc, offsetX, offsetY, currentId, zoom);
}

void CGraphSmooth::ResetParams()
{
    // Only the six sliders are reset; the two switches keep the user's choice.
    SetParamValue(kStrength, 50);
    SetParamValue(kSharpness, 0.3);
    SetParamValue(kSmoothing, 1);
    SetParamValue(kTensorScale, 0);
    SetParamValue(kTensorLength, 2.9);
    SetParamValue(kQuality, 80);
}

int CGraphSmooth::OnButton(int index, int)
{
    if (index == kReset)
        ResetParams();
    return 1;
}

} // namespace torvane
