/*
 * Tone nodes that rework the colour bytes of a copied image: invert, brightness and contrast,
 * exposure, hard clip, threshold and a sigmoid contrast. In each, Process first calls CopyInput
 * and stops if that fails, then edits m_output in place. Apart from invert and
 * brightness/contrast, they compute 256-entry tables first, so the cost per pixel is mostly a
 * lookup. Parameters hold red, green, blue while pixels hold blue, green, red, alpha, so
 * per-channel tables are used in reverse order. Exposure and threshold can link their three
 * sliders, and some Process calls write the values they used back into the parameters.
 */
#include "engine/nodes/GraphToneNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/GraphViewNode.h"
#include "engine/nodes/NodeHistogram.h"
#include "engine/nodes/NodePixels.h"
#include "platform/imaging/KitOperations.h"

#include <algorithm>
#include <cmath>

namespace torvane {

namespace {

// Exposure and Threshold: while "All Channels Move Together" is on the first
// slider stands for all three and the other two are greyed.
void ShowLinkState(CGraphNode& node, int linkedIndex, const char16_t* linkedText, const char16_t* redText)
{
    const bool linked = node.IsParamOn(linkedIndex) != 0;
    CGraphParameter& params = node.GetParams();
    params.SetExtra(0, linked ? 30 : 0);
    params.SetText(0, linked ? linkedText : redText);
    params.ShowEntry(1, linked ? 0 : 1);
    params.ShowEntry(2, linked ? 0 : 1);
}

// The three channel values; while linked, the first for all three, written
// back so the panel and the file show what ran.
void ReadLinkedValues(CGraphNode& node, int linkedIndex, double values[3])
{
    for (int i = 0; i < 3; ++i)
        values[i] = node.GetParamValue(i);
    // The first slider overwrites the others for good: 1.5, 0, 0 becomes 1.5 three times, and
    // unlinking later doesn't bring the zeros back.
    if (node.IsParamOn(linkedIndex)) {
        values[1] = values[2] = values[0];
        node.SetParamValue(1, values[0]);
        node.SetParamValue(2, values[0]);
    }
}

} // namespace

// Invert ---------------------------------------------------------------------------

CGraphInvert::CGraphInvert()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Inverts Image - That's All.";
}

int CGraphInvert::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    ForEachRow(m_output, [](BYTE* row, int width) {
        // Whole words with the alpha byte masked out of the flip.
        auto* pixels = reinterpret_cast<uint32_t*>(row);
        for (int x = 0; x < width; ++x)
            pixels[x] ^= 0x00FFFFFFu;
    });
    return 1;
}

// Brightness && Contrast ---------------------------------------------------------------

CGraphContrast::CGraphContrast()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Brightness and Contrast settings, good for quick adjustments.";
    AddParameter(u"Brightness", 0, -100, 100, kParamSlider, 0);
    AddParameter(u"Contrast", 0, -100, 100, kParamSlider, 0);
    AddParameter(u"Apply to Luminance Only", 1, 0, 1, kParamOnOff, 0);
    AddParameter(u"Reset", 1, 0, 1, kParamButton, 0);
}

int CGraphContrast::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    // Slider percent becomes -1..1, so 50 is passed as 0.5.
    const double brightness = GetParamValue(kBrightness) * 0.01;
    const double contrast = GetParamValue(kContrast) * 0.01;
    // Both settings of the option map the three colour bytes (mode bit 0
    // leaves alpha alone); bit 3 of 9 selects nothing more. Stored effects
    // look as they always did.
    const UINT mode = IsParamOn(kLuminanceOnly) ? 9 : 1;
    // With both sliders at 0 the output stays the plain copy.
    if (brightness != 0 || contrast != 0) {
        const UINT w = static_cast<UINT>(m_output.GetWidth());
        is6_AdjustBrightnessContrast(m_output.GetBits(), w, static_cast<UINT>(m_output.GetHeight()), 4, w * 4,
                                     brightness, contrast, 0.5, 0, mode);
    }
    return 1;
}

int CGraphContrast::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    m_name = u"Bright/Contrast";
    return CGraphNode::Draw(dc, offsetX, offsetY, currentId, zoom);
}

// The node has a single button, so the index isn't looked at; the luminance option is kept.
int CGraphContrast::OnButton(int, int)
{
    SetParamValue(kBrightness, 0);
    SetParamValue(kContrast, 0);
    return 1;
}

// Exposure ---------------------------------------------------------------------------

