/*
 * Recolours pictures by hue in two ways. The first node hands the whole picture to one pass
 * together with its three shifts and its single-tone flag, while the second takes pixels through
 * HSV one at a time. There ToHsv gives a hue, the window built from the chosen hue and tolerance
 * gives a weight for it, and FromHsv writes back the colour moved by that share of the shifts.
 * Parameter values are clamped to their ranges before use, and the buttons put the shifts back to
 * 0.
 */
#include "engine/nodes/GraphHueNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/GraphViewNode.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodePixels.h"
#include "raster/LUTfunc.h"

#include <algorithm>
#include <cmath>

namespace torvane {

// Hue/Saturation --------------------------------------------------------------------------------

CGraphHueSat::CGraphHueSat()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Adjust Hue/Saturation/Lightness. Alternatively you can use colorize to make a single tone image.";
    m_keywords = u"colorize";
    AddParameter(u"Hue", 0, -180, 180, kParamSlider, 0);
    AddParameter(u"Saturation", 0, -100, 100, kParamSlider, 0);
    AddParameter(u"Lightness", 0, -100, 100, kParamSlider, 0);
    AddParameter(u"Colorize", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Reset", 0, 0, 1, kParamButton, 0);
}

// Called during a run and after a parameter change, so the look of the hue slider follows the
// Colorize switch in both cases.
void CGraphHueSat::ShowHueStrip()
{
    GetParams().SetExtra(kHue, IsParamOn(kColorize) ? kHueStrip : 0);
}

int CGraphHueSat::Process(const CQuickBitmap* in)
{
    if (!CheckInput(in))
        return 0;
    const int hue = ItemWithin(*this, kHue, -180, 180);
    const int saturation = ItemWithin(*this, kSaturation, -100, 100);
    const int lightness = ItemWithin(*this, kLightness, -100, 100);
    const BOOL colorize = IsParamOn(kColorize) ? TRUE : FALSE;
    ShowHueStrip();
    // The pass reads the input and writes every byte of the output: no copy
    // of the input first.
    const int width = in->GetWidth(), height = in->GetHeight();
    m_output.CreateForOverwrite(width, height);
    m_output.CopyExtraFrom(*in);
    // Lightness goes before saturation here, the reverse of the parameter order; both are ints of
    // the same range, so a swap would compile unnoticed.
    CLUTfunc::ApplyHueSaturationFrom(in->GetBits(), m_output.GetBits(), width, height, hue, lightness, saturation,
                                     colorize);
    return 1;
}

int CGraphHueSat::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawUnderName(*this, u"Hue/Sat", dc, offsetX, offsetY, currentId, zoom);
}

void CGraphHueSat::ResetParams()
{
    // Relies on the four settings having the consecutive indices 0 to 3; the button at 4 stays out
    // of the loop.
    for (int i = kHue; i <= kColorize; ++i)
        SetParamValue(i, 0);
}

int CGraphHueSat::OnButton(int, int)
{
    ResetParams();
    return 1;
}

int CGraphHueSat::OnParamChanged(int)
{
    ShowHueStrip();
    return 0;
}

// Hue Shift ------------------------------------------------------------------------------------

