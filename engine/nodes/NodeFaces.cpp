/*
 * Draws shared parts of node boxes: a box split into two named inputs, an outlined text label and
 * a centred picture. Positions and sizes are scaled by the zoom before drawing, and a null device
 * context makes each of the three draw nothing.
 */
#include "engine/nodes/NodeFaces.h"

#include "engine/WorkspacePaint.h"

namespace torvane {

namespace {

constexpr COLORREF kOutline = RGB(32, 32, 32);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The name of an input, left-aligned from just right of its pin and centred
// on the pin's height; it may run past a narrow box rather than be cut.
void InputName(WorkspacePainter& paint, CGraphNode& node, int which, const CString& text, int ox, int oy, float z)
{
    const POINT pin = node.GetInputPinPos(which);
    const int x = ViewPx(pin.x, ox, z);
    const int y = ViewPx(pin.y, oy, z);
    paint.Text(text, RECT{static_cast<LONG>(x + 6 * z), static_cast<LONG>(y - 8 * z), static_cast<LONG>(x + 200 * z),
                          static_cast<LONG>(y + 8 * z)},
               DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOCLIP);
}

} // namespace

void DrawNamedInputsBox(CGraphNode& node, CDC* dc, int ox, int oy, int currentId, float z, const CString& first,
                        const CString& second, int fontHeight)
{
    if (!dc)
        return;
    const bool current = currentId == node.m_id;
    const RECT box = node.GetScreenRect(ox, oy, z);
    {
        // The block ends the painter's life before the node draws its frame, pins and status on
        // the same device context.
        WorkspacePainter paint(dc);
        paint.Brush(current ? CGraphNode::LightenColor(node.m_color) : node.m_color);
        paint.Pen(PS_SOLID, ZoomPx(2.5f, z), kOutline);
        paint.RoundRect(box, ZoomPx(12, z));
        // Halfway down the box, in whole pixels: a top of 100 and a bottom of 161 put the divider
        // at 130.
        const int middle = box.top + (box.bottom - box.top) / 2;
        paint.Line(box.left, middle, box.right - 1, middle);
        paint.Font(ZoomPx(static_cast<float>(fontHeight), z), paint::kSystemWeight);
        paint.TextColour(kOutline);
        InputName(paint, node, 1, first, ox, oy, z);
        InputName(paint, node, 2, second, ox, oy, z);
    }
    if (current)
        node.DrawDottedFrame(dc, ox, oy, kWhite, z);
    node.DrawPins(dc, ox, oy, z);
    node.DrawStatus(dc, ox, oy, z);
}

void DrawOutlinedLabel(CDC* dc, const CString& text, int x, int cy, COLORREF colour, float z, bool endsAtX)
{
    if (!dc || text.IsEmpty())
        return;
    WorkspacePainter paint(dc);
    paint.Font(ZoomPx(-11, z), paint::kNormal);
    // Measured with the font just selected, so the font must be set first. A text 40 wide at zoom
    // 1 gives 20 + 4 = 24, a label 48 wide.
    const int half = static_cast<int>(paint.MeasureWidth(text) / 2 + 4 * z);
    // With endsAtX, x is the label's right edge, so the centre moves left by half the width;
    // otherwise x is the centre.
    const int cx = endsAtX ? x - half : x;
    const RECT label{cx - half, static_cast<LONG>(cy - 8 * z), cx + half, static_cast<LONG>(cy + 8 * z)};
    paint.NoBrush();
    paint.Pen(PS_SOLID, 0, colour);
    paint.RoundRect(label, ZoomPx(8, z));
    paint.TextColour(colour);
    paint.Text(text, label, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOCLIP);
}

void DrawPictureCentred(CQuickBitmap& picture, CDC* dc, const RECT& area, float z, int shiftX)
{
    if (!dc || !picture.IsValid())
        return;
    const int width = static_cast<int>(picture.GetWidth() * z);
    const int height = static_cast<int>(picture.GetHeight() * z);
    // A small zoom can truncate a side to 0, which leaves nothing to draw.
    if (width <= 0 || height <= 0)
        return;
    // A picture 30 wide in an area of 100 starts 35 in; one larger than the area overhangs it on
    // both sides. The shift is added unscaled, in device pixels.
    const int left = area.left + (area.right - area.left - width) / 2 + shiftX;
    const int top = area.top + (area.bottom - area.top - height) / 2;
    picture.EnableGdiCache();
    picture.Draw(dc, left, top, width, height);
}

} // namespace torvane