CGraphExposure::CGraphExposure()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Change Exposure of the image either all RGB channels or each separately";
    AddParameter(u"Exposure Red", 0, -4, 4, kParamSlider, 30);
    AddParameter(u"Exposure Green", 0, -4, 4, kParamSlider, 0);
    AddParameter(u"Exposure Blue", 0, -4, 4, kParamSlider, 0);
    AddParameter(u"All Channels Move Together", 1, 0, 1, kParamOnOff, 0);
    AddParameter(u"Reset", 0, 0, 1, kParamButton, 0);
    // Linking is on from the start, so the other two sliders must be greyed before any parameter
    // changes.
    ShowLinkState(*this, kLinked, u"Exposure RGB", u"Exposure Red");
}

// Output byte for input i at exposure x, blended from fixed curves. d1 and d2 darken by squaring
// once and twice; b1 and b2 are their mirror images that brighten. For i = 128 the curves d2, d1,
// i, b1, b2 are about 16, 64, 128, 192 and 239. Exposures of -4, -2, 0, 2 and 4 land on them in
// turn, and values between are mixed linearly: x = 1 gives 159, and x = 3 gives 215. Black and
// white stay put at every exposure.
int CGraphExposure::Curve(double x, int i)
{
    const double d1 = i * i / 255.0;
    const double d2 = d1 * d1 / 255.0;
    const double b1 = 255 - (255.0 - i) * (255.0 - i) / 255.0;
    const double b2 = 255 - (255 - b1) * (255 - b1) / 255.0;
    // The clamp keeps the result a valid byte even when x lies outside -4..4 and t exceeds 1.
    auto mix = [](double p, double q, double t) { return std::clamp((1 - t) * p + t * q, 0.0, 255.0); };
    double v;
    if (x > 2)
        v = mix(b1, b2, (x - 2) / 2);
    else if (x > 0)
        v = mix(i, b1, x / 2);
    else if (x >= -2)
        v = mix(i, d1, -x / 2);
    else
        v = mix(d1, d2, -(x + 2) / 2);
    return static_cast<int>(v);
}

int CGraphExposure::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    double exposure[3];
    ReadLinkedValues(*this, kLinked, exposure);
    BYTE tables[3][256];
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 256; ++i)
            tables[c][i] = static_cast<BYTE>(Curve(exposure[c], i));
    // Tables are filled red, green, blue but handed over in the pixel's byte order.
    MapColourBytes(m_output, tables[2], tables[1], tables[0]);
    return 1;
}

void CGraphExposure::ResetParams()
{
    SetParamValue(kGreen, 0);
    SetParamValue(kBlue, 0);
    SetParamValue(kRed, 0);
}

int CGraphExposure::OnButton(int, int)
{
    SetParamValue(kRed, 0);
    SetParamValue(kGreen, 0);
    SetParamValue(kBlue, 0);
    return 1;
}

int CGraphExposure::OnParamChanged(int)
{
    ShowLinkState(*this, kLinked, u"Exposure RGB", u"Exposure Red");
    return 0;
}

// Hard Clip ---------------------------------------------------------------------------

CGraphHardClip::CGraphHardClip()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Clips the image. The Clipping Width will adjust the range of tones. Smaller width increases the "
                    u"contrast or hardness of the clipping";
    AddParameter(u"RGB|Red|Green|Blue|Alpha", 0, 0, 4, kParamSelector, 0);
    AddParameter(u"Start Clipping", 95, 0, 255, kParamSlider, 0);
    AddParameter(u"Clipping Width", 95, 0, 255, kParamSlider, 0);
    AddParameter(u"Exlusion", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Smooth Tonal Range", 1, 0, 1, kParamOnOff, -4);
    AddParameter(u"Automatic with 5% tolerance", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Desaturate Image", 0, 0, 1, kParamOnOff, 0);
}

// Finds the range between the 5% and 95% ranks of the mean brightness, from every tenth pixel of
// every tenth row. A 1000 × 500 image gives 5000 samples and rank limits of 250 and 4750.
void CGraphHardClip::FindAutomaticWindow(const CQuickBitmap& in, int& start, int& width)
{
    int hist[256] = {};
    int samples = 0;
    const int w = in.GetWidth();
    for (int y = 0; y < in.GetHeight(); y += 10) {
        const BYTE* row = in.GetBits() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; x += 10, ++samples) {
            const BYTE* p = row + static_cast<size_t>(x) * 4;
            ++hist[(p[0] + p[1] + p[2]) / 3];
        }
    }
    const HistogramWindow window =
        FindHistogramWindow(hist, static_cast<int>(0.05 * samples), static_cast<int>(0.95 * samples));
    const int low = std::clamp(window.low, 0, 255);
    const int high = std::clamp(window.high, 0, 255);
    // With low above high, start falls back to high, so the width can't turn negative and the
    // empty case below takes over.
    start = std::min(low, high);
    int end = high;
    // An image of one tone would give an empty window, so it is widened to 10: a tone of 100 gives
    // 90..100. Near black it slides up instead, as a tone of 4 gives 0..10.
    if (start == end) {
        start = end - 10;
        if (start < 0) {
            start = 0;
            end = 10;
        }
    }
    width = end - start;
}

