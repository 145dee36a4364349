/*
 * Blurs one image, with a node for each method. Each Process first has CopyInput place the input
 * in m_output, then either blurs that copy in place or lets a kit filter read the input and write
 * over the copy. A length too small to matter can therefore skip the filter and still leave a
 * valid result. Alpha is settled after the colour: it is copied back from the input, blurred as a
 * plane of its own, or left out of the filter's byte mask.
 */
#include "engine/nodes/GraphBlurNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/imaging/GaussianRecBlur.h"
#include "engine/imaging/QuickBitmap8.h"
#include "engine/nodes/NodeParams.h"
#include "platform/framework/Constants.h"
#include "platform/imaging/KitOperations.h"

#include <algorithm>
#include <cmath>

namespace torvane {

namespace {

// Masks with one bit for each byte of a pixel: 7 = 1 + 2 + 4 selects the three colour bytes and 8
// the alpha.
constexpr UINT kColourBytes = 7;
constexpr UINT kAlphaByte = 8;

// Blurs the input's alpha as an 8-bit plane into the output's alpha.
template <class Blur>
void BlurAlphaPlane(const CQuickBitmap& in, CQuickBitmap& out, Blur blur)
{
    // Alpha is read from in and not from out, so whatever the colour pass did to out's fourth byte
    // does not matter. The plane has one byte per pixel, and ToAlpha writes it back without the
    // colour being blurred again.
    CQuickBitmap8 plane;
    plane.FromAlpha(in.GetBits(), in.GetWidth(), in.GetHeight());
    blur(plane.GetBits(), in.GetWidth(), in.GetHeight());
    plane.ToAlpha(out.GetBits(), out.GetWidth(), out.GetHeight());
}

} // namespace

// Gaussian Blur ------------------------------------------------------------------------

CGraphGaussianBlur::CGraphGaussianBlur()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Blurs image using Gaussian Kernels.";
    AddParameter(u"Blur Radius", 2.5, 0.1, 250, kParamLogSlider, 0);
    AddParameter(u"Preserve Transparency", 1, 0, 1, kParamOnOff, 0);
}

int CGraphGaussianBlur::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    // The setting counts in steps of five pixels: 2.5 at scale 1 is a radius of 12.5, while 0.1
    // gives 0.5 and leaves the copy unblurred.
    const double radius = GetParamValue(kRadius) * m_view.scale * 5;
    // The blur falls to 1/255 at radius + 1 pixels; at 1 and below it would
    // hardly show, so the copy stands.
    if (radius > 1)
        CGaussianRecBlur::BlurInterleaved(m_output.GetBits(), m_output.GetWidth(), m_output.GetHeight(), radius,
                                          radius, 4);
    // The blur runs over all four interleaved bytes, alpha included, so keeping the transparency
    // means restoring it afterwards. Without this step the blurred alpha stands.
    if (IsParamOn(kPreserveAlpha))
        m_output.CopyAlphaFrom(*in);
    return 1;
}

int CGraphGaussianBlur::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawUnderName(*this, u"Blur", dc, offsetX, offsetY, currentId, zoom);
}

// Recursive Blur ------------------------------------------------------------------------

CGraphGausianRecBlur::CGraphGausianRecBlur()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"This is a fast recursive algorithm allowing for extreme blur values. Not as precise as Gaussian "
                    u"Blur.";
    AddParameter(u"Radius", 3.223, 0.5, 500, kParamLogSlider, 43.57);
    AddParameter(u"Preserve Transparency", 1, 0, 1, kParamOnOff, 0);
}

int CGraphGausianRecBlur::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const double radius = GetParamValue(kRadius);
    CGaussianRecBlur blur;
    blur.BlurColour(m_output.GetBits(), m_output.GetWidth(), m_output.GetHeight(), radius, 4);
    // The alpha gets the same radius as the colour, so soft edges spread as far as the colour
    // does. The order matters: both branches overwrite the alpha in m_output and so must follow
    // the colour pass.
    if (IsParamOn(kPreserveAlpha))
        m_output.CopyAlphaFrom(*in);
    else
        BlurAlphaPlane(*in, m_output, [&](BYTE* plane, int w, int h) { blur.BlurGrey(plane, w, h, radius); });
    return 1;
}

void CGraphGausianRecBlur::ResetParams()
{
    SetParamValue(kRadius, 3.223);
    SetParamValue(kPreserveAlpha, 0);
}

// Stack Blur ---------------------------------------------------------------------------

CGraphStackBlur::CGraphStackBlur()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Stack Blur is a simple but fast blur method with separable axis";
    AddParameter(u"Separate Axis", 0, 0, 1, kParamOnOff, 3);
    AddParameter(u"Blur in X", 100, 0, 255, kParamLogSlider, 0);
    AddParameter(u"Blur in Y", 100, 0, 255, kParamLogSlider, 0);
    AddParameter(u"Preserve Transparency", 1, 0, 1, kParamOnOff, 0);
}

