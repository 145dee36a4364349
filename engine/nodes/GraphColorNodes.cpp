/*
 * Recolours images one pixel at a time, with no pixel looking at its neighbours. A constructor
 * adds the parameters in the order of its class's Param enum, because Process and the reset
 * methods address them by those indexes. Process returns 0 when the input check or copy fails;
 * otherwise it reads the parameters and walks rows of four-byte pixels in B, G, R, A order. Where
 * a formula is costly, its results go into a table first and the pixel loop only looks them up.
 * Reset values are separate from the constructor defaults and often differ from them.
 */
#include "engine/nodes/GraphColorNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/GraphViewNode.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodePixels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace torvane {

namespace {

constexpr double kColorMax = 16777215;
constexpr double kDefaultColorExtra = 0x969387;

// The byte of a COLORREF (0x00BBGGRR) that goes to pixel byte 0, 1 or 2 (B, G, R).
inline int ColorByte(int colour, int pixelByte)
{
    // For 0x008000, pixel byte 1 shifts by 8 and gives 0x80; pixel byte 0 shifts by 16 and gives
    // the blue part, 0.
    return (colour >> (8 * (2 - pixelByte))) & 0xFF;
}

} // namespace

// Desaturate ----------------------------------------------------------------------------

CGraphBW::CGraphBW()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Desaturate image while allowing you to set the weighting of the channels. The default weighting "
                    u"is the common intensity formula that heavily favors green channel";
    m_keywords = u"bw";
    AddParameter(u"Desaturation %", 100, 0, 100, kParamSlider, 0);
    AddParameter(u"Color Weights", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Red", 0.2126, 0, 1, kParamSlider, 0);
    AddParameter(u"Green", 0.7152, 0, 1, kParamSlider, 0);
    AddParameter(u"Blue", 0.0722, 0, 1, kParamSlider, 0);
    AddParameter(u"Reset", 1, 0, 1, kParamButton, 0);
}

int CGraphBW::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    // Strength becomes a whole number of 255ths, cut down: 50 % gives 127, 100 % exactly 255. At
    // 127 a grey of 100 over a channel of 200 mixes to (12700 + 25600) >> 8 = 149.
    const int a = static_cast<int>(ParamWithin(*this, kAmount, 0, 100) * 0.01 * 255);
    double r = ParamWithin(*this, kRed, 0, 1);
    double g = ParamWithin(*this, kGreen, 0, 1);
    double b = ParamWithin(*this, kBlue, 0, 1);
    const double sum = r + g + b;
    // Only the ratio of the weights counts: 1, 1, 1 becomes a third each, so raising all sliders
    // together does not brighten the grey. All zero would divide by zero, so equal weights step
    // in.
    if (sum > 0) {
        r /= sum;
        g /= sum;
        b /= sum;
    } else {
        r = g = b = 0.3333;
    }
    ForEachRow(m_output, [&](BYTE* p, int width) {
        for (int x = 0; x < width; ++x, p += 4) {
            const int y = StoreByte(p[2] * r + p[1] * g + p[0] * b);
            // Full strength stores the grey directly; through the mix below, a grey of 255 would
            // come out as 254.
            if (a == 255) {
                p[0] = p[1] = p[2] = static_cast<BYTE>(y);
                continue;
            }
            // The mix divides by 256, so 0 % still darkens 255 to 254.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<BYTE>(std::min(255, (a * y + (255 - a) * p[c]) >> 8));
        }
    });
    return 1;
}

// Puts back the values the constructor set. The arguments are ignored, since this node has just
// one button.
int CGraphBW::OnButton(int, int)
{
    SetParamValue(kAmount, 100);
    SetParamValue(kRed, 0.2126);
    SetParamValue(kGreen, 0.7152);
    SetParamValue(kBlue, 0.0722);
    return 1;
}

// Gamma Saturation ------------------------------------------------------------------------

CGraphGammaSat::CGraphGammaSat()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Increase Saturation by changing gamma of color differential";
    AddParameter(u"Effect", 20, 0, 100, kParamSlider, 0);
    AddParameter(u"All Colors|Blue Light|Red Light|Green Light", 0, 0, 3, kParamSelector, 0);
}

