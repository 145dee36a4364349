// The pencils: the stroke is the view's stroke points, which the free path
// is made from.

#include "view/tools/PencilTool.h"

#include "view/BandDC.h"
#include "view/VistrelView.h"
#include "view/tools/StrokeItems.h"

#include <vector>

namespace {

// The near-start cursor of a pencil waits for a stroke of more points.
constexpr int kPencilCloseCount = 5;

}  // namespace

void PencilTool::DrawStrokeBand()
{
    if (!view.m_hWnd || view.strokePoints.GetCount() < 2) return;
    std::vector<POINT> points;
    points.reserve(static_cast<size_t>(view.strokePoints.GetCount()));
    for (const CBezierItem* item : StrokeItems(view.strokePoints)) points.push_back(ItemPoint(*item));
    // Segment by segment, as the moves drew it, so that it erases exactly.
    BandDC band(view, PS_SOLID);
    for (size_t n = 1; n < points.size(); ++n) {
        band.dc.MoveTo(points[n - 1]);
        band.dc.LineTo(points[n]);
    }
}

void PencilTool::Press(const ToolInput& in)
{
    const CPoint p = in.canvas;
    view.FreeStrokePoints();
    view.strokePoints.AddTail(new CBezierItem(p.x, p.y));
    start = p;
    view.dragAnchor = p;
    view.BeginDrag();
    view.nodeState = 0;
    DrawStrokeBand();
}

void PencilTool::Move(const ToolInput& in)
{
    if (!view.dragging) return;
    const CPoint p = in.canvas;
    // Erasing the whole stroke and drawing it again one point longer leaves
    // what drawing only the new segment leaves, at a cost that does not grow
    // with the stroke.
    if (view.m_hWnd) {
        BandDC band(view, PS_SOLID);
        band.dc.MoveTo(view.dragAnchor);
        band.dc.LineTo(p);
    }
    view.strokePoints.AddTail(new CBezierItem(p.x, p.y));
    if (!NearStart(p, start)) {
        if (view.nodeState) {
            view.nodeState = 0;
            view.UpdateToolCursor();
        }
    } else if (view.strokePoints.GetCount() > kPencilCloseCount) {
        if (!view.nodeState) {
            view.nodeState = 1;
            view.UpdateToolCursor();
        }
    } else {
        view.nodeState = 0;
    }
    view.dragAnchor = p;
}

void PencilTool::Release(const ToolInput& in)
{
    if (!view.dragging) return;
    view.EndDrag();
    view.nodeState = 0;
    view.UpdateToolCursor();
    DrawStrokeBand();
    const CPoint p = in.canvas;
    view.strokePoints.AddTail(new CBezierItem(p.x, p.y));
    // No minimum count: a short stroke ended at its start still closes.
    view.InsertFreePath(NearStart(p, start) ? TRUE : FALSE);
}
