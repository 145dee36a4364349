/*
 * Blends two images of equal size pixel by pixel, colour first and alpha second. ProcessPair
 * decides which input is the top, then gets the colour by one of three routes: a table filled once
 * per run from the byte functions, a per-pixel hue, saturation and lightness conversion, or B's
 * own colour for a type outside the list. The byte functions may leave 0..255, and MixedByte
 * brings the result back into range while it applies the opacity. ApplyTopAlpha has to come last
 * for each pixel, because it reads the blended colour from the output and weighs it by the top
 * alpha.
 */
#include "engine/nodes/GraphBlend.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/NodeInputs.h"
#include "engine/nodes/NodePixels.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace torvane {

namespace {

// 1/255 in single precision (0x3B808081), the constant of the float modes.
constexpr float kByteF = 1.0f / 255.0f;
constexpr double kByte = 0.00392156862745098;

// The per-byte blending functions, top byte t over bottom byte u, in 32-bit
// integer arithmetic ("/" truncates toward zero).
int Normal(int t, int) { return t; }
int Average(int t, int u) { return (t + u) / 2; }
int Darken(int t, int u) { return std::min(t, u); }
int Multiply(int t, int u) { return t * u / 255; }
int LinearBurn(int t, int u) { return t + u >= 255 ? t + u - 255 : 0; }
// A bottom byte of 0 is answered first because u is the divisor. For t = 200, u = 100 the quotient
// is -14080 / 100 = -140, giving 115; for t = 0 it is -652, so the result is held at 0.
int ColorBurn(int t, int u) { return u == 0 ? 0 : std::max(0, 255 + 256 * (t - 255) / u); }
int Lighten(int t, int u) { return std::max(t, u); }
// The shift divides by 256, not 255, so two zero bytes give 255 - 254 = 1.
int Screen(int t, int u) { return 255 - (((255 - t) * (255 - u)) >> 8); }
int LinearDodge(int t, int u) { return std::min(255, t + u); }
// At u = 255 the divisor would be 0. For t = 50, u = 155 the result is 12800 / 100 = 128.
int ColorDodge(int t, int u) { return u == 255 ? 255 : std::min(255, 256 * t / (255 - u)); }
// The bottom byte picks the half: t = 200 over u = 100 gives 40000 / 255 = 156, and over u = 200
// gives 255 - 23 = 232. HardLight is the same formula split on t instead.
int Overlay(int t, int u) { return u < 128 ? 2 * t * u / 255 : 255 + 2 * (t - 255) * (255 - u) / 255; }
int SoftLight(int t, int u)
{
    // Halving t and doubling it again drops its lowest bit, so 200 and 201 blend alike. In the
    // dark half u is scaled by about 0.5 at t = 0 up to 1.5 at t = 255; in the light half the
    // distance of u from 255 is scaled the other way, from 1.5 down to 0.5.
    const int h = t / 2;
    if (u < 128)
        return static_cast<int>(static_cast<float>(2 * h + 128) * (static_cast<float>(u) * kByteF));
    return static_cast<int>(255.0f - static_cast<float>(2 * (191 - h)) * static_cast<float>(255 - u) * kByteF);
}
int HardLight(int t, int u) { return t < 128 ? 2 * t * u / 255 : 255 + 2 * (t - 255) * (255 - u) / 255; }
int VividLight(int t, int u)
{
    // ColorBurn with u doubled below 128, ColorDodge above. The second divisor needs no guard, as
    // 511 - 2 * 255 is still 1.
    if (u < 128)
        return u == 0 ? 0 : std::max(0, 255 + 256 * (t - 255) / (2 * u));
    return std::min(255, 256 * t / (511 - 2 * u));
}
// Doubles the bottom byte's distance from its end or middle: t = 200, u = 100 gives 400 - 255 =
// 145, and t = 200, u = 150 gives 200 + 44 = 244.
int LinearLight(int t, int u)
{
    if (u < 128)
        return t + 2 * u >= 255 ? t + 2 * u - 255 : 0;
    return std::min(255, t + 2 * (u - 128));
}
// Caps t in the dark half and lifts it in the light half: u = 50 allows at most 100, u = 200 at
// least 144.
int PinLight(int t, int u) { return u < 128 ? std::min(t, 2 * u) : std::max(t, 2 * u - 256); }
int HardMix(int t, int u) { return VividLight(t, u) >= 128 ? 255 : 0; }
int Difference(int t, int u) { return std::abs(t - u); }
int Exclusion(int t, int u) { return t + u - 2 * t * u / 255; }
int Reflect(int t, int u) { return u == 255 ? 255 : std::min(255, t * t / (255 - u)); }
// Reflect with the two bytes exchanged, so here the guard against a zero divisor is on t.
int Glow(int t, int u) { return t == 255 ? 255 : std::min(255, u * u / (255 - t)); }
int Phoenix(int t, int u) { return std::min(t, u) - std::max(t, u) + 255; }
int Subtract(int t, int u) { return t - u; }
// Peaks at 255 where t + u is 255 and falls off on both sides: 100 and 100 give 200, 200 and 200
// give 110.
int Negation(int t, int u) { return 255 - std::abs(255 - t - u); }

// Types 0 .. 26 in list order; Add is Linear Dodge, Min Darken, Max Lighten.
constexpr int (*kByteModes[])(int, int) = {
    Normal,    Average,    Darken,    Multiply,   LinearBurn, ColorBurn, Lighten,   Screen,     LinearDodge,
    ColorDodge, Overlay,   SoftLight, HardLight,  VividLight, LinearLight, PinLight, HardMix,   Difference,
    Exclusion, Reflect,    Glow,      Phoenix,    LinearDodge, Subtract,  Negation,  Darken,     Lighten,
};
constexpr int kByteModeCount = static_cast<int>(sizeof kByteModes / sizeof kByteModes[0]);
// ProcessPair sends numbers below kByteModeCount to the table and those from kHue up to BlendHsl,
// so an entry added to kByteModes without moving kHue must stop the build.
static_assert(kByteModeCount == CGraphBlend::kHue, "the HSL types follow the byte types");

// The range is enforced after the mix, not before, so an f outside 0..255 counts in full: Subtract
// with t = 50, u = 150 gives -100, and at half opacity -50 + 75 = 25. Fractions are cut off, not
// rounded.
BYTE MixedByte(int f, int u, double opacity)
{
    const double v = f * opacity + u * (1 - opacity);
    return static_cast<BYTE>(v > 255 ? 255 : v < 0 ? 0 : static_cast<int>(v));
}

// Hue, saturation and lightness in single precision, for the HSL types only.
struct Hsl {
    float h = 0, s = 0, l = 0;
};

// All three results lie in 0..1, the hue counted in sixths from red. Equal channels return early
// with hue and saturation 0, which also keeps d from being a zero divisor. Pure blue gives l =
// 0.5, s = 1 and h = 4 / 6.
Hsl ToHsl(int r, int g, int b)
{
    const float rf = r * kByteF, gf = g * kByteF, bf = b * kByteF;
    const float mx = std::max({rf, gf, bf});
    const float mn = std::min({rf, gf, bf});
    Hsl c;
    c.l = (mx + mn) * 0.5f;
    if (mx == mn)
        return c;
    const float d = mx - mn;
    c.s = c.l < 0.5f ? d / (mx + mn) : d / ((2 - mx) - mn);
    if (rf == mx)
        c.h = (gf - bf) / d;
    else if (gf == mx)
        c.h = (bf - rf) / d + 2;
    else
        c.h = (rf - gf) / d + 4;
    c.h *= 0.16666667f;
    // Only a largest red with more blue than green gets here: (255, 0, 128) gives about -0.084,
    // wrapped to 0.916.
    if (c.h < 0)
        c.h += 1;
    return c;
}

float HueChannel(float p, float q, float t)
{
    if (t < 0)
        t += 1;
    else if (t > 1)
        t -= 1;
    const double td = t;
    if (6 * td < 1)
        return p + ((q - p) * t) * 6;
    if (2 * td < 1)
        return q;
    if (3 * td < 2)
        return p + ((q - p) * (0.6666667f - t)) * 6;
    return p;
}

void FromHsl(const Hsl& c, int rgb[3])
{
    float r = c.l, g = c.l, b = c.l;
    if (c.s != 0) {
        // q is the highest and p the lowest channel value, placed evenly about the lightness. For
        // l = 0.25, s = 0.5, h = 0 they are 0.375 and 0.125, which gives red 95 and green and blue
        // 31.
        const float q = c.l <= 0.5f ? c.l * (c.s + 1) : (c.l + c.s) - c.l * c.s;
        const float p = 2 * c.l - q;
        r = HueChannel(p, q, c.h + 0.33333334f);
        g = HueChannel(p, q, c.h);
        b = HueChannel(p, q, c.h - 0.33333334f);
    }
    rgb[0] = static_cast<int>(r * 255);
    rgb[1] = static_cast<int>(g * 255);
    rgb[2] = static_cast<int>(b * 255);
}

// F for the R, G and B bytes of an HSL type (27 .. 30).
void BlendHsl(int mode, const BYTE* top, const BYTE* bottom, int f[3])
{
    // Pixels are stored B, G, R, A, so the bytes go in from index 2 down, while f comes back in R,
    // G, B order.
    const Hsl t = ToHsl(top[2], top[1], top[0]);
    const Hsl u = ToHsl(bottom[2], bottom[1], bottom[0]);
    Hsl c;
    switch (mode) {
    // A grey top has hue 0 from ToHsl, so this type turns a coloured bottom towards red there.
    case 27: c = {t.h, u.s, u.l}; break;
    case 28: c = {u.h, t.s, u.l}; break;
    case 29: c = {t.h, t.s, u.l}; break;
    default: c = {u.h, u.s, t.l}; break;
    }
    FromHsl(c, f);
}

// The alpha step: the colour bytes of out are already written.
inline void ApplyTopAlpha(const BYTE* top, const BYTE* bottom, BYTE* out)
{
    const int at = top[3];
    // A fully transparent top gives back the whole bottom pixel, undoing the colour already
    // written to out. It also keeps a above 0 for the division below.
    if (at == 0) {
        std::copy(bottom, bottom + 4, out);
        return;
    }
    if (at == 255) {
        out[3] = 255;
        return;
    }
    const double t = at * kByte;
    const double b = bottom[3] * kByte;
    const double a = (1 - t) * b + t;
    for (int c = 0; c < 3; ++c) {
        // Both colours are weighted by their share of the coverage and the sum is divided by the
        // joint alpha. With both alphas 128, bottom 100 and blended 200, a is about 0.752, so the
        // colour becomes 166 and the alpha 191.
        const double v = ((bottom[c] * b) * (1 - t) + out[c] * t) * (1 / a);
        out[c] = static_cast<BYTE>(std::min(255, static_cast<int>(v)));
    }
    out[3] = static_cast<BYTE>(std::min(255, static_cast<int>(a * 255)));
}

} // namespace

