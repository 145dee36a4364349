/*
 * Fills an image with a test signal, a flat colour or a picture derived from the input, depending
 * on one mode parameter. Process first copies the input, which gives the output its size, and the
 * mode then overwrites what it needs; the desaturating and channel modes work in place on that
 * copy and keep its alpha. Both bar pictures are lists of rectangles handed to one painter, which
 * measures in units of a ninth of the width. Pixels are stored blue, green, red, alpha, with the
 * bottom row first.
 */
#include "engine/nodes/GraphGenerator.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodePixels.h"
#include "engine/nodes/NodeRowLoops.h"

#include <algorithm>

namespace torvane {

namespace {

// Table colours whose red byte marks the two patterned bars.
constexpr COLORREF kRamp = 0x050505;
// PaintBars compares the whole colour with the two markers, so an ordinary bar cannot use either
// value as its colour.
constexpr COLORREF kBursts = 0x0A0A0A;

// In pixels, with right and bottom exclusive, so bars that share an edge neither overlap nor leave
// a gap.
struct Bar {
    int left, top, right, bottom;
    COLORREF colour;
};

void PaintColour(BYTE* p, COLORREF c)
{
    p[0] = BlueOf(c);
    p[1] = GreenOf(c);
    p[2] = RedOf(c);
}

// Bars in table order, a later one painting over an earlier one; y counts
// from the top row.
void PaintBars(CQuickBitmap& out, const Bar* bars, int count, int a)
{
    const int height = out.GetHeight();
    // The ramp bar is 6 * a wide, so the grey climbs from 0 to just under 255 over it. With a =
    // 100 the step is 0.425, and column 300 gets 127. If a is 0, the bars are empty and the step
    // goes unused.
    const float rampStep = static_cast<float>(255.0 / (6.0 * a));
    // Whatever no bar covers stays black, and the alpha set here is final, since the painting
    // below writes only the three colour bytes.
    out.Fill(0, 255);
    const int width = out.GetWidth();
    BYTE* const bits = out.GetBits();
    ForEachStoredRow(height, static_cast<size_t>(width) * 4, [&](int stored) {
        BYTE* row = bits + static_cast<size_t>(stored) * width * 4;
        // Stored row 0 is the bottom of the picture, while the bar tables count from the top.
        const int y = height - 1 - stored;
        for (int n = 0; n < count; ++n) {
            const Bar& bar = bars[n];
            if (y < bar.top || y >= bar.bottom)
                continue;
            const int right = std::min(bar.right, width);
            for (int x = std::max(bar.left, 0); x < right; ++x) {
                BYTE* p = row + static_cast<size_t>(x) * 4;
                // Patterns are measured from the bar's own left edge, so they start the same
                // wherever the bar stands.
                const int d = x - bar.left;
                if (bar.colour == kRamp) {
                    const int v = static_cast<int>(std::min(255.0f, d * rampStep));
                    p[0] = p[1] = p[2] = static_cast<BYTE>(v);
                } else if (bar.colour == kBursts) {
                    // Stripes widen from left to right, with periods of 2, 4, 6 and 8 pixels. The
                    // first three sections are one unit wide; the last takes the rest of the bar.
                    // A boundary column such as d = a still belongs to the section on its left.
                    bool white;
                    if (d > 3 * a)
                        white = d % 8 < 4;
                    else if (d > 2 * a)
                        white = d % 6 < 3;
                    else if (d > a)
                        white = d % 4 < 2;
                    else
                        white = d % 2 == 0;
                    p[0] = p[1] = p[2] = white ? 255 : 0;
                } else {
                    PaintColour(p, bar.colour);
                }
            }
        }
    });
}

// Rounds down, so nine units may fall short of the width: 1000 gives 111, the bars cover 999
// columns and the last column stays black.
int BarUnit(int width)
{
    return static_cast<int>(width * 0.1111111111111111);
}

} // namespace

CGraphGenerator::CGraphGenerator()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"A great tool than can generate different visible signals and can be used to adjust or debug the "
                    u"flow.<br>It can also be used as a remote object that simply generates the copy of the input "
                    u"image.";
    // The items must keep the order of enum Mode, whose values Process switches on.
    AddParameter(u"Test Bars|CheckBoard Black/White|CheckBoard Gray|Spectrum|Input Image|Desaturated Input "
                 u"Image|Desaturated Negative|Input Red Channel|Input Green Channel|Input Blue Channel|Solid "
                 u"Color|Transparent Image|Vectorscope Calibration",
                 0, 0, 12, kParamSelector, 0);
    AddParameter(u"Color", 0, 0, 0, kParamLabel, 0);
    AddParameter(u"Set Color", 0, 0, 16777215, kParamColor, 0);
}

void CGraphGenerator::DrawTestBars(CQuickBitmap& out)
{
    const int H = out.GetHeight();
    const int a = BarUnit(out.GetWidth());
    // The bands end at b, h, e and H: a height of 1000 gives 583, 683, 783 and 1000.
    const int b = static_cast<int>(H * 0.5833), g = static_cast<int>(H * 0.1);
    const int h = b + g, e = b + 2 * g;
    // Colours are COLORREF values with red in the lowest byte, so 0x00C0C0 is yellow and 0xC00000
    // blue. The cell from a to 2 * a between h and e has no entry and keeps the black background.
    const Bar bars[] = {
        {0, 0, a, b, 0x666666},         {a, 0, 2 * a, b, 0xC0C0C0},     {2 * a, 0, 3 * a, b, 0x00C0C0},
        {3 * a, 0, 4 * a, b, 0xC0C000}, {4 * a, 0, 5 * a, b, 0x00C000}, {5 * a, 0, 6 * a, b, 0xC000C0},
        {6 * a, 0, 7 * a, b, 0x0000C0}, {7 * a, 0, 8 * a, b, 0xC00000}, {8 * a, 0, 9 * a, b, 0x666666},
        {0, b, a, h, 0xFFFF00},         {a, b, 2 * a, h, 0xFFFFFF},     {8 * a, b, 9 * a, h, 0xFF0000},
        {0, h, a, e, 0x00FFFF},         {8 * a, h, 9 * a, e, 0x0000FF}, {2 * a, b, 8 * a, h, 0xC0C0C0},
        {2 * a, h, 8 * a, e, kRamp},    {0, e, a, H, 0x202020},         {8 * a, e, 9 * a, H, 0x202020},
        {a, e, 2 * a, H, 0x000000},     {2 * a, e, 3 * a, H, 0xFFFFFF}, {3 * a, e, 8 * a, H, kBursts},
    };
    PaintBars(out, bars, 21, a);
}

