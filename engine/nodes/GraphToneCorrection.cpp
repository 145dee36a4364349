/*
 * Two nodes that adjust pixels by how strongly they belong to shadows, midtones and highlights.
 * Each pixel's integer luminance indexes the three weight tables of ToneBandWeights, which must be
 * filled by Use before the pixel loop. The pixel then goes through ToHsl, has its lightness moved
 * by ApplyGain once per band, and is written back by FromHsl. The three-way node also pulls red
 * and blue toward each band's tint before that conversion. Pixel bytes lie in the order blue,
 * green, red, alpha, and alpha is left as copied.
 */
#include "engine/nodes/GraphToneCorrection.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodePixels.h"

#include <algorithm>
#include <cmath>

namespace torvane {

namespace {

constexpr double kInv255 = 0.00392156862745098;
constexpr int kHueStrip = 20;

// Lightness and saturation run from 0 to 1. Lightness stands before saturation, and ToHsl's brace
// initialiser relies on that order.
struct Hsl {
    double h; // degrees
    double l;
    double s;
};

Hsl ToHsl(double r, double g, double b)
{
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    Hsl out{0, (mx + mn) / 2, 0};
    // Greys leave here with hue and saturation 0; the divisions below need a non-zero spread.
    if (mx == mn)
        return out;
    const double delta = mx - mn;
    // With inputs in 0..1 neither divisor can be 0 here. Red 1 with green and blue 0.5 has
    // lightness 0.75 and saturation 0.5 / 0.5 = 1.
    out.s = delta / (out.l >= 0.5 ? 2 - mx - mn : mx + mn);
    double h;
    if (r == mx)
        h = (g - b) / delta;
    else if (g != mx)
        h = (r - g) / delta + 4;
    else
        h = (b - r) / delta + 2;
    h *= 60;
    // Reds leaning to blue come out negative and wrap: (1, 0, 0.5) gives -0.5, then -30, then 330
    // degrees.
    out.h = h < 0 ? h + 360 : h;
    return out;
}

// One channel of a hue: a ramp up to 60 degrees, a plateau at m2 to 180, a ramp down to 240, then
// m1. Callers shift the hue by 120 either way for red and blue, so h lies in -120..480 and a
// single wrap is enough. Hue 30 with m1 = 0 and m2 = 1 gives red 1 (at 150), green 0.5 (at 30) and
// blue 0 (at 270).
double HslValue(double h, double m1, double m2)
{
    if (h > 360)
        h -= 360;
    else if (h < 0)
        h += 360;
    if (h < 60)
        return m1 + (m2 - m1) * h / 60;
    if (h < 180)
        return m2;
    if (h < 240)
        return m1 + (m2 - m1) * (240 - h) / 60;
    return m1;
}

// Writes B, G, R of an HSL colour into p, each ·255 limited and truncated.
void FromHsl(const Hsl& c, BYTE* p)
{
    double r = c.l, g = c.l, b = c.l;
    if (c.s != 0) {
        // m2 is the largest channel and m1 the smallest, mirrored around the lightness: lightness
        // 0.75 with saturation 1 gives 1 and 0.5.
        const double m2 = c.l >= 0.5 ? c.s + c.l - c.s * c.l : (c.s + 1) * c.l;
        const double m1 = 2 * c.l - m2;
        r = HslValue(c.h + 120, m1, m2);
        g = HslValue(c.h, m1, m2);
        b = HslValue(c.h - 120, m1, m2);
    }
    p[0] = StoreByte(b * 255);
    p[1] = StoreByte(g * 255);
    p[2] = StoreByte(r * 255);
}

// The band index of a pixel: a grey of 128 gives 127, the sum falling just below.
int BandIndex(const BYTE* p)
{
    return StoreByte((0.3 * p[2] + 0.6 * p[1]) + 0.1 * p[0]);
}

// A lightness gain of one band: lifts toward white by the room left above
// own (the pixel's own lightness), or scales toward black.
double ApplyGain(double l, double gain, double weight, double own)
{
    if (gain > 0)
        return l + weight * gain * (1 - own);
    if (gain < 0)
        return l * (weight * gain + 1);
    return l;
}

} // namespace

void ToneBandWeights::Use(int wanted)
{
    if (wanted == mode)
        return;
    auto& shadows = band[0];
    auto& midtones = band[1];
    auto& highlights = band[2];
    for (int i = 0; i < 256; ++i) {
        const double x = i / 255.0;
        if (wanted == kBernstein) {
            // These three weights sum to 1 at every luminance; at 51 (x = 0.2) they are 0.64, 0.32
            // and 0.04.
            shadows[i] = (1 - x) * (1 - x);
            midtones[i] = 2 * x * (1 - x);
            highlights[i] = x * x;
        } else {
            const double y = (255 - i) / 255.0;
            shadows[i] = std::exp(-6 * x * x);
            highlights[i] = std::exp(-6 * y * y);
        }
    }
    if (wanted != kBernstein) {
        // Midtones rise along the highlight curve and fall along the shadow curve at double speed.
        for (int i = 0; i < 128; ++i) {
            midtones[i] = highlights[2 * i];
            midtones[128 + i] = shadows[2 * i];
        }
    }
    mode = wanted;
}

// Three-Way Correction ---------------------------------------------------------------------------

CGraphColorCorr::CGraphColorCorr()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Three way color correction inspired by video editors";
    m_keywords = u"3 magnitude gain video color colour";
    // Four parameters per band, in this order, put band k at 4 · k and Reset at 12.
    for (const char16_t* band : {u"Shadows", u"Midtones", u"Highlights"}) {
        AddParameter(band, 0, 0, 1, kParamLabel, 0);
        AddParameter(u"Hue Angle", 180, 0, 360, kParamSlider, kHueStrip);
        AddParameter(u"Magnitude", 0, 0, 1, kParamSlider, 0);
        AddParameter(u"Gain", 0, -1, 1, kParamSlider, 0);
    }
    AddParameter(u"Reset", 0, 0, 1, kParamButton, 0);
}

