/*
 * Paints one rectangle or ellipse onto a copy of the input. Process works out the box in pixels of
 * the full image, then moves and scales it into the part being shown, so that a cropped or reduced
 * preview agrees with the final picture. With a solid background, the same shape is painted a
 * second time into a mask, which then decides where the background colour covers the picture.
 */
#include "engine/nodes/GraphPrimitive.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/NodeBuffer.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodeRowLoops.h"
#include "platform/imaging/KitGenerators.h"

#include <algorithm>

namespace torvane {

namespace {

// The shape on a picture: a rectangle mixed in, or an anti-aliased ellipse
// inside the same box.
void PaintShape(BYTE* pixels, int width, int height, int bytesPerPixel, int shape, const RECT& box,
                COLORREF colour, double opacity, BYTE alpha)
{
    // Rows are taken as tightly packed, with no padding; both the four-byte output and the
    // three-byte mask are laid out that way.
    const UINT rowBytes = static_cast<UINT>(width * bytesPerPixel);
    if (shape == CGraphPrimitive::kRectangle) {
        _is6_FillTransparentRect(pixels, width, height, bytesPerPixel, rowBytes, &box, colour, opacity, alpha);
        return;
    }
    // The ellipse is given by centre and radii, so the box is halved in whole pixels: a width of 5
    // gives a radius of 2.
    const int rx = (box.right - box.left) / 2, ry = (box.bottom - box.top) / 2;
    _is6_DrawAntiAliasedEllipse(pixels, width, height, bytesPerPixel, rowBytes, box.left + rx, box.top + ry, rx, ry,
                                colour, opacity);
}

} // namespace

CGraphPrimitive::CGraphPrimitive()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Paints simple rectangle or ellipse";
    m_keywords = u"primitive circle rectangle square";
    // Parameters are read by position through the Param enum, so the order of these calls has to
    // match it.
    AddParameter(u"Rectangle|Circle", 0, 0, 1, kParamSelector, 0);
    // One entry holds both coordinates: the value is the horizontal position and the extra number
    // the vertical one, each 50 at first.
    AddParameter(u"Item Text", 50, 0, 100, kParamTwoValueSlider, 50);
    AddParameter(u"Width %", 40, 0, 100, kParamSlider, 0);
    AddParameter(u"Height %", 20, 0, 100, kParamSlider, 0);
    AddParameter(u"Color", 0, 0, 16777215, kParamColor, 9868167);
    AddParameter(u"Opacity", 100, 0, 100, kParamSlider, 0);
    AddParameter(u"Apply to Alpha Channel", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Solid Background", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"BG Color", 0, 0, 16777215, kParamColor, 9868167);
    AddParameter(u"Remove Input Node", 0, 0, 1, kParamOnOff, 0);
}

int CGraphPrimitive::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int W = m_output.GetWidth(), H = m_output.GetHeight();
    m_view.TakeSizeWhileUnknown(W, H);
    const bool solid = IsParamOn(kSolidBackground);
    // Clears the copied picture, so only its size is used. Its alpha starts opaque under a solid
    // background and transparent otherwise.
    if (IsParamOn(kRemoveInput))
        m_output.Fill(0, solid ? 255 : 0);

    const double Wf = m_view.fullWidth, Hf = m_view.fullHeight, s = m_view.scale;
    const double X = ParamWithin(*this, kPosition, 0, 100);
    const double Y = ExtraWithin(*this, kPosition, 0, 100);
    // The vertical position is counted from the opposite end of the rows: Y = 20 in a height of
    // 500 gives row 400.
    const int cx = static_cast<int>(Wf * X / 100), cy = static_cast<int>(Hf * (1 - Y / 100));
    // Half the size, with the odd pixel rounded up: 40 percent of 1000 gives 401 / 2 = 200 in
    // whole numbers.
    const int dx = static_cast<int>(Wf * ParamWithin(*this, kWidth, 0, 100) / 100 + 1) / 2;
    const int dy = static_cast<int>(Hf * ParamWithin(*this, kHeight, 0, 100) / 100 + 1) / 2;
    const int ox = static_cast<int>(Wf * m_view.left), oy = static_cast<int>((1 - m_view.bottom) * Hf);
    // From full-image to view pixels: take off the view's origin, then scale. A box from 300 to
    // 700 in a width of 1000, seen from left 0.25 at scale 0.5, lands at 25 to 225.
    auto toViewX = [&](int x) { return static_cast<int>(x * s - ox * s); };
    auto toViewY = [&](int y) { return static_cast<int>(y * s - oy * s); };
    RECT box{toViewX(cx - dx), toViewY(cy - dy), toViewX(cx + dx), toViewY(cy + dy)};

    const int shape = ItemWithin(*this, kShape, 0, 1);
    const COLORREF colour = ColourParam(*this, kColour);
    const double opacity = ParamWithin(*this, kOpacity, 0, 100) * 0.01;
    PaintShape(m_output.GetBits(), W, H, 4, shape, box, ForBgraPixels(colour), opacity,
               IsParamOn(kToAlpha) ? 0 : 255);

    if (solid) {
        // The mask starts white and gets the shape in black at full opacity, whatever opacity the
        // shape itself has. A mask byte therefore tells how much background belongs at that pixel.
        NodeBuffer<BYTE> mask(static_cast<size_t>(W) * H * 3);
        std::fill(mask.begin(), mask.end(), 255);
        PaintShape(mask.Data(), W, H, 3, shape, box, 0, 1, 255);
        const COLORREF bg = ColourParam(*this, kBackground);
        const PixelColour back(bg);
        BYTE* const bits = m_output.GetBits();
        ForEachStoredRow(H, static_cast<size_t>(W) * 4, [&](int y) {
            BYTE* p = bits + static_cast<size_t>(y) * W * 4;
            const BYTE* m = mask.Data() + static_cast<size_t>(y) * W * 3;
            for (int x = 0; x < W; ++x, p += 4, m += 3) {
                // The three mask bytes are equal, so one is enough. On a soft ellipse edge, a byte
                // of 51 gives a = 0.2, and 100 under a background of 200 becomes about 120. Alpha
                // is left alone.
                const double a = m[0] / 255.0;
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<BYTE>(p[c] * (1 - a) + back.c[c] * a);
            }
        });
    }
    return 1;
}

void CGraphPrimitive::ResetParams()
{
    // Covers the first seven parameters only; the background settings and the input removal stay
    // as they are, so the pin count need not change here.
    const double values[] = {0, 86, 40, 20, 0, 100, 1};
    for (int i = 0; i < 7; ++i)
        SetParamValue(i, values[i]);
}

int CGraphPrimitive::OnParamChanged(int index)
{
    // The input pin disappears while the input is removed and returns when the option is switched
    // off.
    if (index == kRemoveInput)
        SetNumInputs(IsParamOn(kRemoveInput) ? 0 : 1);
    return 0;
}

} // namespace torvane