int CGraphHardClip::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int selected = static_cast<int>(GetParamValue(kChannel));
    int start = static_cast<int>(GetParamValue(kStart));
    int width = static_cast<int>(GetParamValue(kWidth));
    const int exclusion = static_cast<int>(GetParamValue(kExclusion)) != 0 ? 255 : 0;
    const bool smooth = static_cast<int>(GetParamValue(kSmooth)) != 0;
    const bool desaturate = IsParamOn(kDesaturate) != 0;
    if (IsParamOn(kAuto)) {
        FindAutomaticWindow(*in, start, width);
        // Stored so that the sliders hold the window in use, also after the automatic mode is
        // turned off.
        SetParamValue(kStart, start);
        SetParamValue(kWidth, width);
    }
    // Follows the input at each run, because both the channel names offered and the colour of the
    // box in Draw depend on it.
    m_colorSpace = in->GetColorSpaceTag();
    GetParams().SetText(kChannel, GetChannelList(m_colorSpace, 1, 1));

    const int low = start;
    // Start 95 with width 95 ends at 190; start 200 would reach 295 and is cut to 255.
    const int high = std::min(start + width, 255);
    BYTE colour[256];
    BYTE alpha[256];
    for (int v = 0; v < 256; ++v) {
        if (smooth) {
            if (v < low) {
                colour[v] = 0;
            } else if (v >= high || low == high) {
                colour[v] = 255;
            } else {
                const float t = static_cast<float>(v - low) / static_cast<float>(high - low);
                // An S-curve from 0 to 255, flat at both ends. With a window of 100..200, 125 has
                // t = 0.25 and gives 255 · 2.5 · 0.0625, truncated to 39. A window of width 0
                // never gets here and becomes a hard step at low.
                colour[v] = static_cast<BYTE>(static_cast<int>(255.0f * (3.0f - 2.0f * t) * t * t));
            }
            alpha[v] = static_cast<BYTE>(v);
        } else {
            // Tones inside the window pass unchanged. For 95..190, 95 becomes 0, or 255 with
            // exclusion on, 96 and 190 stay, and 191 becomes 255. Exclusion has no effect in the
            // smooth mode, and alpha is clipped only in this one.
            colour[v] = alpha[v] = static_cast<BYTE>(v <= low ? exclusion : v > high ? 255 : v);
        }
    }
    if (selected < 0 || selected > 4)
        return 1;
    // Indexed by byte position, not by list entry: entry 1, red, writes byte 2, and entry 0 writes
    // the three colours but not alpha.
    const bool writes[4] = {selected == 0 || selected == 3, selected == 0 || selected == 2,
                            selected == 0 || selected == 1, selected == 4};
    ForEachRow(m_output, [&](BYTE* row, int w) {
        for (int x = 0; x < w; ++x, row += 4) {
            BYTE values[4] = {row[0], row[1], row[2], row[3]};
            // Only channels being written take the mean: with red selected, a pixel of 30, 60, 90
            // puts the table's value for 60 into red and leaves blue and green alone.
            if (desaturate)
                values[0] = values[1] = values[2] = static_cast<BYTE>((row[0] + row[1] + row[2]) / 3);
            for (int k = 0; k < 3; ++k)
                if (writes[k])
                    row[k] = colour[values[k]];
            if (writes[3])
                row[3] = alpha[values[3]];
        }
    });
    return 1;
}

int CGraphHardClip::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    m_name = u"Clip";
    m_color = GetCategoryColor(m_colorSpace, 0);
    return CGraphNode::Draw(dc, offsetX, offsetY, currentId, zoom);
}

// Opens the window to the full 0..255, which differs from a new node's 95 and 95. The switches are
// left as they are.
void CGraphHardClip::ResetParams()
{
    SetParamValue(kChannel, 0);
    SetParamValue(kStart, 0);
    SetParamValue(kWidth, 255);
}

int CGraphHardClip::OnParamChanged(int index)
{
    // The automatic mode computes start and width itself, so their sliders are shown only while it
    // is off.
    if (index == kAuto) {
        const int show = IsParamOn(kAuto) ? 0 : 1;
        GetParams().ShowEntry(kStart, show);
        GetParams().ShowEntry(kWidth, show);
    }
    return 0;
}

// Threshold ---------------------------------------------------------------------------

