// The curve and poly-line tools: the nodes are the view's stroke points,
// three Bézier items a node (incoming handle, node, outgoing handle).

#include "view/tools/CurveTool.h"

#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "platform/windowing/WindowApi.h"
#include "view/BandDC.h"
#include "view/VistrelView.h"
#include "view/tools/StrokeItems.h"

#include <cstdlib>

namespace {

constexpr int kPolylineTool = 32;
constexpr int kRectPane = 1;

}  // namespace

bool CurveTool::Poly() const { return view.toolMode == kPolylineTool; }

void CurveTool::SetLastNodeTangent(CPoint point)
{
    const std::vector<CBezierItem*> items = StrokeItems(view.strokePoints);
    if (items.size() < 3) return;
    const CBezierItem& node = *items[items.size() - 2];
    CBezierItem& incoming = *items[items.size() - 3];
    CBezierItem& outgoing = *items[items.size() - 1];
    outgoing.X = point.x;
    outgoing.Y = point.y;
    incoming.X = 2 * node.X - point.x;
    incoming.Y = 2 * node.Y - point.y;
}

void CurveTool::DrawBand(CPoint point, bool tangent)
{
    if (!view.m_hWnd || view.strokePoints.GetCount() < 3) return;
    const std::vector<CBezierItem*> items = StrokeItems(view.strokePoints);
    const CPoint node = ItemPoint(*items[items.size() - 2]);
    if (point == node) return;
    BandDC band(view);
    if (tangent) {
        // The node's two handles: the pointer and its mirror through the node.
        band.dc.MoveTo(2 * node.x - point.x, 2 * node.y - point.y);
        band.dc.LineTo(point);
    } else {
        // The next segment: from the last node with its outgoing handle to the pointer.
        const CPoint handle = ItemPoint(*items.back());
        const POINT curve[4] = {node, handle, point, point};
        band.dc.PolyBezier(curve, 4);
    }
}

void CurveTool::Finish(BOOL closed)
{
    view.InsertPolyline(closed);
    view.FreeStrokePoints();
    GetDocumentServices().shell->SetStatusPaneText(kRectPane, CString());
    view.ResetTool();
}

void CurveTool::Press(const ToolInput& in)
{
    const bool poly = Poly();
    CPoint p = Snap(ToolEvent::Press, in.canvas);
    view.nodeState = 0;
    bool captureStep = true;
    if (!view.strokePoints.IsEmpty()) {
        // Straight segments start where the rubber band ends.
        if (in.Shift() || poly) p = view.dragAnchor;
        DrawBand(view.dragAnchor, false);
        if (NearStart(p, start)) {
            view.EndDrag();
            Finish(TRUE);
            return;
        }
        if (in.Shift() || poly) {
            view.dragAnchor = p;
            for (int k = 0; k < 3; ++k) view.strokePoints.AddTail(new CBezierItem(p.x, p.y));
            DrawBand(p, true);
            SetLastNodeTangent(p);
            view.dragging = 0;
            captureStep = false;
        }
    } else {
        start = p;
    }
    if (captureStep) {
        view.dragAnchor = p;
        view.dragging = poly ? 0 : 1;
        if (view.m_hWnd) view.SetCapture();
        for (int k = 0; k < 3; ++k) view.strokePoints.AddTail(new CBezierItem(p.x, p.y));
        DrawBand(p, true);
    }
    view.rubberRect.SetRect(p.x, p.y, p.x, p.y);
    view.ShowRectStatus(view.rubberRect);
}

void CurveTool::Move(const ToolInput& in)
{
    if (view.dragging) {
        DrawBand(view.dragAnchor, true);
        DrawBand(in.canvas, true);
        view.dragAnchor = in.canvas;
    } else {
        if (view.strokePoints.IsEmpty()) return;
        CPoint p = Snap(ToolEvent::Move, in.canvas);
        if (in.Shift()) {
            const CPoint last = ItemPoint(*static_cast<CBezierItem*>(view.strokePoints.GetTail()));
            if (std::abs(p.y - last.y) < std::abs(p.x - last.x))
                p.y = last.y;
            else
                p.x = last.x;
        }
        DrawBand(view.dragAnchor, false);
        DrawBand(p, false);
        view.dragAnchor = p;
        const int near = NearStart(p, start) ? 1 : 0;
        if (near != view.nodeState) {
            view.nodeState = near;
            view.UpdateToolCursor();
        }
    }
    view.rubberRect.right = view.dragAnchor.x;
    view.rubberRect.bottom = view.dragAnchor.y;
    CRect shown = view.rubberRect;
    shown.NormalizeRect();
    view.ShowRectStatus(shown);
}

void CurveTool::Release(const ToolInput& in)
{
    if (!view.dragging) return;
    view.EndDrag();
    const CPoint p = Snap(ToolEvent::Release, in.canvas);
    DrawBand(view.dragAnchor, true);
    SetLastNodeTangent(p);
    view.dragAnchor = p;
    DrawBand(p, false);
    CRect shown(view.rubberRect.left, view.rubberRect.top, p.x, p.y);
    shown.NormalizeRect();
    view.ShowRectStatus(shown);
}

void CurveTool::DoubleClick(const ToolInput&)
{
    DrawBand(view.dragAnchor, false);
    view.EndDrag();
    if (view.m_hWnd && view.GetCapture() == &view) ReleaseCapture();
    Finish(FALSE);
}
