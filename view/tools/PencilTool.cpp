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
    if (!view.m_hWnd || drag.strokePoints.GetCount() < 2) return;
    std::vector<POINT> points;
    points.reserve(static_cast<size_t>(drag.strokePoints.GetCount()));
    for (const CBezierItem* item : StrokeItems(drag.strokePoints)) points.push_back(ItemPoint(*item));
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
    drag.FreeStrokePoints();
    drag.strokePoints.AddTail(new CBezierItem(p.x, p.y));
    start = p;
    drag.dragAnchor = p;
    view.BeginDrag();
    drag.nodeState = 0;
    DrawStrokeBand();
}

void PencilTool::Move(const ToolInput& in)
{
    if (!drag.dragging) return;
    const CPoint p = in.canvas;
    // Erasing the whole stroke and drawing it again one point longer leaves
    // what drawing only the new segment leaves, at a cost that does not grow
    // with the stroke.
    if (view.m_hWnd) {
        BandDC band(view, PS_SOLID);
        band.dc.MoveTo(drag.dragAnchor);
        band.dc.LineTo(p);
    }
    drag.strokePoints.AddTail(new CBezierItem(p.x, p.y));
    if (!NearStart(p, start)) {
        if (drag.nodeState) {
            drag.nodeState = 0;
            view.UpdateToolCursor();
        }
    } else if (drag.strokePoints.GetCount() > kPencilCloseCount) {
        if (!drag.nodeState) {
            drag.nodeState = 1;
            view.UpdateToolCursor();
        }
    } else {
        drag.nodeState = 0;
    }
    drag.dragAnchor = p;
}

void PencilTool::Release(const ToolInput& in)
{
    if (!drag.dragging) return;
    view.EndDrag();
    drag.nodeState = 0;
    view.UpdateToolCursor();
    DrawStrokeBand();
    const CPoint p = in.canvas;
    drag.strokePoints.AddTail(new CBezierItem(p.x, p.y));
    // No minimum count: a short stroke ended at its start still closes.
    view.InsertFreePath(NearStart(p, start) ? TRUE : FALSE);
}
