/*
 * Places one picture inside another. The margin node fills or resizes a background and pastes the
 * image over it, either shrunk to fit inside the old size or unscaled in an enlarged frame. The
 * picture-in-picture node works out its inset in full-image pixels, maps it to the current view,
 * and paints shadow, frame and picture in that order so that each covers the one before. Rows are
 * stored from the bottom up, so vertical positions count from the lower edge.
 */
#include "engine/nodes/GraphMargin.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/NodeResize.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace torvane {

void PasteBitmap(CQuickBitmap& target, const CQuickBitmap& source, int x, int y)
{
    if (!target.IsValid() || !source.IsValid())
        return;
    // Source columns first to last - 1 land inside the target: with a target 10 wide and a source
    // 8 wide, x = -3 copies columns 3 to 7 and x = 5 copies columns 0 to 4.
    const int first = std::max(0, -x);
    const int last = std::min(source.GetWidth(), target.GetWidth() - x);
    if (last <= first)
        return;
    // Rows are clipped the same way. The copy uses memcpy, so target and source must be different
    // bitmaps.
    for (int row = std::max(0, -y); row < source.GetHeight() && row + y < target.GetHeight(); ++row)
        std::memcpy(target.GetBits() + (static_cast<size_t>(row + y) * target.GetWidth() + (x + first)) * 4,
                    source.GetBits() + (static_cast<size_t>(row) * source.GetWidth() + first) * 4,
                    static_cast<size_t>(last - first) * 4);
}

// Margin ---------------------------------------------------------------------------------

CGraphMargin::CGraphMargin()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Add Margin to the Image.";
    m_keywords = u"frame border";
    AddParameter(u"How to add Margins", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Inside the Frame|Enlarge the Frame (+margins)", 0, 0, 1, kParamSelector, 0);
    AddParameter(u"Margin Left", 50, 0, 4000, kParamInteger, 0);
    AddParameter(u"Margin Right", 50, 0, 4000, kParamInteger, 0);
    AddParameter(u"Margin Top", 50, 0, 4000, kParamInteger, 0);
    AddParameter(u"Margin Bottom", 50, 0, 4000, kParamInteger, 0);
    AddParameter(u"Set Margins the Same size", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Solid Background", 1, 0, 1, kParamOnOff, 9);
    AddParameter(u"BG Color", 0, 0, 16777215, kParamColor, 9868167);
    AddParameter(u"Background from 2nd Node", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"If Enlarging Frame, the margin will not appear on the preview, only on the final export.", 0, 0, 3,
                 kParamInfoText, 0);
}

CGraphMargin::Margins CGraphMargin::ReadMargins() const
{
    // With one size for all, each side reads the left margin, whatever the others hold.
    const bool same = IsParamOn(kSame) != 0;
    auto margin = [&](int index) {
        // The fraction is dropped before scaling and again after it: 51 at scale 0.5 gives 25.
        const double v = std::trunc(GetParamValue(same ? kLeft : index)) * m_view.scale;
        // Stored values beyond the range are held to it.
        return static_cast<int>(std::clamp(v, 0.0, 4000.0));
    };
    return {margin(kLeft), margin(kRight), margin(kTop), margin(kBottom)};
}

int CGraphMargin::Process(const CQuickBitmap* in)
{
    if (!CheckInput(in))
        return 0;
    const Margins m = ReadMargins();
    const COLORREF colour = static_cast<COLORREF>(GetParamValue(kColour));
    // Without a solid background the margins are filled with alpha 0 and so are transparent.
    const BYTE alpha = IsParamOn(kSolid) ? 255 : 0;
    // Values other than kEnlarge count as inside. Enlarging an 800 x 600 image by 50 on each side
    // at scale 1 makes it 900 x 700.
    if (static_cast<int>(GetParamValue(kHow)) == kEnlarge) {
        m_output.Create(m.left + m.right + in->GetWidth(), m.top + m.bottom + in->GetHeight());
        m_output.CopyExtraFrom(*in);
        // Fill covers the whole bitmap, so it has to come before the paste.
        m_output.Fill(colour, alpha);
        PasteBitmap(m_output, *in, m.left, m.bottom);
        return 1;
    }
    CQuickBitmap inner;
    MakeResizedCopy(this, &inner, in, in->GetWidth() - m.right - m.left, in->GetHeight() - m.bottom - m.top);
    m_output.CopyFrom(*in);
    m_output.Fill(colour, alpha);
    // Margins that meet or cross leave no room, for example 50 + 50 on a width of 80, and the
    // output is then background only.
    if (in->GetWidth() - m.right - m.left > 0 && in->GetHeight() - m.bottom - m.top > 0)
        PasteBitmap(m_output, inner, m.left, m.bottom);
    return 1;
}

int CGraphMargin::ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b)
{
    if (!CheckInputs(a, b))
        return 0;
    const Margins m = ReadMargins();
    const int wa = a->GetWidth();
    const int ha = a->GetHeight();
    if (static_cast<int>(GetParamValue(kHow)) == kEnlarge) {
        // The second input is stretched over the whole enlarged frame; the solid switch and the
        // colour play no part with two inputs.
        MakeResizedCopy(this, &m_output, b, m.left + m.right + wa, m.top + m.bottom + ha);
        PasteBitmap(m_output, *a, m.left, m.bottom);
        return 1;
    }
    // The background is brought to the image's size before anything is
    // pasted into it, whatever size it came with.
    MakeResizedCopy(this, &m_output, b, wa, ha);
    const int innerWidth = wa - m.right - m.left;
    const int innerHeight = ha - m.bottom - m.top;
    if (innerWidth > 0 && innerHeight > 0) {
        CQuickBitmap inner;
        MakeResizedCopy(this, &inner, a, innerWidth, innerHeight);
        PasteBitmap(m_output, inner, m.left, m.bottom);
    }
    return 1;
}

