/*
 * Converts images between RGB and CMYK, HSL, HSV or Lab, pixel by pixel and in place. Each
 * ColorModel pairs a tag and labels with two functions that rewrite one four-byte pixel, and a
 * single Process serves all the nodes by picking one of the two. Outside RGB the components sit in
 * the red, green and blue bytes in the order of the model's name; CMYK also puts K in alpha, which
 * the other models leave untouched. The output's tag tells a later auto-sensing node which way to
 * go, and Draw shows the direction Process last sensed.
 */
#include "engine/nodes/GraphColorSpaceNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/NodeInputs.h"
#include "engine/WorkspacePaint.h"
#include "engine/nodes/NodePixels.h"

#include <algorithm>
#include <cmath>

namespace torvane {

namespace {

constexpr double kByte = 0.00392156862745098;
// The face: its outline and the model's label, and the RGB half's fill (the category colour of RGB).
constexpr COLORREF kFaceInk = 0x202020;
constexpr COLORREF kRgbColour = 0x483D38;

// A 0..1 component into a byte, as the models pack them.
BYTE Packed(double v)
{
    // Has no limits of its own, so v must already lie in 0..1. The factor just under 256 lets 1.0
    // land on 255, while 0.5 gives 127.
    return static_cast<BYTE>(static_cast<int>(v * 255.999));
}

// A 0..1 colour into a byte, rounded.
BYTE Rounded(double v)
{
    // Unlike Packed this takes values outside 0..1: negatives end at 0, anything above 1 at 255.
    const double b = v * 255 + 0.5;
    return static_cast<BYTE>(b >= 255 ? 255 : b > 0 ? static_cast<int>(b) : 0);
}

// CMYK ------------------------------------------------------------------------------------

void RgbToCmyk(BYTE* p)
{
    const double c = 1 - p[2] * kByte, m = 1 - p[1] * kByte, y = 1 - p[0] * kByte;
    const double k = std::min({std::min(c, 1.0), m, y});
    double cc = 0, mm = 0, yy = 0;
    // Black has k = 1 and would divide by zero, so its inks stay 0. R, G, B of 200, 100, 50 give
    // C, M, Y of 0, 0.5, 0.75, stored as 0, 127, 191 with K at 55.
    if (k < 1) {
        const double scale = 1 / (1 - k);
        cc = (c - k) * scale;
        mm = (m - k) * scale;
        yy = (y - k) * scale;
    }
    p[2] = Packed(cc);
    p[1] = Packed(mm);
    p[0] = Packed(yy);
    p[3] = Packed(k);
}

void CmykToRgb(BYTE* p)
{
    const double k = p[3] * kByte;
    if (k >= 1) {
        p[0] = p[1] = p[2] = 0;
    } else {
        for (int i = 0; i < 3; ++i)
            p[i] = Rounded(1 - ((1 - k) * (p[i] * kByte) + k));
    }
    // Alpha held K, so the pixel becomes opaque; RgbToCmyk did not keep the earlier alpha.
    p[3] = 255;
}

// The hue of r, g, b (0..1) with max mx and span d > 0, in turns 0..1.
double Hue(double r, double g, double b, double mx, double d)
{
    // The largest channel picks the base 0, 2 or 4 on a circle of six. With red largest and blue
    // above green the result is negative and wraps: 1, 0, 0.5 gives -0.5, then -0.083, then 0.917.
    // The exact comparisons hold because mx is one of the three values.
    double h;
    if (r == mx)
        h = (g - b) / d;
    else if (g == mx)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    h *= 0.16666666666666666;
    if (h < 0)
        h += 1;
    return h;
}

// HSL -------------------------------------------------------------------------------------

void RgbToHsl(BYTE* p)
{
    const double r = p[2] * kByte, g = p[1] * kByte, b = p[0] * kByte;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double l = (mn + mx) * 0.5;
    double h = 0, s = 0;
    if (mx != mn) {
        const double d = mx - mn;
        s = l > 0.5 ? d / ((2 - mx) - mn) : d / (mn + mx);
        h = Hue(r, g, b, mx, d);
    }
    p[2] = Packed(h);
    p[1] = Packed(s);
    p[0] = Packed(l);
}

// t counts sixths of a turn: the channel climbs from p to q over 0..1, stays at q until 3, falls
// back by 4 and rests at p. One wrap is enough, as HslToRgb passes values from -2 to 8.
double HslChannel(double p, double q, double t)
{
    if (t > 6)
        t -= 6;
    else if (t < 0)
        t += 6;
    if (t < 1)
        return (q - p) * t + p;
    if (t < 3)
        return q;
    if (t < 4)
        return (q - p) * (4 - t) + p;
    return p;
}

void HslToRgb(BYTE* px)
{
    const double h = px[2] * kByte, s = px[1] * kByte, l = px[0] * kByte;
    if (s == 0) {
        px[0] = px[1] = px[2] = Rounded(l);
        return;
    }
    // q is the highest and p the lowest channel, with l halfway between them. Red and blue read
    // the same curve as green, two sixths ahead and two behind.
    const double q = l > 0.5 ? (s + l) - s * l : (s + 1) * l;
    const double p = 2 * l - q;
    const double h6 = h * 6;
    px[2] = Rounded(HslChannel(p, q, h6 + 2));
    px[1] = Rounded(HslChannel(p, q, h6));
    px[0] = Rounded(HslChannel(p, q, h6 - 2));
}

// HSV -------------------------------------------------------------------------------------

void RgbToHsv(BYTE* p)
{
    const double r = p[2] * kByte, g = p[1] * kByte, b = p[0] * kByte;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double s = mx != 0 ? (mx - mn) / mx : 0;
    double h = 0;
    if (s != 0) {
        h = Hue(r, g, b, mx, mx - mn);
        if (h > 1)
            h -= 1;
    }
    p[2] = Packed(h);
    p[1] = Packed(s);
    p[0] = Packed(mx);
}

void HsvToRgb(BYTE* px)
{
    const double h = px[2] * kByte, s = px[1] * kByte, v = px[0] * kByte;
    if (s == 0) {
        px[0] = px[1] = px[2] = Rounded(v);
        return;
    }
    // A full turn is red again. Left at 6, the index would be clamped to row 5 with f = 0 and give
    // magenta.
    double e = h * 6;
    if (e == 6)
        e = 0;
    const int i = static_cast<int>(e);
    const double f = e - i;
    // p is the low level; q falls and t rises as f crosses the sector. Hue 0.25 at full s and v
    // gives i = 1, f = 0.5 and the row q, v, p, so 0.5, 1, 0.
    const double p = (1 - s) * v, q = (1 - f * s) * v, t = (1 - (1 - f) * s) * v;
    const double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    const double* c = rgb[std::clamp(i, 0, 5)];
    px[2] = Rounded(c[0]);
    px[1] = Rounded(c[1]);
    px[0] = Rounded(c[2]);
}

// Lab -------------------------------------------------------------------------------------

double LabF(double v)
{
    return v > 0.008856 ? std::cbrt(v) : 7.78 * v + 0.13793103448275862;
}

// Limits v to 0..high, then cuts it down. The extra limit of 255 matters for L, whose high is 256
// and would wrap to 0 in a byte.
BYTE LimitedByte(double v, double high)
{
    const double c = v < 0 ? 0 : v > high ? high : v;
    return static_cast<BYTE>(std::min(255, static_cast<int>(c)));
}

void RgbToLab(BYTE* p)
{
    const double r = p[2] * kByte, g = p[1] * kByte, b = p[0] * kByte;
    const double x = (0.431 * r + 0.342 * g) + 0.178 * b;
    const double y = (0.222 * r + 0.707 * g) + 0.071 * b;
    const double z = (0.13 * g + 0.02 * r) + 0.939 * b;
    double l, fy;
    if (y > 0.008856) {
        fy = std::cbrt(y);
        l = 116 * fy - 16;
    } else {
        l = 903.3 * y;
        fy = 7.78 * y + 0.13793103448275862;
    }
    // The factors are 1 / 0.951 and 1 / 1.089, from the sums of the X and Z weights, so that white
    // gets a and b of zero.
    const double fx = LabF(x * 1.0515247108307046);
    const double fz = LabF(z * 0.9182736455463728);
    // An L of 100 becomes 255.99 and is stored as 255; a and b are centred on 128, with 1.27 steps
    // to a unit.
    p[2] = LimitedByte(l * 2.5599, 256);
    p[1] = LimitedByte((fx - fy) * 635 + 128, 255.999);
    p[0] = LimitedByte((fy - fz) * 254 + 128, 255.999);
}

BYTE UnitByte(double v)
{
    // Lab can describe colours outside RGB, so the matrix results are limited here before Packed,
    // which does not do it.
    return Packed(v <= 0 ? 0 : v >= 1 ? 1 : v);
}

void LabToRgb(BYTE* p)
{
    const double lv = p[2] * 0.3921568627450981;
    double fy = (lv + 16) * 0.008620689655172414;
    double y = fy * fy * fy;
    const double a = (p[1] - 128) * 0.7874015748031495;
    const double bv = (p[0] - 128) * 0.7874015748031495;
    double fx, d;
    // Dark pixels take L back along the straight part of the curve, dividing by 903.3 as the
    // matching branch of RgbToLab multiplies.
    if (y > 0.008856) {
        fx = a * 0.002 + fy;
        d = bv * 0.005;
    } else {
        y = lv * 0.0011070519207350825;
        fy = std::cbrt(y);
        fx = (a * 0.002) * 0.1284191601386927 + fy;
        d = (bv * 0.005) * 0.1284191601386927;
    }
    const double fz = fy - d;
    const double x = ((fx * 0.951) * fx) * fx;
    const double z = ((fz * 1.089) * fz) * fz;
    p[2] = UnitByte((3.063 * x - 1.393 * y) - 0.476 * z);
    p[1] = UnitByte((1.876 * y - 0.969 * x) + 0.042 * z);
    p[0] = UnitByte((0.068 * x - 0.229 * y) + 1.069 * z);
}

const ColorModel kCmyk{4, u"CMYK", u"RGB : CMYK", u"CMYK : RGB", RgbToCmyk, CmykToRgb};
const ColorModel kHsl{1, u"HSL", u"RGB : HSL", u"HSL : RGB", RgbToHsl, HslToRgb};
const ColorModel kHsv{2, u"HSV", u"RGB : HSV", u"HSV : RGB", RgbToHsv, HsvToRgb};
const ColorModel kLab{3, u"Lab", u"RGB : Lab", u"Lab : RGB", RgbToLab, LabToRgb};

} // namespace

CGraphColorSpaceNode::CGraphColorSpaceNode(int type, const ColorModel& model, const char16_t* description,
                                           const char16_t* directions)
    : m_model(model)
{
    ApplyNodeRow(*this, type);
    m_description = description;
    m_keywords = u"conversion space";
    m_color = GetCategoryColor(model.tag, 0);
    AddParameter(u"Auto-Sense Direction", 1, 0, 1, kParamOnOff, -2);
    AddParameter(directions, 0, 0, 1, kParamSelector, 0);
}

int CGraphColorSpaceNode::Process(const CQuickBitmap* in)
{
    if (!CheckInput(in))
        return 0;
    int direction;
    if (IsParamOn(kAutoSense)) {
        // Any tag but 0 means back to RGB, by this node's own model whichever space the tag names.
        // The choice is remembered for Draw.
        m_lastSensedToModel = in->GetColorSpaceTag() == 0 ? 1 : 0;
        direction = m_lastSensedToModel ? kToModel : kToRgb;
    } else {
        direction = ListIndex(*this, kDirection);
    }
    // Copied first, so a direction outside the list still passes the image on unchanged.
    m_output.CopyFrom(*in);
    if (direction != kToModel && direction != kToRgb)
        return 1;
    void (*convert)(BYTE*) = direction == kToModel ? m_model.toModel : m_model.toRgb;
    ForEachRow(m_output, [convert](BYTE* row, int width) {
        for (int x = 0; x < width; ++x, row += 4)
            convert(row);
    });
    // Without the new tag, a following node that senses its direction would still see the input's
    // space and convert the wrong way.
    m_output.SetColorSpaceTag(direction == kToModel ? m_model.tag : 0);
    m_output.SetChannelTag(0);
    return 1;
}

int CGraphColorSpaceNode::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    const int direction = IsParamOn(kAutoSense) ? (m_lastSensedToModel == 1   ? kToModel
                                                   : m_lastSensedToModel == 0 ? kToRgb
                                                                              : -1)
                                                : ListIndex(*this, kDirection);
    if (direction == kToModel)
        m_name = m_model.toModelName;
    else if (direction == kToRgb)
        m_name = m_model.toRgbName;
    if (!dc)
        return 0;
    const bool current = currentId == m_id;
    const RECT box = GetScreenRect(offsetX, offsetY, zoom);
    {
        WorkspacePainter paint(dc);
        paint.Pen(PS_SOLID, ZoomPx(2.5f, zoom), kFaceInk);
        paint.Brush(current ? LightenColor(m_color) : m_color);
        paint.RoundRect(box, ZoomPx(10, zoom));
        if (direction == kToModel || direction == kToRgb) {
            // The RGB half on the side the pixels come from, the model's on the other.
            const int middle = box.left + (box.right - box.left) / 2;
            const int inset = ZoomPx(2.5f, zoom) / 2 + 1;
            RECT rgbHalf{box.left + inset, box.top + inset, middle, box.bottom - inset};
            // Only the RGB half is filled; this one just places the label over the model's colour
            // already painted.
            RECT modelHalf{middle, box.top, box.right, box.bottom};
            if (direction == kToRgb) {
                rgbHalf = RECT{middle, box.top + inset, box.right - inset, box.bottom - inset};
                modelHalf = RECT{box.left, box.top, middle, box.bottom};
            }
            paint.NoPen();
            paint.Brush(kRgbColour);
            paint.RoundRect(rgbHalf, ZoomPx(8, zoom));
            if (m_showCaption) {
                paint.Font(-ZoomPx(12, zoom), paint::kNormal);
                paint.TextColour(m_color2);
                paint.Text(u"RGB", rgbHalf, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
                paint.TextColour(kFaceInk);
                paint.Text(m_model.halfLabel, modelHalf, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            }
        }
    }
    if (current)
        DrawDottedFrame(dc, offsetX, offsetY, RGB(255, 255, 255), zoom);
    DrawPins(dc, offsetX, offsetY, zoom);
    DrawStatus(dc, offsetX, offsetY, zoom);
    return 1;
}

void CGraphColorSpaceNode::ResetParams()
{
    // 0 is the first entry, RGB to the model. Auto-sensing stays as it is, and while it is on the
    // direction has no effect.
    SetParamValue(kDirection, 0);
}

CGraphCMYK::CGraphCMYK()
    : CGraphColorSpaceNode(kTypeId, kCmyk, u"Color Space conversion between RGB and CMYK. Alpha channel is used to "
                                           u"store K value.",
                           u"RGB to CMYK Conversion|CMYK to RGB Conversion")
{
}

void CGraphCMYK::ResetParams()
{
    // Unlike the shared reset this also switches auto-sensing off, so the direction set next takes
    // effect.
    SetParamValue(kAutoSense, 0);
    SetParamValue(kDirection, 0);
}

CGraphHSL::CGraphHSL()
    : CGraphColorSpaceNode(kTypeId, kHsl, u"Color Space conversion between RGB and HSL",
                           u"RGB to HSL Conversion|HSL to RGB Conversion")
{
}

CGraphHSV::CGraphHSV()
    : CGraphColorSpaceNode(kTypeId, kHsv, u"Color space conversion between RGB and HSV",
                           u"RGB to HSV Conversion|HSV to RGB Conversion")
{
}

// The description is the HSV node's, as effect files and the panel have always shown it.
CGraphXYZ::CGraphXYZ()
    : CGraphColorSpaceNode(kTypeId, kLab, u"Color space conversion between RGB and HSV",
                           u"RGB to Lab Conversion|Lab to RGB Conversion")
{
}

} // namespace torvane