CGraphThreshold::CGraphThreshold()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Change the RGB image to use only black and white pixels in the channels and removing all "
                    u"midtones. (Note: using blocks that affect curves after threshold will therefore have no effect)";
    AddParameter(u"Threshold R", 128, 0, 255, kParamSlider, 30);
    AddParameter(u"Threshold G", 128, 0, 255, kParamSlider, 0);
    AddParameter(u"Threshold B", 128, 0, 255, kParamSlider, 0);
    AddParameter(u"All Channels Move Together", 1, 0, 1, kParamOnOff, 0);
    AddParameter(u"Use Intensity", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Set to Middle", 0, 0, 1, kParamButton, 0);
    ShowLinkState(*this, kLinked, u"Threshold RGB", u"Threshold R");
}

int CGraphThreshold::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    double thresholds[3];
    ReadLinkedValues(*this, kLinked, thresholds);
    BYTE tables[3][256];
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v)
            tables[c][v] = v >= thresholds[c] ? 255 : 0;
    if (IsParamOn(kIntensity)) {
        ForEachRow(m_output, [&](BYTE* row, int width) {
            for (int x = 0; x < width; ++x, row += 4) {
                // Taken before any byte is overwritten. All three channels test the same mean, so
                // linked thresholds give pure black or white: 200, 100, 30 has a mean of 110 and
                // turns black at 128.
                const int mean = (row[0] + row[1] + row[2]) / 3;
                row[0] = tables[2][mean];
                row[1] = tables[1][mean];
                row[2] = tables[0][mean];
            }
        });
    } else {
        MapColourBytes(m_output, tables[2], tables[1], tables[0]);
    }
    return 1;
}

void CGraphThreshold::ResetParams()
{
    for (int i = kRed; i <= kBlue; ++i)
        SetParamValue(i, 128);
}

int CGraphThreshold::OnButton(int index, int)
{
    if (index == kMiddle)
        ResetParams();
    return 1;
}

int CGraphThreshold::OnParamChanged(int)
{
    ShowLinkState(*this, kLinked, u"Threshold RGB", u"Threshold R");
    return 0;
}

// Non-Linear Contrast ---------------------------------------------------------------------

CGraphSigmoid::CGraphSigmoid()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Adjust contrast using non-linear function";
    m_keywords = u"Sigmoidal";
    AddParameter(u"Increase Contrast|Decrease Contrast", 0, 0, 1, kParamSelector, 0);
    AddParameter(u"Contrast", 3.25, 0, 10, kParamSlider, 0);
    AddParameter(u"Midpoint", 127, 0, 255, kParamSlider, 0);
}

int CGraphSigmoid::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const double a = GetParamValue(kContrast);
    // A contrast near 0 flattens the sigmoid until a1 - a0 and a, both divisors below, approach 0,
    // so the copy is left unchanged.
    if (a < 0.1)
        return 1;
    const double m = GetParamValue(kMidpoint) / 255;
    const bool decrease = static_cast<int>(GetParamValue(kDirection)) != 0;
    auto sigmoid = [](double t) { return 1 / (1 + std::exp(t)); };
    // The sigmoid's values at x = 0 and x = 1; with them the curve is scaled to run exactly from 0
    // to 1.
    const double a0 = sigmoid(a * m);
    const double a1 = sigmoid(a * (m - 1));
    double curve[256];
    double lo = 65535;
    double hi = 0;
    for (int i = 0; i < 256; ++i) {
        const double x = i / 255.0;
        double u;
        if (decrease) {
            // The decreasing curve is the inverse of the increasing one. The clamp holds g off 0
            // and 1, where the division or the logarithm would no longer be finite.
            const double g = std::clamp((a1 - a0) * x + a0, 0.000001, 0.999999);
            u = m - std::log(1 / g - 1) / a;
        } else {
            // Darkens below the midpoint and brightens above it. With contrast 3.25 and m = 0.5,
            // a0 is about 0.164 and a1 about 0.836, so x = 0.25 becomes about 0.213.
            u = (sigmoid(a * (m - x)) - a0) / (a1 - a0);
        }
        curve[i] = 255 * u;
        lo = std::min(lo, curve[i]);
        hi = std::max(hi, curve[i]);
    }
    BYTE table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = StoreByte(hi - lo != 0 ? (curve[i] - lo) * 255 / (hi - lo) : curve[i] * 255);
    MapColourBytes(m_output, table, table, table);
    return 1;
}

int CGraphSigmoid::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawUnderName(*this, u"NL-Contrast", dc, offsetX, offsetY, currentId, zoom);
}

void CGraphSigmoid::ResetParams()
{
    SetParamValue(kDirection, 0);
    SetParamValue(kContrast, 3.25);
}

} // namespace torvane