// Uses the seven colours of the upper test bars over the full height, between a black bar on
// either side.
void CGraphGenerator::DrawCalibrationBars(CQuickBitmap& out)
{
    const int H = out.GetHeight();
    const int a = BarUnit(out.GetWidth());
    static const COLORREF colours[9] = {0x000000, 0xC0C0C0, 0x00C0C0, 0xC0C000, 0x00C000,
                                        0xC000C0, 0x0000C0, 0xC00000, 0x000000};
    Bar bars[9];
    for (int i = 0; i < 9; ++i)
        bars[i] = {i * a, 0, (i + 1) * a, H, colours[i]};
    PaintBars(out, bars, 9, a);
}

// The channel rises from m1 to m2 over hues 0 to 60, holds until 180, falls back by 240 and then
// stays at m1. Only one turn is added or removed, so hue must lie within -360..720; the spectrum
// passes -120 up to 480.
int CGraphGenerator::HslChannel(double m1, double m2, double hue)
{
    if (hue > 360)
        hue -= 360;
    else if (hue < 0)
        hue += 360;
    double v = m1;
    if (hue < 60)
        v = m1 + (m2 - m1) * hue / 60;
    else if (hue < 180)
        v = m2;
    else if (hue < 240)
        v = m1 + (m2 - m1) * (240 - hue) / 60;
    return static_cast<int>(v * 255);
}

int CGraphGenerator::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int W = m_output.GetWidth(), H = m_output.GetHeight();
    BYTE* bits = m_output.GetBits();
    const int mode = ItemWithin(*this, kMode, 0, 12);
    switch (mode) {
    case kTestBars:
        DrawTestBars(m_output);
        break;
    case kCheckerBlackWhite:
    case kCheckerGrey: {
        const bool grey = mode == kCheckerGrey;
        m_output.FillChecker(W / 15, grey ? 0x646464 : 0x000000, grey ? 0x9C9C9C : 0xFFFFFF);
        // The copied input may carry transparency, which a test pattern must not inherit.
        m_output.SetAlpha(255);
        break;
    }
    case kSpectrum:
        ForEachStoredRow(H, static_cast<size_t>(W) * 4, [&](int y) {
            BYTE* row = bits + static_cast<size_t>(y) * W * 4;
            const double lightness = y * (0.5 / H);
            // At full saturation and lightness below one half, m1 is 0 and m2 twice the lightness.
            // Stored row 50 of 100 has lightness 0.25, so its channels reach at most 127; colours
            // run from black at the bottom to nearly full at the top.
            const double m2 = 2 * lightness, m1 = 2 * lightness - m2;
            for (int x = 0; x < W; ++x, row += 4) {
                const double hue = x * (360.0 / W);
                // The channels read one curve a third of a turn apart. With m2 = 1, hue 90 gives
                // red 127, green 255 and blue 0.
                row[2] = static_cast<BYTE>(HslChannel(m1, m2, hue + 120));
                row[1] = static_cast<BYTE>(HslChannel(m1, m2, hue));
                row[0] = static_cast<BYTE>(HslChannel(m1, m2, hue - 120));
                row[3] = 255;
            }
        });
        break;
    case kInputImage:
        break;
    case kDesaturated:
    case kDesaturatedNegative: {
        const bool negative = mode == kDesaturatedNegative;
        ForEachRow(m_output, [&](BYTE* row, int width) {
            for (int x = 0; x < width; ++x, row += 4) {
                // The weights add up to 1, so the grey stays within a byte. Pure green gives 182,
                // or 73 in the negative.
                const int v = static_cast<int>(row[1] * 0.7152 + row[2] * 0.2126 + row[0] * 0.0722);
                row[0] = row[1] = row[2] = static_cast<BYTE>(negative ? 255 - v : v);
            }
        });
        break;
    }
    case kRedChannel:
    case kGreenChannel:
    case kBlueChannel: {
        // Red is byte 2 of a pixel, green byte 1, blue byte 0.
        const int source = kBlueChannel - mode;
        // Modes 7, 8 and 9 read bytes 2, 1 and 0. The chained assignment fetches the source byte
        // before it writes, so overwriting that byte does no harm.
        ForEachRow(m_output, [&](BYTE* row, int width) {
            for (int x = 0; x < width; ++x, row += 4)
                row[0] = row[1] = row[2] = row[source];
        });
        break;
    }
    case kSolidColour:
        m_output.Fill(ColourParam(*this, kSetColour), 255);
        break;
    case kTransparent:
        // The colour bytes still hold the chosen colour; only alpha makes the picture transparent.
        m_output.Fill(ColourParam(*this, kSetColour), 0);
        break;
    // Mode 12, the vectorscope bars, arrives here.
    default:
        DrawCalibrationBars(m_output);
        break;
    }
    return 1;
}

} // namespace torvane