int CGraphGammaSat::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    // The exponent runs from 1, which changes nothing, to 5; the default effect of 20 gives 1.8.
    const double k = 1 + 4 * ParamWithin(*this, kEffect, 0, 100) * 0.01;
    const int mode = ListIndex(*this, kMode);
    // Every result M·(c/M)^k + 0.5 of a largest channel M and another c ≤ M,
    // made once per call: the pixels then only look them up.
    std::vector<BYTE> table(256 * 256, 0);
    // Each band fills its own rows, so workers do not write the same bytes. Row 0 is skipped
    // because c / top would divide by zero, and its zeros already suit a black pixel. Entries with
    // c > m stay 0 and are not read, as the leader is the largest channel. With k = 1.8, M = 200
    // and c = 100 give 57.
    CWorkerPool::Shared().ForBands(256, 16, [&](size_t first, size_t last) {
        for (size_t m = std::max<size_t>(first, 1); m < last; ++m) {
            const double top = static_cast<double>(m);
            for (size_t c = 0; c <= m; ++c)
                table[m * 256 + c] = static_cast<BYTE>(static_cast<int>(top * std::pow(c / top, k) + 0.5));
        }
    });
    // The channel (pixel byte) that leads, or -1 when this mode leaves the pixel.
    auto leader = [mode](const BYTE* p) {
        const int b = p[0], g = p[1], r = p[2];
        switch (mode) {
        case 1: return b >= r && b >= g ? 0 : -1;
        case 2: return r >= g && r >= b ? 2 : -1;
        case 3: return g >= r && g >= b ? 1 : -1;
        // Ties go to red, then green. The choice does not affect the result, because a channel
        // equal to the leader has c / M = 1 and keeps its value.
        default: return r >= g && r >= b ? 2 : g >= r && g >= b ? 1 : 0;
        }
    };
    ForEachRow(m_output, [&](BYTE* p, int width) {
        for (int x = 0; x < width; ++x, p += 4) {
            const int lead = leader(p);
            if (lead < 0)
                continue;
            const BYTE* row = &table[static_cast<size_t>(p[lead]) * 256];
            for (int c = 0; c < 3; ++c)
                if (c != lead)
                    p[c] = row[p[c]];
        }
    });
    return 1;
}

int CGraphGammaSat::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawUnderName(*this, u"GammaSat", dc, offsetX, offsetY, currentId, zoom);
}

// Leaves the colour selector alone; 56.25 makes the exponent 3.25, where a new node has 1.8.
void CGraphGammaSat::ResetParams()
{
    SetParamValue(kEffect, 56.25);
}

// Polarize ----------------------------------------------------------------------------------

CGraphPolarize::CGraphPolarize()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Create polarization effect";
    AddParameter(u"Strength", 50, 0, 100, kParamSlider, 0);
    AddParameter(u"Polarize Blue Light|Polarize Red Light|Polarize Green Light", 0, 0, 2, kParamSelector, 0);
}

int CGraphPolarize::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const double s = ParamWithin(*this, kStrength, 0, 100) * 0.01;
    const int mode = ListIndex(*this, kMode);
    // A selector past the list compares nothing: no channel moves.
    if (mode < 0 || mode > 2)
        return 1;
    const float keep = static_cast<float>(1 - s);
    // Pixel bytes of the chosen channel and of the two it is compared with.
    static constexpr int kBytes[3][3] = {{0, 2, 1}, {2, 0, 1}, {1, 2, 0}};
    const int* pick = kBytes[mode];
    ForEachRow(m_output, [&](BYTE* p, int width) {
        for (int x = 0; x < width; ++x, p += 4) {
            const int d1 = p[pick[0]] - p[pick[1]];
            const int d2 = p[pick[0]] - p[pick[2]];
            // This is how far the chosen channel stands above the mean of the other two. The one
            // offset, scaled by the strength, comes off all three channels, so it must be computed
            // before p changes. In blue mode at 50 %, B, G, R of 200, 60, 100 give an offset of
            // 120 and become 140, 0, 40. A chosen channel below that mean makes the offset
            // negative and brightens the pixel.
            const int o = static_cast<int>((d1 + d2) * 0.5);
            for (int c = 0; c < 3; ++c)
                p[c] = StoreByte((p[c] - o) * s + static_cast<double>(static_cast<float>(p[c]) * keep));
        }
    });
    return 1;
}

void CGraphPolarize::ResetParams()
{
    SetParamValue(kStrength, 51.875);
    SetParamValue(kMode, 0);
}

// Remove Alpha --------------------------------------------------------------------------------

CGraphRemoveAlpha::CGraphRemoveAlpha()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Either fully Remove the Alpha Channel from an image or remove it by composing the image against "
                    u"solid color background.";
    AddParameter(u"Remove Alpha|Compose on Solid Color", 0, 0, 1, kParamSelector, 0);
    AddParameter(u"Color ", 0, 0, kColorMax, kParamColor, kDefaultColorExtra);
}

