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
    if (!view.m_hWnd || view.linePointCount < 1) return;
    BandDC band(view);
    band.dc.MoveTo(view.linePoints[std::min(view.linePointCount, 3) - 1]);
    band.dc.LineTo(point);
}

void ArrowLineTool::Press(const ToolInput& in)
{
    const int n = view.linePointCount;
    if (n >= 3) return;
    const CPoint p = in.canvas;
    if (n > 0) DrawBand(view.dragAnchor);
    view.dragAnchor = p;
    if (n == 0)
        view.linePoints[0] = p;
    else if (n == 1)
        view.linePoints[1] = p;
    else
        view.linePoints[2] = CPoint(p.x, view.linePoints[1].y);
    view.linePointCount = n + 1;
    if (view.linePointCount < 3) DrawBand(p);
    view.BeginDrag();
    view.rubberRect.SetRect(p.x, p.y, p.x, p.y);
    view.ShowRectStatus(view.rubberRect);
}

void ArrowLineTool::Move(const ToolInput& in)
{
    if (!view.dragging || view.linePointCount < 1 || view.linePointCount >= 3) return;
    DrawBand(view.dragAnchor);
    CPoint p = in.canvas;
    // After the bend the line runs level.
    if (view.linePointCount == 2) p.y = view.dragAnchor.y;
    DrawBand(p);
    view.dragAnchor = p;
    view.rubberRect.right = p.x;
    view.rubberRect.bottom = p.y;
    CRect shown = view.rubberRect;
    shown.NormalizeRect();
    view.ShowRectStatus(shown);
}

void ArrowLineTool::Release(const ToolInput&)
{
    if (view.linePointCount < 3) return;
    view.InsertArrow();
    view.linePointCount = 0;
    view.EndDrag();
    view.UpdateToolCursor();
    view.ResetTool();
}

void ArrowLineTool::DoubleClick(const ToolInput&)
{
    if (view.linePointCount < 1) return;
    DrawBand(view.dragAnchor);
    // Two points: the end falls on the bend, so the arrow is straight.
    if (view.linePointCount == 2) view.linePoints[2] = view.linePoints[1];
    view.InsertArrow();
    view.linePointCount = 0;
    GetDocumentServices().shell->SetStatusPaneText(kRectPane, CString());
    view.EndDrag();
    view.UpdateToolCursor();
    view.ResetTool();
}
