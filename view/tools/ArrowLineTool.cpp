// The arrow line: its points are the view's line points, which the arrow
// object is made from.

#include "view/tools/ArrowLineTool.h"

#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "view/BandDC.h"
#include "view/VistrelView.h"

#include <algorithm>

namespace {

constexpr int kRectPane = 1;

}  // namespace

void ArrowLineTool::DrawBand(CPoint point)
{
    // The segment starts at the last placed point: one point gives index 0, two give index 1.
    // Since the band inverts, a second call with the same point erases the first, provided
    // linePointCount has not changed in between.
    if (!view.m_hWnd || drag.linePointCount < 1) return;
    BandDC band(view);
    band.dc.MoveTo(drag.linePoints[std::min(drag.linePointCount, 3) - 1]);
    band.dc.LineTo(point);
}

void ArrowLineTool::Press(const ToolInput& in)
{
    const int n = drag.linePointCount;
    if (n >= 3) return;
    const CPoint p = in.canvas;
    // Erased before the count goes up, because DrawBand would otherwise start from the new point
    // and leave the old segment on screen.
    if (n > 0) DrawBand(drag.dragAnchor);
    drag.dragAnchor = p;
    // The end takes only its x from the pointer: with the bend at (80, 40), a press at (150, 55)
    // stores (150, 40).
    if (n == 0)
        drag.linePoints[0] = p;
    else if (n == 1)
        drag.linePoints[1] = p;
    else
        drag.linePoints[2] = CPoint(p.x, drag.linePoints[1].y);
    drag.linePointCount = n + 1;
    if (drag.linePointCount < 3) DrawBand(p);
    view.BeginDrag();
    drag.rubberRect.SetRect(p.x, p.y, p.x, p.y);
    view.ShowRectStatus(drag.rubberRect);
}

void ArrowLineTool::Move(const ToolInput& in)
{
    if (!drag.dragging || drag.linePointCount < 1 || drag.linePointCount >= 3) return;
    DrawBand(drag.dragAnchor);
    CPoint p = in.canvas;
    // After the bend the line runs level.
    if (drag.linePointCount == 2) p.y = drag.dragAnchor.y;
    DrawBand(p);
    drag.dragAnchor = p;
    drag.rubberRect.right = p.x;
    drag.rubberRect.bottom = p.y;
    CRect shown = drag.rubberRect;
    shown.NormalizeRect();
    view.ShowRectStatus(shown);
}

void ArrowLineTool::Release(const ToolInput&)
{
    // Releases after the first two clicks return before EndDrag, so Move can go on stretching the
    // band between clicks.
    if (drag.linePointCount < 3) return;
    view.InsertArrow();
    // Press ignores clicks while three points stand, so the count must return to zero before
    // another arrow.
    drag.linePointCount = 0;
    view.EndDrag();
    view.UpdateToolCursor();
    view.ResetTool();
}

void ArrowLineTool::DoubleClick(const ToolInput&)
{
    if (drag.linePointCount < 1) return;
    DrawBand(drag.dragAnchor);
    // Two points: the end falls on the bend, so the arrow is straight.
    if (drag.linePointCount == 2) drag.linePoints[2] = drag.linePoints[1];
    view.InsertArrow();
    drag.linePointCount = 0;
    GetDocumentServices().shell->SetStatusPaneText(kRectPane, CString());
    view.EndDrag();
    view.UpdateToolCursor();
    view.ResetTool();
}
