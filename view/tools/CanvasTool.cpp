/*
 * Gives the canvas tools their common base: each tool holds a reference to its view's drag state,
 * so what one tool writes there the view and the other tools read. Snapping picks the rules by
 * mouse event, and BeginBand uses the press rules to open an empty rectangle that later moves
 * stretch.
 */
#include "view/tools/CanvasTool.h"

#include "view/ToolCursors.h"
#include "view/VistrelView.h"

CanvasTool::CanvasTool(CVistrelView& view, const ToolTraits& traits) : view(view), drag(view.Drag()), traits(traits) {}

int CanvasTool::Cursor(const ToolCursorState& state) const { return ChooseToolCursor(state); }

CPoint SnapWithTraits(const CVistrelView& view, const ToolTraits& traits, ToolEvent event, CPoint point)
{
    const ToolSnap none{0, 0};
    const ToolSnap& snap = event == ToolEvent::Press     ? traits.pressSnap
                           : event == ToolEvent::Move    ? traits.moveSnap
                           : event == ToolEvent::Release ? traits.releaseSnap
                                                         : none;
    // Zero rules, as for a double click, return the point unchanged without asking the view.
    return snap.rules ? view.SnapPoint(point, snap.rules, snap.margin) : point;
}

CPoint CanvasTool::Snap(ToolEvent event, CPoint point) const { return SnapWithTraits(view, traits, event, point); }

void CanvasTool::BeginBand(CPoint canvas)
{
    view.BeginDrag();
    view.UpdateToolCursor();
    const CPoint p = Snap(ToolEvent::Press, canvas);
    drag.rubberRect.SetRect(p.x, p.y, p.x, p.y);
    view.ShowRectStatus(drag.rubberRect);
}