int CGraphRemoveAlpha::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const bool compose = ListIndex(*this, kMode) != 0;
    const int colour = static_cast<int>(ParamWithin(*this, kColor, 0, kColorMax));
    const int k[3] = {ColorByte(colour, 0), ColorByte(colour, 1), ColorByte(colour, 2)};
    ForEachRow(m_output, [&](BYTE* p, int width) {
        for (int x = 0; x < width; ++x, p += 4) {
            // The mix has to read alpha before it is overwritten with 255. An alpha of 128 over
            // black turns 200 into 25600 >> 8 = 100. Without composing, the colour bytes stay as
            // they are, even under transparent pixels.
            if (compose) {
                const int a = p[3];
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<BYTE>((a * p[c] + (255 - a) * k[c]) >> 8);
            }
            p[3] = 255;
        }
    });
    return 1;
}

void CGraphRemoveAlpha::ResetParams()
{
    SetParamValue(kMode, 1);
    SetParamValue(kColor, 0);
}

// Temperature Correction -------------------------------------------------------------------------

CGraphTemperature::CGraphTemperature()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Corrects Image using Kelvin temperature";
    m_keywords = u"white kelvin balance";
    // The entries follow the rows of kFactors in Process, and their number must stay
    // kTemperatures; the default index 10 is 6500K.
    AddParameter(u"3200K Tungsten|3500K After Sunrise|4300K Early Morning|4800K Daylight|5200K Carbon Arc|5400K "
                 u"Summer Noon|5800K Mid Summer|6000K Overcast|6300K Flourescent|6400K Xenon|6500K Sunlight|7100K "
                 u"Slightly Overcast|8000K Hazy Sky|8400K Foggy|8800K Slight Shade|9400K Shade|10000K Rainy "
                 u"day|12000K Twilight",
                 10, 0, kTemperatures - 1, kParamSelector, 0);
}

void CGraphTemperature::BuildTable(float factor, BYTE table[256])
{
    // Scaling has to happen in linear light, so each level is decoded from the sRGB curve,
    // multiplied and encoded again. Level 255 with factor 0.5 is about 0.735 once encoded and
    // gives 188; halving the byte itself would give 127.
    for (int i = 0; i < 256; ++i) {
        const float s = static_cast<float>(i) / 255.0f;
        const float linear = s > 0.0392768f ? std::pow((s + 0.055f) / 1.055f, 2.4f) : s / 12.92f;
        const float e = linear * factor;
        const float encoded = e > 0.00304f ? 1.055f * std::pow(e, 0.41666666f) - 0.055f : 12.92f * e;
        table[i] = StoreByte(static_cast<int>(encoded * 256.0f));
    }
}

int CGraphTemperature::Process(const CQuickBitmap* in)
{
    if (!CheckInput(in))
        return 0;
    // Factors of red, green and blue that turn each colour temperature into daylight.
    static constexpr float kFactors[kTemperatures][3] = {
        {1.0f, 0.497f, 0.1879f},     {1.0f, 0.5515f, 0.252f},     {1.0f, 0.6817f, 0.4419f},
        {1.0f, 0.7528f, 0.5675f},    {1.0f, 0.8044f, 0.6685f},    {1.0f, 0.8286f, 0.7187f},
        {1.0f, 0.874f, 0.8179f},     {1.0f, 0.8952f, 0.8666f},    {1.0f, 0.9254f, 0.9384f},
        {1.0f, 0.9351f, 0.9619f},    {1.0f, 0.9445f, 0.9853f},    {0.8923f, 0.8897f, 1.0f},
        {0.7644f, 0.8139f, 1.0f},    {0.7219f, 0.7875f, 1.0f},    {0.6856f, 0.7645f, 1.0f},
        {0.6402f, 0.7352f, 1.0f},    {0.6033f, 0.7106f, 1.0f},    {0.5187f, 0.6519f, 1.0f},
    };
    const double n = GetParamValue(kTemperature);
    // An index outside the list (or NaN) from a file leaves the plain copy.
    if (!(n >= 0 && n < kTemperatures))
        return CopyInput(in);
    const float* f = kFactors[static_cast<int>(n)];
    BYTE red[256], green[256], blue[256];
    BuildTable(f[0], red);
    BuildTable(f[1], green);
    BuildTable(f[2], blue);
    // The tables are handed over in pixel byte order, blue first, while the factors are stored red
    // first.
    return MapInputColourBytes(*this, in, blue, green, red);
}

int CGraphTemperature::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawUnderName(*this, u"Kelvin", dc, offsetX, offsetY, currentId, zoom);
}

void CGraphTemperature::ResetParams()
{
    SetParamValue(kTemperature, 0);
}

// Color Boost ---------------------------------------------------------------------------------