int CGraphStackBlur::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    // The fraction is cut from the setting before scaling, not from the scaled length: 7.9 at
    // scale 0.5 becomes 7 * 0.5 = 3.5 and only then whole pixels.
    const unsigned rx = static_cast<unsigned>(WholePixels(std::trunc(GetParamValue(kBlurX)) * m_view.scale));
    // With the axes joined, the Y setting is ignored and X serves both directions.
    const unsigned ry = IsParamOn(kSeparate)
                            ? static_cast<unsigned>(WholePixels(std::trunc(GetParamValue(kBlurY)) * m_view.scale))
                            : rx;
    const unsigned w = static_cast<unsigned>(m_output.GetWidth());
    const unsigned h = static_cast<unsigned>(m_output.GetHeight());
    CGaussianRecBlur blur;
    blur.StackBlurBGRA(m_output.GetBits(), w, h, rx, ry);
    // As in the Recursive Blur, alpha comes last, here with separate radii for the two axes. The
    // lambda leaves its size arguments unnamed because w and h are already at hand as unsigned
    // values.
    if (IsParamOn(kPreserveAlpha))
        m_output.CopyAlphaFrom(*in);
    else
        BlurAlphaPlane(*in, m_output, [&](BYTE* plane, int, int) { blur.StackBlur(plane, w, h, rx, ry); });
    return 1;
}

void CGraphStackBlur::ResetParams()
{
    SetParamValue(kSeparate, 0);
    SetParamValue(kBlurX, 0);
    SetParamValue(kBlurY, 0);
    SetParamValue(kPreserveAlpha, 1);
}

// Mean and Median -----------------------------------------------------------------------

namespace {

using KitWindowFilter = BOOL (*)(const BYTE*, UINT, UINT, UINT, UINT, BYTE*, UINT, UINT, UINT);

// The window is the size times the view scale; 1 and below leave the copy.
void RunWindowFilter(KitWindowFilter filter, const CQuickBitmap& in, CQuickBitmap& out, double size, bool alpha)
{
    // A size of 3 in a preview at scale 0.25 comes to 0.75, so no filter runs and out keeps the
    // copy the caller made. That makes CopyInput a precondition of this function.
    const unsigned n = static_cast<unsigned>(WholePixels(size));
    if (n <= 1)
        return;
    const UINT w = static_cast<UINT>(in.GetWidth());
    // The filter reads in and writes out, two separate buffers, so every window sees unfiltered
    // neighbours. Both have rows of w * 4 bytes. Without alpha the mask is 7 and the copied alpha
    // stays; with it the mask is 15.
    filter(in.GetBits(), w, static_cast<UINT>(in.GetHeight()), 4, w * 4, out.GetBits(), w * 4, n,
           kColourBytes | (alpha ? kAlphaByte : 0));
}

} // namespace

CGraphMean::CGraphMean()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Arithmetic Mean Filter";
    // A label takes a parameter number like any other entry, which is why the filter size is
    // number 1 and not 0.
    AddParameter(u"Arithmetic Mean Filter", 0, 0, 2, kParamLabel, 0);
    AddParameter(u"Filter Size", 3, 3, 50, kParamSlider, 1);
    AddParameter(u"Apply to Alpha", 0, 0, 1, kParamOnOff, 0);
}

int CGraphMean::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    // The setting is truncated first, so a value such as 0.5 counts as off.
    RunWindowFilter(&_is6_MeanFilter, *in, m_output, GetParamValue(kSize) * m_view.scale,
                    std::trunc(GetParamValue(kAlpha)) != 0);
    return 1;
}

int CGraphMean::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    // The name is set again on each draw, so another name given to the node lasts only until it is
    // next drawn.
    m_name = u"Mean";
    return CGraphNode::Draw(dc, offsetX, offsetY, currentId, zoom);
}

void CGraphMean::ResetParams()
{
    SetParamValue(kLabel, 0);
    SetParamValue(kSize, 3);
}

CGraphMedian::CGraphMedian()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Apply Median Filter to Image";
    AddParameter(u"Median Filter", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Filter Size", 30, 1, 50, kParamSlider, 1);
    AddParameter(u"Apply to Alpha", 0, 0, 1, kParamOnOff, 0);
}

int CGraphMedian::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    RunWindowFilter(&_is6_MedianFilter, *in, m_output, GetParamValue(kSize) * m_view.scale, IsParamOn(kAlpha) != 0);
    return 1;
}

int CGraphMedian::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    // As with the Mean node, drawing replaces any other name.
    m_name = u"Median";
    return CGraphNode::Draw(dc, offsetX, offsetY, currentId, zoom);
}

void CGraphMedian::ResetParams()
{
    SetParamValue(kSize, 1);
    SetParamValue(kAlpha, 0);
}

// Motion Blur ----------------------------------------------------------------------------

CGraphMotionBlur::CGraphMotionBlur()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Apply Motion Blur to image";
    AddParameter(u"Gaussian Blur|Linear Blur", 0, 0, 1, kParamSelector, 0);
    AddParameter(u"Angle", 0, 0, 360, kParamSlider, 0);
    AddParameter(u"Blur radius", 30, 0, 100, kParamSlider, 0);
}

int CGraphMotionBlur::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    // Degrees become radians, 90 giving about 1.571. Only the radius is scaled for the view, since
    // shrinking an image evenly leaves directions as they are.
    const double theta = GetParamValue(kAngle) * kPi / 180;
    const double radius = GetParamValue(kRadius) * m_view.scale;
    // Both selector items give the same Gaussian-weighted line; alpha stays
    // the input's, as the kit writes only the colour bytes.
    const UINT w = static_cast<UINT>(in->GetWidth());
    // The source is the input and not the copy in m_output, so the line through each pixel is
    // gathered from unblurred pixels.
    _is6_MotionBlurImage(in->GetBits(), w, static_cast<UINT>(in->GetHeight()), 4, w * 4, m_output.GetBits(), w * 4,
                         radius, theta, kColourBytes);
    return 1;
}

void CGraphMotionBlur::ResetParams()
{
    SetParamValue(kMode, 0);
    SetParamValue(kAngle, 0);
    SetParamValue(kRadius, 7.5);
}

} // namespace torvane
