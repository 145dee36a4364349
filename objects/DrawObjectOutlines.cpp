// What the view draws of an object besides its picture: the draft wireframe,
// the outlines that follow a drag, node and envelope handles, and the handles
// of a transparency gradient.

#include "objects/CurveMath.h"
#include "objects/DrawObject.h"
#include "objects/PolynomeMapping.h"

#include "platform/gdi/Gdi.h"

namespace {
constexpr COLORREF kWireframeRed = RGB(128, 0, 0);
// A package object's second frame lies this far inside the first.
constexpr int kPackageFrameInset = 2;
constexpr int kGradientHandleHalf = 4;

// rect in the logical units of mapping, turned into its device units.
CRect ToDevice(CDC* mapping, CRect rect)
{
    // Without a mapping the rectangle stays in its own units.
    if (mapping) mapping->LPtoDP(&rect);
    return rect;
}

// A square 8 units across around the truncated point: x = 100.7 gives 96 to 104.
CRect HandleAt(double x, double y)
{
    const int px = TruncToInt(x);
    const int py = TruncToInt(y);
    return CRect(px - kGradientHandleHalf, py - kGradientHandleHalf, px + kGradientHandleHalf,
                 py + kGradientHandleHalf);
}
} // namespace

void CDrawObject::DrawFast(CDC* dc)
{
    if (Hidden || !dc) return;
    const CRect inner = GetBoxRect();
    // Halved as a double so an odd width keeps its half: left 10 and width 5 give 12.5.
    const double centerX = inner.left + inner.Width() / 2.0;
    const double centerY = inner.top + inner.Height() / 2.0;
    if (IsBitmap()) {
        const CRect outer = GetOuterRect();
        const int saved = dc->SaveDC();
        // A pen of width 0 stays one pixel wide at every zoom.
        CPen pen(PS_SOLID, 0, kWireframeRed);
        dc->SelectObject(&pen);
        // Rectangle also fills with the current brush, so a hollow one leaves the background
        // visible.
        dc->SelectStockObject(HOLLOW_BRUSH);
        dc->Rectangle(&outer);
        if (IsPackage()) {
            CRect second = outer;
            second.DeflateRect(kPackageFrameInset, kPackageFrameInset);
            dc->Rectangle(&second);
        }
        // Puts the former pen back before the local one is destroyed at the end of the block.
        dc->RestoreDC(saved);
        RenderedImage.DrawHalfBlended(dc, outer.left, outer.top);
    } else if (IsBezier()) {
        Bezier.DrawRotated(dc, inner.left, inner.top, inner.Width(), inner.Height(), 0, centerX, centerY, 0);
    } else if (IsPolynome() || Type == OBJ_TEXT) {
        // Text is drawn from Polynome too, even when IsPolynome is false.
        Polynome.DrawOutlineRotated(dc, inner.left, inner.top, inner.Width(), inner.Height(), 0, centerX, centerY,
                                    FALSE);
    }
}

// Draws the path turned about the object's centre shifted by (dx, dy). The shift moves the pivot
// alone, not the box. The point from DrawRotated is returned and also stored in first, which may
// be null.
CPoint CDrawObject::DrawBezierOutline(CPoint* first, CDC* dc, int angle, int dx, int dy, CDC* mapping)
{
    const CRect inner = ToDevice(mapping, GetBoxRect());
    CPoint pivot = GetCenter() + CPoint(dx, dy);
    // Converted after the shift, because dx and dy are logical units: at a mapping of two pixels
    // per unit, a dx of 10 moves the pivot 20 pixels.
    if (mapping) mapping->LPtoDP(&pivot);
    const CPoint point =
        Bezier.DrawRotated(dc, inner.left, inner.top, inner.Width(), inner.Height(), angle, pivot.x, pivot.y, 1);
    if (first) *first = point;
    return point;
}