CGraphColorBoost::CGraphColorBoost()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Boosts color by increasing color difference. THis is not the same as saturation.";
    AddParameter(u"Color Boost", 40, 0, 150, kParamSlider, 0);
}

int CGraphColorBoost::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    // At the default 40, e is 51 and d is 408. A channel of 200 whose neighbours add up to 200
    // becomes (102000 - 10200) / 408 = 225, and one of 100 against 300 becomes 87. Greys stay put,
    // since c = v with a sum of 2v cancels to v.
    const int e = static_cast<int>(ParamWithin(*this, kBoost, 0, 150) * 0.01 * 128);
    const int d = 510 - 2 * e;
    if (d == 0)
        return 1;
    // Every result of a byte c and the sum s of the other two, made once
    // per call: the pixels look them up instead of dividing.
    constexpr int kSums = 511;
    std::vector<BYTE> boosted(256 * kSums);
    for (int c = 0; c < 256; ++c)
        for (int sum = 0; sum < kSums; ++sum)
            boosted[static_cast<size_t>(c) * kSums + sum] =
                static_cast<BYTE>(std::clamp((510 * c - e * sum) / d, 0, 255));
    const BYTE* table = boosted.data();
    ForEachRow(m_output, [&](BYTE* p, int width) {
        for (int x = 0; x < width; ++x, p += 4) {
            // All three originals are read first, because each result needs the other two
            // unchanged.
            const int b = p[0], g = p[1], r = p[2];
            p[0] = table[b * kSums + g + r];
            p[1] = table[g * kSums + b + r];
            p[2] = table[r * kSums + b + g];
        }
    });
    return 1;
}

int CGraphColorBoost::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    m_name = u"Boost";
    return CGraphNode::Draw(dc, offsetX, offsetY, currentId, zoom);
}

void CGraphColorBoost::ResetParams()
{
    // At 0, e is 0 and d is 510, so each byte maps to itself.
    SetParamValue(kBoost, 0);
}

// Tritone ---------------------------------------------------------------------------------------

CGraphTritone::CGraphTritone()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Changes image into a duo/tri-tone";
    AddParameter(u"Low", 0x000000, 0, kColorMax, kParamColor, kDefaultColorExtra);
    AddParameter(u"Mid", 0x008000, 0, kColorMax, kParamColor, kDefaultColorExtra);
    AddParameter(u"High", 0x00FFFF, 0, kColorMax, kParamColor, kDefaultColorExtra);
}

int CGraphTritone::Process(const CQuickBitmap* in)
{
    if (!CheckInput(in))
        return 0;
    const int low = static_cast<int>(ParamWithin(*this, kLow, 0, kColorMax));
    const int mid = static_cast<int>(ParamWithin(*this, kMid, 0, kColorMax));
    const int high = static_cast<int>(ParamWithin(*this, kHigh, 0, kColorMax));
    // The ramp as pixel words: level v gives B, G, R of its colour.
    uint32_t ramp[256];
    // The two halves meet at level 127, where t is 1 and the colour is exactly mid; level 128
    // starts the second half at t = 1/128, and 255 reaches high. With the default colours, level
    // 64 has a green of 128 * 64 / 127, cut to 64.
    for (int i = 0; i < 256; ++i) {
        const int from = i < 128 ? low : mid;
        const int to = i < 128 ? mid : high;
        const float t = i < 128 ? static_cast<float>(i) / 127.0f : static_cast<float>(i - 127) / 128.0f;
        uint32_t word = 0;
        for (int c = 0; c < 3; ++c) {
            const int a = ColorByte(from, c);
            const int b = ColorByte(to, c);
            word |= static_cast<uint32_t>(static_cast<int>(static_cast<float>(b - a) * t + static_cast<float>(a)))
                    << (8 * c);
        }
        ramp[i] = word;
    }
    return MapInput(*this, in, [&](const BYTE* source, BYTE* target, int width) {
        const auto* from = reinterpret_cast<const uint32_t*>(source);
        auto* to = reinterpret_cast<uint32_t*>(target);
        for (int x = 0; x < width; ++x) {
            const uint32_t w = from[x];
            // The plain mean is at most 765 / 3 = 255, so it stays inside the ramp. Ramp words
            // have an empty top byte, which the source's alpha then fills.
            const uint32_t v = ((w & 0xFF) + ((w >> 8) & 0xFF) + ((w >> 16) & 0xFF)) / 3;
            to[x] = (w & 0xFF000000u) | ramp[v];
        }
    });
}

void CGraphTritone::ResetParams()
{
    SetParamValue(kLow, 0x000000);
    SetParamValue(kMid, 0x008000);
    SetParamValue(kHigh, 0x00FFFF);
}

} // namespace torvane