void CGraphColorCorr::OnCreate()
{
    m_weights.Use(ToneBandWeights::kBernstein);
}

int CGraphColorCorr::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    m_weights.Use(ToneBandWeights::kBernstein);
    double tintRed[3], tintBlue[3], magnitude[3], gain[3];
    for (int k = 0; k < 3; ++k) {
        const int first = kShadows + 4 * k;
        // Only red and blue of the band's tint enter: green is never tinted.
        // The band's tint is the pure hue: lightness 0.5 and saturation 1 give m1 = 0, m2 = 1.
        const double hue = ParamWithin(*this, first + kHueAngle, 0, 360);
        tintRed[k] = HslValue(hue + 120, 0, 1);
        tintBlue[k] = HslValue(hue - 120, 0, 1);
        magnitude[k] = ParamWithin(*this, first + kMagnitude, 0, 1);
        gain[k] = ParamWithin(*this, first + kGain, -1, 1);
    }
    ForEachRow(m_output, [&](BYTE* p, int width) {
        for (int x = 0; x < width; ++x, p += 4) {
            const int i = BandIndex(p);
            const double R = p[2], G = p[1], B = p[0];
            const double own = (std::max({R, G, B}) + std::min({R, G, B})) * kInv255 / 2;
            double r = R * kInv255;
            double b = B * kInv255;
            for (int k = 0; k < 3; ++k) {
                const double w = m_weights.band[k][i];
                // Moves red toward the tint by magnitude times weight: 100 with a tint of 1,
                // magnitude 0.5 and weight 0.4 covers a fifth of the way to 255, reaching 131. The
                // distance is taken from the original R, so the order of the bands doesn't matter.
                r += (255 * tintRed[k] - R) * kInv255 * magnitude[k] * w;
                b += (255 * tintBlue[k] - B) * kInv255 * magnitude[k] * w;
            }
            // ToHsl expects 0..1. The Bernstein weights sum to 1, so only rounding could carry a
            // tinted channel outside.
            Hsl c = ToHsl(std::clamp(r, 0.0, 1.0), G * kInv255, std::clamp(b, 0.0, 1.0));
            for (int k = 0; k < 3; ++k)
                c.l = ApplyGain(c.l, gain[k], m_weights.band[k][i], own);
            FromHsl(c, p);
        }
    });
    return 1;
}

int CGraphColorCorr::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    const int drawn = DrawUnderName(*this, u"3-Way Correction", dc, offsetX, offsetY, currentId, zoom);
    m_name = u"3-Way Color Correction";
    return drawn;
}

void CGraphColorCorr::ResetParams()
{
    for (int k = 0; k < 3; ++k) {
        const int first = kShadows + 4 * k;
        SetParamValue(first + kHueAngle, 180);
        SetParamValue(first + kMagnitude, 0);
        SetParamValue(first + kGain, 0);
    }
}

int CGraphColorCorr::OnButton(int index, int)
{
    if (index == kReset)
        ResetParams();
    return 1;
}

// Tone Correction ------------------------------------------------------------------------------------

CGraphSMH::CGraphSMH()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Adjust Shadow, Midtones and Highlights";
    m_keywords = u"Shadows midtones Highlights";
    AddParameter(u"Transfer Function", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Bernstein Polynomial|Gaussian", 0, 0, 1, kParamDropDown, 0);
    AddParameter(u"Adjustment", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Shadows", 0, -100, 100, kParamSlider, 0);
    AddParameter(u"Midtones", 0, -100, 100, kParamSlider, 0);
    AddParameter(u"Highlights", 0, -100, 100, kParamSlider, 0);
    AddParameter(u"Reset", 0, 0, 1, kParamButton, 0);
}

void CGraphSMH::OnCreate()
{
    m_weights.Use(ToneBandWeights::kBernstein);
}

int CGraphSMH::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    double gain[3];
    for (int k = 0; k < 3; ++k)
        gain[k] = ParamWithin(*this, kShadows + k, -100, 100) * 0.01;
    // Refills the tables only when the list choice has changed since the last run; Use returns at
    // once otherwise.
    m_weights.Use(ListIndex(*this, kTransfer) == 0 ? ToneBandWeights::kBernstein : ToneBandWeights::kGaussian);
    ForEachRow(m_output, [&](BYTE* p, int width) {
        for (int x = 0; x < width; ++x, p += 4) {
            const int i = BandIndex(p);
            Hsl c = ToHsl(p[2] * kInv255, p[1] * kInv255, p[0] * kInv255);
            // Taken before the loop, so each band lifts by the room above the original lightness,
            // not above what earlier bands made of it.
            const double own = c.l;
            for (int k = 0; k < 3; ++k)
                c.l = ApplyGain(c.l, gain[k], m_weights.band[k][i], own);
            FromHsl(c, p);
        }
    });
    return 1;
}

int CGraphSMH::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawUnderName(*this, u"Tone", dc, offsetX, offsetY, currentId, zoom);
}

// The chosen transfer function is kept.
void CGraphSMH::ResetParams()
{
    SetParamValue(kShadows, 0);
    SetParamValue(kMidtones, 0);
    SetParamValue(kHighlights, 0);
}

int CGraphSMH::OnButton(int index, int)
{
    if (index == kReset)
        ResetParams();
    return 1;
}

} // namespace torvane