CPoint CDrawObject::DrawBezierOutlineRotated(CPoint* first, CDC* dc, int angle, int mode)
{
    const CRect inner = GetBoxRect();
    // This pivot keeps half units, whereas DrawBezierOutline works from a whole-number point.
    return DrawBezierOutlineRotated(first, dc, angle, inner.left + inner.Width() / 2.0,
                                    inner.top + inner.Height() / 2.0, mode);
}

// Takes no mapping: box and pivot go to dc as they are, so both must be in its units.
CPoint CDrawObject::DrawBezierOutlineRotated(CPoint* first, CDC* dc, int angle, double pivotX, double pivotY,
                                             int mode)
{
    const CRect inner = GetBoxRect();
    const CPoint point =
        Bezier.DrawRotated(dc, inner.left, inner.top, inner.Width(), inner.Height(), angle, pivotX, pivotY, mode);
    if (first) *first = point;
    return point;
}

void CDrawObject::DrawPolynomeOutlineRotated(CDC* dc, int angle, int mode)
{
    const CRect inner = GetBoxRect();
    DrawPolynomeOutlineRotated(dc, angle, inner.left + inner.Width() / 2.0, inner.top + inner.Height() / 2.0, mode);
}

void CDrawObject::DrawPolynomeOutlineRotated(CDC* dc, int angle, double pivotX, double pivotY, int mode)
{
    const CRect inner = GetBoxRect();
    // Only a mode of 1 sets the flag; other values act like 0.
    Polynome.DrawOutlineRotated(dc, inner.left, inner.top, inner.Width(), inner.Height(), angle, pivotX, pivotY,
                                mode == 1);
}

// Plain paths show their nodes; polynome text and bitmaps show envelope handles around the outer
// rectangle instead, where selected and mode play no part. Other kinds, such as a Bezier, draw
// nothing.
void CDrawObject::DrawPathNodes(CDC* dc, CDC* mapping, int selected, int mode)
{
    if (!dc) return;
    if (IsPolynome() && !IsPolynomeText()) {
        const CRect inner = ToDevice(mapping, GetBoxRect());
        // The box is converted first, so the nodes come out in device units directly. The result
        // must stay alive through the call below, which takes pointers into it.
        const MappedPath mapped =
            MapPolynomeNodes(Polynome, 0, Polynome.GetCount(), inner.left, inner.top, inner.Width(), inner.Height(), 0);
        CPolynome::DrawNodeHandles(dc, mapped.points.data(), mapped.types.data(), mapped.Count(), selected,
                                   mode == 1);
    } else if (IsPolynomeText() || IsBitmap()) {
        const CRect outer = ToDevice(mapping, GetOuterRect());
        Polynome.DrawEnvelopeHandles(dc, outer.left, outer.top, outer.Width(), outer.Height());
    }
}

bool CDrawObject::HasTransparencyGradientHandles() const
{
    return TranspType == _T("Linear.tmb") || TranspType == _T("Radial.tmb") || TranspType == _T("Bilinear.tmb");
}

// Handles that do not apply come back as empty rectangles. Positions are fractions of the outer
// rectangle and are not clamped, so a fraction above 1 lies outside it.
void CDrawObject::GetTransparencyGradientHandles(CRect& start, CRect& end, CRect& middle) const
{
    start.SetRectEmpty();
    end.SetRectEmpty();
    middle.SetRectEmpty();
    if (!HasTransparencyGradientHandles()) return;
    const CRect outer = GetOuterRect();
    const double w = outer.Width();
    const double h = outer.Height();
    // Fractions read from a damaged record still give defined positions.
    const int startX = TruncToInt(w * TranspStartX + outer.left);
    const int startY = TruncToInt(h * TranspStartY + outer.top);
    const int endX = TruncToInt(w * TranspEndX + outer.left);
    const int endY = TruncToInt(h * TranspEndY + outer.top);
    start = HandleAt(startX, startY);
    end = HandleAt(endX, endY);
    // Interpolated between the truncated end points: from 100 to 200 with TranspMiddle 0.5 the
    // centre is 150, and the square spans 146 to 154.
    middle = HandleAt(startX + (endX - startX) * TranspMiddle, startY + (endY - startY) * TranspMiddle);
}
