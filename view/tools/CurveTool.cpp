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

bool CurveTool::Poly() const { return drag.toolMode == kPolylineTool; }

// The last three items are the newest node's incoming handle, the node and its outgoing handle.
// Mirroring through the node keeps the path smooth there: node (100, 100) with point (130, 90)
// puts the incoming handle at (70, 110).
void CurveTool::SetLastNodeTangent(CPoint point)
{
    const std::vector<CBezierItem*> items = StrokeItems(drag.strokePoints);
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
    if (!view.m_hWnd || drag.strokePoints.GetCount() < 3) return;
    const std::vector<CBezierItem*> items = StrokeItems(drag.strokePoints);
    const CPoint node = ItemPoint(*items[items.size() - 2]);
    // Nothing is drawn with the pointer on the node, and the erasing call skips in the same way,
    // so draws and erases stay paired.
    if (point == node) return;
    BandDC band(view);
    if (tangent) {
        // The node's two handles: the pointer and its mirror through the node.
        band.dc.MoveTo(2 * node.x - point.x, 2 * node.y - point.y);
        band.dc.LineTo(point);
    } else {
        // The next segment: from the last node with its outgoing handle to the pointer.
        const CPoint handle = ItemPoint(*items.back());
        // The second control point lies on the pointer too, as the next node has no handles yet;
        // after a corner, whose handle lies on the node, this gives a straight line.
        const POINT curve[4] = {node, handle, point, point};
        band.dc.PolyBezier(curve, 4);
    }
}

// The path is built from the stroke points, so they are freed only after InsertPolyline has used
// them.
void CurveTool::Finish(BOOL closed)
{
    view.InsertPolyline(closed);
    drag.FreeStrokePoints();
    GetDocumentServices().shell->SetStatusPaneText(kRectPane, CString());
    view.ResetTool();
}

void CurveTool::Press(const ToolInput& in)
{
    const bool poly = Poly();
    CPoint p = Snap(ToolEvent::Press, in.canvas);
    drag.nodeState = 0;
    bool captureStep = true;
    if (!drag.strokePoints.IsEmpty()) {
        // Straight segments start where the rubber band ends.
        if (in.Shift() || poly) p = drag.dragAnchor;
        // Must come before new items are added: DrawBand starts from the last node, and a new one
        // would make it miss the segment on screen.
        DrawBand(drag.dragAnchor, false);
        if (NearStart(p, start)) {
            view.EndDrag();
            Finish(TRUE);
            return;
        }
        if (in.Shift() || poly) {
            drag.dragAnchor = p;
            // A corner is three items on one point, so its handles have no length. With dragging
            // at 0 the coming Release returns early and leaves them so.
            for (int k = 0; k < 3; ++k) drag.strokePoints.AddTail(new CBezierItem(p.x, p.y));
            DrawBand(p, true);
            SetLastNodeTangent(p);
            drag.dragging = 0;
            captureStep = false;
        }
    } else {
        start = p;
    }
    if (captureStep) {
        drag.dragAnchor = p;
        // A curve node starts a drag that pulls out its handles until the release; a poly-line
        // node goes straight on to the segment preview in Move.
        drag.dragging = poly ? 0 : 1;
        if (view.m_hWnd) view.SetCapture();
        for (int k = 0; k < 3; ++k) drag.strokePoints.AddTail(new CBezierItem(p.x, p.y));
        DrawBand(p, true);
    }
    drag.rubberRect.SetRect(p.x, p.y, p.x, p.y);
    view.ShowRectStatus(drag.rubberRect);
}

void CurveTool::Move(const ToolInput& in)
{
    if (drag.dragging) {
        DrawBand(drag.dragAnchor, true);
        DrawBand(in.canvas, true);
        drag.dragAnchor = in.canvas;
    } else {
        if (drag.strokePoints.IsEmpty()) return;
        CPoint p = Snap(ToolEvent::Move, in.canvas);
        if (in.Shift()) {
            // The tail is the last node's outgoing handle, so Shift lines the pointer up with that
            // rather than the node if the node was dragged out. From (100, 100), a pointer at
            // (140, 110) becomes (140, 100).
            const CPoint last = ItemPoint(*static_cast<CBezierItem*>(drag.strokePoints.GetTail()));
            if (std::abs(p.y - last.y) < std::abs(p.x - last.x))
                p.y = last.y;
            else
                p.x = last.x;
        }
        DrawBand(drag.dragAnchor, false);
        DrawBand(p, false);
        drag.dragAnchor = p;
        const int near = NearStart(p, start) ? 1 : 0;
        // The cursor is refreshed only when the pointer enters or leaves the closing range of the
        // start.
        if (near != drag.nodeState) {
            drag.nodeState = near;
            view.UpdateToolCursor();
        }
    }
    drag.rubberRect.right = drag.dragAnchor.x;
    drag.rubberRect.bottom = drag.dragAnchor.y;
    CRect shown = drag.rubberRect;
    shown.NormalizeRect();
    view.ShowRectStatus(shown);
}

void CurveTool::Release(const ToolInput& in)
{
    if (!drag.dragging) return;
    view.EndDrag();
    const CPoint p = Snap(ToolEvent::Release, in.canvas);
    // The handle preview goes first, then the tangent is stored, then the segment preview is
    // drawn, since that one reads the stored outgoing handle.
    DrawBand(drag.dragAnchor, true);
    SetLastNodeTangent(p);
    drag.dragAnchor = p;
    DrawBand(p, false);
    CRect shown(drag.rubberRect.left, drag.rubberRect.top, p.x, p.y);
    shown.NormalizeRect();
    view.ShowRectStatus(shown);
}

void CurveTool::DoubleClick(const ToolInput&)
{
    // Takes the segment preview off the screen while the last node it starts from still exists;
    // Finish frees the nodes.
    DrawBand(drag.dragAnchor, false);
    view.EndDrag();
    if (view.m_hWnd && view.GetCapture() == &view) ReleaseCapture();
    Finish(FALSE);
}