CGraphBlend::CGraphBlend()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"A basic building block for layers, blends two images using one of the many blending types. The "
                    u"input A is the top layer and the B bottom layer.";
    AddParameter(u"Opacity", 100, 0, 100, kParamSlider, 0);
    AddParameter(u"Swap Layers", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Blending Type", 0, 0, 0, kParamLabel, 0);
    // The items must stay in the order of kByteModes followed by the four HSL types, because the
    // list index is the mode number. AppendParamText lengthens this same list and takes no
    // parameter number of its own.
    AddParameter(u"Normal|Average|Darken|Multiply|Linear Burn|Color Burn|", 0, 0, 30, kParamDropDown, 1);
    AppendParamText(kType, u"Lighten|Screen|Linear Dodge|Color Dodge|Overlay|Soft Light|Hard Light|");
    AppendParamText(kType, u"Vivid Light|Linear Light|Pin Light|Hard Mix|Difference|Exclusion|Reflect|Glow|Phoenix|"
                           u"Add|Subtract|Negation|Min|Max|Hue|Saturation|Color|Luminosity");
    AddParameter(u"space", 0, 0, 10, kParamSpace, 0);
    AddParameter(u"Commonly Used", 0, 0, 0, kParamLabel, 0);
    AddParameter(u"Normal|Multiply|Lighten", 0, 0, 3, kParamButton, 0);
    AddParameter(u"Overlay|Soft Light|Screen", 0, 0, 3, kParamButton, 0);
}