void CGraphMargin::ResetParams()
{
    SetParamValue(kHow, kInside);
    // Runs over left, right, top and bottom, which must stay consecutive in the enum.
    for (int i = kLeft; i <= kBottom; ++i)
        SetParamValue(i, 50);
    SetParamValue(kSame, 0);
    SetParamValue(kSolid, 1);
    SetParamValue(kColour, 0);
    SetParamValue(kSecondInput, 0);
}

int CGraphMargin::OnParamChanged(int index)
{
    if (index == kSame) {
        const int show = IsParamOn(kSame) ? 0 : 1;
        // Right, top and bottom are switched off while ReadMargins takes them from the left one.
        for (int i = kRight; i <= kBottom; ++i)
            GetParams().ShowEntry(i, show);
    } else if (index == kSecondInput) {
        const bool second = IsParamOn(kSecondInput) != 0;
        // A second input replaces the coloured background, so the entries for it are switched off
        // along with the change of input count.
        SetNumInputs(second ? 2 : 1);
        GetParams().ShowEntry(kSolid, second ? 0 : 1);
        GetParams().ShowEntry(kColour, second ? 0 : 1);
    }
    return 0;
}

// Picture in Picture ---------------------------------------------------------------------

namespace {

struct Box {
    int x0, y0, x1, y1; // columns x0 .. x1 - 1, stored rows y0 .. y1 - 1
};

// Clips the box to the image, so callers may pass boxes that reach outside. The visitor gets the
// pixel and its image coordinates, not coordinates within the box.
template <class Visit>
void ForPixelsIn(CQuickBitmap& image, int x0, int y0, int x1, int y1, Visit visit)
{
    for (int y = std::max(0, y0); y < std::min(y1, image.GetHeight()); ++y)
        for (int x = std::max(0, x0); x < std::min(x1, image.GetWidth()); ++x)
            visit(image.GetBits() + (static_cast<size_t>(y) * image.GetWidth() + x) * 4, x, y);
}

// Scales the colour by factor / 256 and raises alpha by 255 - factor: factor 102 turns 200 into 79
// and a transparent pixel's alpha into 153. Positions outside the image are ignored. Repeated
// calls on a pixel add up.
void Darken(CQuickBitmap& image, int x, int y, int factor)
{
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
        return;
    BYTE* p = image.GetBits() + (static_cast<size_t>(y) * image.GetWidth() + x) * 4;
    for (int k = 0; k < 3; ++k)
        p[k] = static_cast<BYTE>((factor * p[k]) >> 8);
    p[3] = static_cast<BYTE>(std::min(255, p[3] + 255 - factor));
}

// A shadow size pixels right of and below the box as displayed, darkest at
// its edge, with rounded corners.
void DrawDropShadow(CQuickBitmap& image, const Box& box, int size)
{
    if (size <= 0)
        return;
    // Over size pixels the factor climbs by 153, from 102 at the edge towards 255, where the
    // shadow ends.
    const double step = 0.6 * 255 / size;
    for (int k = 0; k < size; ++k) {
        const int factor = static_cast<int>(k * step) + 102;
        // The strips stop short of the corners drawn below. For a box at least size pixels wide
        // and high no pixel is darkened twice, which would show as a darker patch.
        for (int x = box.x0 + size; x < box.x1; ++x)
            Darken(image, x, box.y0 - k, factor);
        for (int y = box.y0; y < box.y1 - size; ++y)
            Darken(image, box.x1 + k, y, factor);
    }
    for (int j = 0; j < size; ++j)
        for (int k = 0; k < size; ++k) {
            // e is the vertical distance, j the horizontal one; their root gives the round corner.
            // With size 10, j = 9 and e = 10 would give 307, so it is held to 255.
            const int e = size - k;
            const int factor = std::min(255, static_cast<int>(std::sqrt(double(j) * j + double(e) * e) * step) + 102);
            Darken(image, box.x1 + j, box.y0 - size + k, factor);
            Darken(image, box.x0 + size - 1 - j, box.y0 - size + 1 + k, factor);
            Darken(image, box.x1 + j, box.y1 - 1 - k, factor);
        }
}

// Limits the value before the cast, as converting a double outside the int range is undefined. The
// bound of 1e9 also lets two results be added without overflow.
int ToPixel(double v)
{
    return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

} // namespace

CGraphPip::CGraphPip()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Picture in Picture";
    AddParameter(u"Size", 30, 0, 100, kParamSlider, 0);
    AddParameter(u"Position", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Position", 80, 0, 100, kParamTwoValueSlider, 80);
    AddParameter(u"Add Frame", 1, 0, 1, kParamSectionSwitch, 6);
    AddParameter(u"Frame Size", 25, 0, 100, kParamSlider, 0);
    AddParameter(u"Color ", 0, 0, 16777215, kParamColor, 9868167);
    AddParameter(u"Add Drop Shadow", 0, 0, 1, kParamOnOff, 8);
    AddParameter(u"Shadow Size", 50, 0, 100, kParamSlider, 0);
}

int CGraphPip::ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b)
{
    if (!CheckInputs(a, b))
        return 0;
    m_output.CopyFrom(*a);
    // With no full size known, the first input is taken as the full image.
    if (m_view.fullWidth == 0 || m_view.fullHeight == 0) {
        m_view.fullWidth = a->GetWidth();
        m_view.fullHeight = a->GetHeight();
    }
    const double wf = m_view.fullWidth;
    const double hf = m_view.fullHeight;
    const double s = m_view.scale;
    const double z = GetParamValue(kSize) / 100;
    const double px = GetParamValue(kPosition) / 100;
    const double py = GetParamExtra(kPosition) / 100;
    const int cx = ToPixel(wf * px);
    // The vertical position counts from the top while rows count from the bottom, hence 1 - py.
    const int cy = ToPixel(hf * (1 - py));
    // For a full width of 1000, size 30 gives 301 / 2 = 150; with the centre at 80 percent the
    // inset spans 650 to 950.
    const int hw = ToPixel(wf * z + 1) / 2;
    const int hh = ToPixel(hf * z + 1) / 2;
    const double ox = ToPixel(wf * m_view.left);
    const double oy = ToPixel((1 - m_view.bottom) * hf);
    // Shifts by the view's origin and scales: at scale 0.5 with the view starting at 0, 650
    // becomes 325.
    auto mapX = [&](int e) { return ToPixel(e * s - ox * s); };
    auto mapY = [&](int e) { return ToPixel(e * s - oy * s); };
    const Box inset{mapX(cx - hw), mapY(cy - hh), mapX(cx + hw), mapY(cy + hh)};
    // An inset smaller than a pixel leaves the output a plain copy of the first input.
    if (inset.x1 - inset.x0 < 1 || inset.y1 - inset.y0 < 1)
        return 1;
    CQuickBitmap picture;
    // The size comes from the mapped edges, so the picture matches the box that is copied from it
    // below.
    MakeResizedCopy(this, &picture, b, inset.x1 - inset.x0, inset.y1 - inset.y0);
    const bool frame = IsParamOn(kFrame) != 0;
    // Follows both the view scale and the inset size: 25 at scale 1 and size 30 gives 15 pixels.
    const int frameWidth = frame ? ToPixel(GetParamValue(kFrameSize) * s * z * 2) : 0;
    const Box framed{inset.x0 - frameWidth, inset.y0 - frameWidth, inset.x1 + frameWidth, inset.y1 + frameWidth};
    if (IsParamOn(kShadow))
        DrawDropShadow(m_output, framed, ToPixel(GetParamValue(kShadowSize) * s * z * 2));
    if (frame) {
        const COLORREF colour = static_cast<COLORREF>(GetParamValue(kColour));
        ForPixelsIn(m_output, framed.x0, framed.y0, framed.x1, framed.y1, [&](BYTE* p, int, int) {
            p[0] = GetBValue(colour);
            p[1] = GetGValue(colour);
            p[2] = GetRValue(colour);
            p[3] = 255;
        });
    }
    // Indexing from the inset's corner keeps the right part of the picture when the box is
    // clipped. The second input's alpha is not used.
    ForPixelsIn(m_output, inset.x0, inset.y0, inset.x1, inset.y1, [&](BYTE* p, int x, int y) {
        std::memcpy(p, picture.GetBits() + (static_cast<size_t>(y - inset.y0) * picture.GetWidth() + (x - inset.x0)) * 4,
                    3);
        p[3] = 255;
    });
    return 1;
}

void CGraphPip::ResetParams()
{
    SetParamValue(kSize, 0);
    SetParamValue(kPosition, 30);
    // Covers the frame switch, frame size, colour and shadow switch; the shadow size keeps its
    // value.
    for (int i = kFrame; i <= kShadow; ++i)
        SetParamValue(i, 0);
}

} // namespace torvane