namespace {

struct Hsv {
    double h; // degrees, -1 for a grey
    double s;
    double v;
};

Hsv ToHsv(double r, double g, double b)
{
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    // A grey, black included, has s = 0 and leaves with hue -1, so delta below is above 0 and can
    // divide.
    Hsv out{-1, mx != 0 ? (mx - mn) / mx : 0, mx};
    if (out.s == 0)
        return out;
    const double delta = mx - mn;
    double h;
    if (r == mx)
        h = (g - b) / delta;
    else if (g == mx)
        h = 2 + (b - r) / delta;
    else
        h = 4 + (r - g) / delta;
    // Sixths of the circle become degrees: r = 1, g = 0, b = 0.5 gives -0.5, then -30, then 330.
    h *= 60;
    out.h = h < 0 ? h + 360 : h;
    return out;
}

BYTE HsvByte(double value)
{
    return static_cast<BYTE>(std::clamp(static_cast<int>(std::floor(value * 255 + 0.5)), 0, 255));
}

// Writes B, G, R of an HSV colour into p.
void FromHsv(const Hsv& c, BYTE* p)
{
    double r = c.v, g = c.v, b = c.v;
    if (c.h != -1 && c.s != 0) {
        // Hue 360 is the same as 0. Taking 330 back with s = v = 1: x = 5.5, sector 5, f = 0.5, qv
        // = 0.5, so r = 1, g = 0, b = 0.5 again.
        const double x = (c.h == 360 ? 0 : c.h) / 60;
        const int sector = std::clamp(static_cast<int>(std::floor(x)), 0, 5);
        const double f = x - sector;
        const double pv = (1 - c.s) * c.v;
        const double qv = (1 - f * c.s) * c.v;
        const double tv = (1 - (1 - f) * c.s) * c.v;
        switch (sector) {
        case 0: r = c.v, g = tv, b = pv; break;
        case 1: r = qv, g = c.v, b = pv; break;
        case 2: r = pv, g = c.v, b = tv; break;
        case 3: r = pv, g = qv, b = c.v; break;
        case 4: r = tv, g = pv, b = c.v; break;
        default: r = c.v, g = pv, b = qv; break;
        }
    }
    p[0] = HsvByte(b);
    p[1] = HsvByte(g);
    p[2] = HsvByte(r);
}

} // namespace

CGraphHueShift::CGraphHueShift()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Shifts HSL at certain Hue to new values";
    AddParameter(u"Original Hue", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Hue", 180, 0, 360, kParamSlider, 0);
    AddParameter(u"Tolerance", 0.25, 0.1, 1, kParamSlider, 0);
    AddParameter(u"Shift to", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Hue Shift", 0, -180, 180, kParamSlider, 0);
    AddParameter(u"Saturation Shift", 0, -100, 100, kParamSlider, 0);
    AddParameter(u"Lightness Shift", 0, -100, 100, kParamSlider, 0);
    AddParameter(u"Reset Shift", 0, 0, 1, kParamButton, 0);
}

int CGraphHueShift::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const double h0 = ParamWithin(*this, kHue, 0, 360);
    const double tolerance = ParamWithin(*this, kTolerance, 0.1, 1);
    const double dh = ParamWithin(*this, kHueShift, -180, 180);
    const double ds = ParamWithin(*this, kSaturationShift, -100, 100);
    const double dl = ParamWithin(*this, kLightnessShift, -100, 100);
    // A bump of full height around the chosen hue, wrapping past 0 and 360.
    m_window.Build(h0 / 360, 1, tolerance);
    ForEachRow(m_output, [&](BYTE* p, int width) {
        for (int x = 0; x < width; ++x, p += 4) {
            const Hsv old = ToHsv(p[2] / 255.0, p[1] / 255.0, p[0] / 255.0);
            // Greys have no hue to match and keep the copied pixel.
            if (!(old.h > -1))
                continue;
            const double h = std::min(old.h, 360.0);
            const double weight = m_window.Eval(h, 0, 360);
            if (!(weight > 0))
                continue;
            const double f = weight / 255;
            // Saturation and value scale, hue adds: with f = 0.5, a hue shift of 180 turns by 90
            // degrees and a saturation shift of -100 halves s. The upper limit of 1 holds back a
            // boost.
            Hsv shifted{h + f * dh, std::min(1.0, (f * ds + 100) * old.s * 0.01),
                        std::min(1.0, (f * dl + 100) * old.v * 0.01)};
            // With f at most 1 the shift is at most 180 either way, so one turn is enough: 300 +
            // 180 = 480 becomes 120.
            if (shifted.h > 360)
                shifted.h -= 360;
            else if (shifted.h < 0)
                shifted.h += 360;
            if (shifted.h != h || shifted.s != old.s || shifted.v != old.v)
                FromHsv(shifted, p);
        }
    });
    return 1;
}

void CGraphHueShift::ResetParams()
{
    // Hue and Tolerance, which choose the colours, keep their values.
    SetParamValue(kHueShift, 0);
    SetParamValue(kSaturationShift, 0);
    SetParamValue(kLightnessShift, 0);
}

int CGraphHueShift::OnButton(int index, int)
{
    if (index == kReset)
        ResetParams();
    return 1;
}

} // namespace torvane