int CGraphBlend::BlendBytes(int mode, int t, int u)
{
    return mode >= 0 && mode < kByteModeCount ? kByteModes[mode](t, u) : 0;
}

int CGraphBlend::ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b)
{
    // Equal sizes are a precondition of the loop below, which uses the output's row length to step
    // through both inputs.
    if (!CheckSameSizeInputs(*this, a, b))
        return 0;
    // The output is B with the blend written over it; every byte is written below.
    PrepareOutput(m_output, *b);
    const bool swap = IsParamOn(kSwap) != 0;
    const CQuickBitmap& top = swap ? *b : *a;
    const CQuickBitmap& bottom = swap ? *a : *b;
    const double opacity = GetClampedParam(*this, kOpacity) * 0.01;
    const int mode = ListIndex(*this, kType);

    // A byte type with a fixed opacity maps each (top, bottom) pair to one
    // output byte: a 64 KiB table computed once serves every pixel.
    std::unique_ptr<BYTE[]> table;
    if (mode >= 0 && mode < kByteModeCount) {
        table.reset(new BYTE[256 * 256]);
        const auto blend = kByteModes[mode];
        // The opacity is worked into the entries, so the table holds for this run only. Top 2 over
        // bottom 3 sits at 2 * 256 + 3 = 515.
        for (int t = 0; t < 256; ++t)
            for (int u = 0; u < 256; ++u)
                table[t << 8 | u] = MixedByte(blend(t, u), u, opacity);
    }
    const BYTE* map = table.get();
    const bool hsl = mode >= kHue && mode < kModeCount;
    const size_t rowBytes = static_cast<size_t>(m_output.GetWidth()) * 4;
    const BYTE* topBits = top.GetBits();
    const BYTE* bottomBits = bottom.GetBits();
    ForEachIndexedRow(m_output, [&](int y, BYTE* out, int width) {
        const BYTE* t = topBits + y * rowBytes;
        const BYTE* u = bottomBits + y * rowBytes;
        for (int x = 0; x < width; ++x, t += 4, u += 4, out += 4) {
            if (map) {
                out[0] = map[t[0] << 8 | u[0]];
                out[1] = map[t[1] << 8 | u[1]];
                out[2] = map[t[2] << 8 | u[2]];
            } else if (hsl) {
                int f[3];
                BlendHsl(mode, t, u, f);
                out[2] = MixedByte(f[0], u[2], opacity);
                out[1] = MixedByte(f[1], u[1], opacity);
                out[0] = MixedByte(f[2], u[0], opacity);
            } else {
                // A type outside the list computes no colour: B's stays.
                const BYTE* bPixel = swap ? t : u;
                out[0] = bPixel[0];
                out[1] = bPixel[1];
                out[2] = bPixel[2];
            }
            ApplyTopAlpha(t, u, out);
        }
    });
    return 1;
}

int CGraphBlend::OnButton(int index, int value)
{
    // Both arrays follow the captions of the two button rows in the constructor, and value counts
    // buttons from 1: 2 in the second row selects Soft Light.
    static constexpr int kFirst[] = {kNormal, kMultiply, kLighten};
    static constexpr int kSecond[] = {kOverlay, kSoftLight, kScreen};
    if (value >= 1 && value <= 3) {
        if (index == kCommon1)
            SetParamValue(kType, kFirst[value - 1]);
        else if (index == kCommon2)
            SetParamValue(kType, kSecond[value - 1]);
    }
    return 1;
}

} // namespace torvane
