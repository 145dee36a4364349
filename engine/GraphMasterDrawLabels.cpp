// Rounded labels of the workspace (plain, fitted to a band, outlined), the
// information card of one node and the card's picture for the drawing exports.

#include "engine/GraphMaster.h"

#include "engine/WorkspacePaint.h"

#include <algorithm>
#include <cstring>

namespace torvane {

namespace {

// Draws text labels and single node cards. Text is measured in pixels with the zoomed font, while
// the rectangles handed back are in graph units, so label sizes are worked out once for each.
// DrawLabel and DrawOutlinedLabel differ in the look they pass to PaintLabel, and DrawBandLabel
// fits its shape to a given width. A card is the node's own drawing with labels placed around it;
// GrabNode renders one into a canvas and copies the pixels out.
constexpr COLORREF kOutline = RGB(32, 32, 32);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr UINT kOneLineCentred = DT_SINGLELINE | DT_CENTER | DT_VCENTER;

// The pen width is in pixels as it stands, while the corner is in graph units and is scaled by
// PaintLabel. The fill has no effect unless filled is set.
struct LabelLook {
    bool filled;
    COLORREF fill;
    COLORREF pen;
    int penWidth;
    COLORREF text;
    int corner;
};

// With leftAligned equal to 1, x is the label's left edge, otherwise its centre; y is the middle
// of its height. Returns the covered area in graph units without the offset.
RECT PaintLabel(CDC* dc, const CString& text, int x, int y, int ox, int oy, float zoom, int leftAligned,
                const LabelLook& look)
{
    WorkspacePainter paint(dc);
    if (look.filled)
        paint.Brush(look.fill);
    else
        paint.NoBrush();
    paint.Pen(PS_SOLID, look.penWidth, look.pen);
    paint.Font(ZoomPx(-11, zoom), paint::kNormal);
    paint.TextColour(look.text);
    // The font has to be selected by now, or the width would be measured with another one.
    const int half = paint.MeasureWidth(text) / 2;
    // Half the pill's width with 5 units of padding. A text 60 pixels wide at zoom 2 gives 40, so
    // the pill is 80 pixels wide.
    const int l = static_cast<int>(5 * zoom + half);
    RECT pill;
    pill.left = leftAligned == 1 ? ViewPx(x, ox, zoom) : static_cast<int>(x * zoom - l + ox * zoom);
    pill.right = pill.left + 2 * l;
    pill.top = static_cast<int>(y * zoom - 8 * zoom + oy * zoom);
    pill.bottom = static_cast<int>((y + 8 + oy) * zoom);
    paint.RoundRect(pill, ZoomPx(static_cast<float>(look.corner), zoom));
    paint.Text(text, pill, kOneLineCentred);
    // The same half width in graph units: 30 / 2 + 5 = 20 in that example, so the result is 40
    // units wide, matching 80 pixels at zoom 2.
    const int m = static_cast<int>(half / zoom + 5);
    RECT result;
    result.left = leftAligned == 1 ? x : x - m;
    result.right = result.left + 2 * m;
    result.top = y - 8;
    result.bottom = y + 8;
    return result;
}

} // namespace

RECT CGraphMaster::DrawLabel(CDC* dc, const CString& text, int x, int y, int ox, int oy, COLORREF fill,
                             COLORREF textColour, float zoom, int leftAligned)
{
    if (!dc)
        return RECT{0, 0, 0, 0};
    // A zoom below 1 truncates the pen width to 0, which GDI draws one pixel wide.
    return PaintLabel(dc, text, x, y, ox, oy, zoom, leftAligned,
                      LabelLook{true, fill, kOutline, static_cast<int>(zoom), textColour, 12});
}

RECT CGraphMaster::DrawOutlinedLabel(CDC* dc, const CString& text, int x, int y, int ox, int oy, COLORREF colour,
                                     float zoom, int leftAligned)
{
    if (!dc)
        return RECT{0, 0, 0, 0};
    return PaintLabel(dc, text, x, y, ox, oy, zoom, leftAligned, LabelLook{false, 0, colour, 1, colour, 15});
}

// The pill fills the band when the text fits and grows past both ends when it does not. Height
// comes from the band in either case.
RECT CGraphMaster::DrawBandLabel(CDC* dc, const CString& text, const RECT& band, int ox, int oy, COLORREF fill,
                                 COLORREF textColour, float zoom)
{
    if (!dc)
        return RECT{0, 0, 0, 0};
    WorkspacePainter paint(dc);
    paint.Brush(fill);
    paint.Pen(PS_SOLID, static_cast<int>(zoom), kOutline);
    paint.Font(ZoomPx(-11, zoom), paint::kNormal);
    paint.TextColour(textColour);
    const int half = paint.MeasureWidth(text) / 2;
    const int l = static_cast<int>(5 * zoom + half);
    const int m = static_cast<int>(half / zoom + 5);
    const int bandWidth = static_cast<int>((band.right - band.left) * zoom);
    RECT pill, result;
    // At zoom 1, a band 50 wide and a half width of 45 make the pill start 20 before the band and
    // end 20 after it.
    if (2 * l > bandWidth) {
        // A text wider than the group is centred on its edge.
        pill.left = static_cast<int>(band.left * zoom - (l - bandWidth / 2) + ox * zoom);
        pill.right = pill.left + 2 * l;
        result.left = band.left + (band.right - band.left) / 2 - m;
        result.right = result.left + 2 * m;
    } else {
        pill.left = ViewPx(band.left, ox, zoom);
        // The band's ends are converted to pixels separately, so their distance can fall short of
        // bandWidth; the maximum keeps the padded text inside.
        pill.right = std::max(pill.left + 2 * l, ViewPx(band.right, ox, zoom));
        result.left = band.left;
        result.right = std::max<LONG>(band.right, band.left + 2 * m);
    }
    pill.top = ViewPx(band.top, oy, zoom);
    pill.bottom = ViewPx(band.bottom, oy, zoom);
    result.top = band.top;
    result.bottom = band.bottom;
    paint.RoundRect(pill, ZoomPx(15, zoom));
    paint.Text(text, pill, kOneLineCentred);
    return result;
}

// Node cards -----------------------------------------------------------------------------------

void CGraphMaster::DrawNodeCard(CDC* dc, int nodeId, int px, int py, float zoom, int cardMode)
{
    CGraphNode* node = nodeId ? FindNode(nodeId) : nullptr;
    if (!dc || !node)
        return;
    PaintNodeCard(dc, *node, px, py, zoom, cardMode);
}

// At zoom 1 the node's bottom left corner lands on px, py, and the labels are placed from there.
// They are drawn at scale 1 whatever the zoom.
void CGraphMaster::PaintNodeCard(CDC* dc, CGraphNode& node, int px, int py, float zoom, int cardMode)
{
    CGraphNode* shown = &node;
    // A pin shows the node it relays; when none is found it shows itself. The id label below still
    // carries the requested node's number, while selection and state come from the shown one.
    if (node.m_isPin)
        if (CGraphNode* relayed = ResolveSource(node.m_id))
            shown = relayed;
    CGraphNode& d = *shown;
    auto label = [&](const CString& text, int x, int y, int ox, int oy, COLORREF fill, COLORREF colour,
                     int leftAligned) { DrawLabel(dc, text, x, y, ox, oy, fill, colour, 1.0f, leftAligned); };

    if (d.m_isControl) {
        CGraphNode* source = d.m_input1 ? ResolveSource(d.m_input1) : nullptr;
        // No input gives "Not Linked". An input whose source cannot be resolved gets neither this
        // label nor a drawing.
        if (!d.m_input1) {
            label(u"Not Linked", 50, 0, px, py, RGB(124, 167, 123), kBlack, 0);
        } else if (source) {
            // Passes 0 where the workspace passes m_currentNode.
            source->Draw(dc, px - source->m_x, py - source->m_y - source->m_height, 0, zoom);
            label(u"Wired To", source->m_width + 10, 0, px, py - 2, RGB(124, 167, 123), kBlack, 1);
            // The value of parameter 0 is the index of the list entry to show.
            const CString linked = d.GetParamListItem(0, static_cast<int>(d.GetParamValue(0)));
            label(linked, source->m_width + 70, 0, px, py - 2, RGB(124, 124, 124), kBlack, 1);
            label(u"Controls", source->m_width / 2, 0, px, py - source->m_height - 20, RGB(100, 100, 100), kWhite, 0);
        }
    } else {
        // Set around this one Draw call and cleared straight after, so later workspace drawing
        // does not see it.
        d.m_snapshot = cardMode ? 1 : 0;
        d.Draw(dc, px - d.m_x, py - d.m_y - d.m_height, 0, zoom);
        d.m_snapshot = 0;
        // When a relayed node is shown, the pin adds its own text above it, using its parameter 1
        // as the colour.
        if (&d != &node)
            label(node.GetParamText(0), 0, 0, px, py - d.m_height - 20,
                  static_cast<COLORREF>(node.GetParamValue(1)), kWhite, 0);
        if (d.m_numOutputs > 0 && d.m_useCount > 0) {
            CString uses;
            uses.Format(u"%d", d.m_useCount);
            label(uses, 5, 0, px + d.m_width, py - d.m_height - 2, RGB(180, 132, 123), kBlack, 0);
        }
        if (d.m_maskChannel == 1 || d.m_maskChannel == 2)
            label(d.m_maskChannel == 1 ? u"Mask" : u"Alpha", 0, 0, px, py, RGB(64, 64, 64), RGB(227, 227, 175), 0);
    }
    CString id;
    id.Format(u"%d", node.m_id);
    label(id, 0, 0, px - 6, py - 60, RGB(64, 52, 64), RGB(227, 227, 175), 0);
    if (d.m_number > 0)
        label(u"Selected", d.m_width / 2, 0, px, py - d.m_height - 40, RGB(227, 175, 0), kBlack, 0);
    // States 2 and 3 are tested first, because the last branch takes every other positive value.
    if (d.m_state == 2)
        label(u"Inherited Error", d.m_width / 2, 0, px, py - d.m_height - 20, RGB(201, 99, 39), kWhite, 0);
    else if (d.m_state == 3)
        label(u"Warning", d.m_width / 2, 0, px, py - d.m_height - 20, RGB(255, 174, 130), RGB(32, 32, 32), 0);
    else if (d.m_state > 0)
        label(u"In Error", d.m_width / 2, 0, px, py - d.m_height - 20, RGB(227, 0, 0), kWhite, 0);
}

// The device context argument is not used. dst must hold width * height * 4 bytes and stays
// untouched if the node or the canvas is missing.
void CGraphMaster::GrabNode(CDC*, unsigned char* dst, int width, int height, int nodeId, COLORREF background, int x,
                            int y)
{
    CGraphNode* node = nodeId ? FindNode(nodeId) : nullptr;
    if (!dst || !node)
        return;
    DibCanvas canvas(width, height);
    if (!canvas.Bits())
        return;
    // The card shows no icon read for it; a picture read before still shows.
    const CString icon = node->m_icon;
    // Changed after the last early return, so the icon is put back on each path that clears it.
    node->m_icon = CString();
    canvas.Dc()->FillSolidRect(0, 0, width, height, background);
    DrawNodeCard(canvas.Dc(), nodeId, x, y, 1.0f, 1);
    node->m_icon = icon;
    const BYTE* bits = canvas.Bits();
    const size_t pixels = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < pixels; ++i) {
        dst[i * 4] = bits[i * 4];
        dst[i * 4 + 1] = bits[i * 4 + 1];
        dst[i * 4 + 2] = bits[i * 4 + 2];
        // The alpha byte is set here, since GDI does not maintain it in the canvas.
        dst[i * 4 + 3] = 255;
    }
}

} // namespace torvane
