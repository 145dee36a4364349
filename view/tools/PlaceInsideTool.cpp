/*
 * Picks a source and a target with a rubber line and draws the source into the target at the
 * release. The source is the current object or, without one, the selection. The state in
 * drag.linePointCount tells a press that starts the line (0) from one that continues it. The
 * release clears that state whether or not anything was placed.
 */
#include "view/tools/PlaceInsideTool.h"

#include "document/VistrelDoc.h"
#include "view/VistrelView.h"

void PlaceInsideTool::Press(const ToolInput& in)
{
    CVistrelDoc* doc = view.GetDocument();
    if (!doc) return;
    const CPoint p = in.canvas;
    drag.placeTarget = nullptr;
    CDrawObject* hit = doc->HitTestObjects(p, FALSE, TRUE);
    if (hit && hit != view.CurrentObject()) view.DrawDragPreviewOnClient(hit);
    bool groupSelected = false;
    // With no point set, this press picks the source: an object under the point, else a group,
    // whose members become the selection. Otherwise the source stays and the press only sets the
    // second point.
    if (drag.linePointCount == 0) {
        if (hit) {
            view.SetCurrentObject(hit);
        } else if (CGroup* group = doc->HitTestGroup(p)) {
            view.ClearSelectionNoRepaint();
            view.SelectGroupMembers(group);
            groupSelected = !view.SelectedObjects().empty();
            view.DrawSelectionMoveBand(view.GetSelectionRect(false).TopLeft());
            view.UpdatePanes();
        }
    }
    if (!view.CurrentObject() && !groupSelected && drag.linePointCount == 0) return;
    drag.dragAnchor = p;
    if (drag.linePointCount == 0) {
        drag.linePoints[0] = p;
        drag.linePointCount = 1;
        view.DrawReverseArrowBand(p);
    } else {
        drag.linePoints[1] = p;
        drag.linePointCount = 2;
    }
    view.BeginDrag();
    drag.rubberRect.SetRect(p.x, p.y, p.x, p.y);
    view.ShowRectStatus(drag.rubberRect);
}

void PlaceInsideTool::Move(const ToolInput& in)
{
    CVistrelDoc* doc = view.GetDocument();
    if (!doc) return;
    const CPoint p = in.canvas;
    if (drag.dragging) {
        // The band is drawn once more at its old end, then at the new one, so dragAnchor has to
        // hold the end last drawn.
        view.DrawReverseArrowBand(drag.dragAnchor);
        view.DrawReverseArrowBand(p);
        drag.dragAnchor = p;
        drag.rubberRect.right = p.x;
        drag.rubberRect.bottom = p.y;
        view.ShowRectStatus(drag.rubberRect);
    }
    CDrawObject* under = doc->HitTestObjects(p, FALSE, TRUE);
    // Acts when the object under the pointer is not the marked target. The old target is
    // invalidated to remove its preview; the current object is not marked, as it cannot be placed
    // into itself.
    if (under != drag.placeTarget) {
        if (drag.placeTarget) view.InvalidateObject(drag.placeTarget);
        drag.placeTarget = nullptr;
        if (under && under != view.CurrentObject()) {
            drag.placeTarget = under;
            view.DrawDragPreviewOnClient(under);
        }
    }
}

void PlaceInsideTool::Release(const ToolInput& in)
{
    CVistrelDoc* doc = view.GetDocument();
    view.EndDrag();
    drag.nodeState = 0;
    view.UpdateToolCursor();
    if (doc) {
        // Tested again at the release point rather than taken from placeTarget, which only serves
        // the highlight.
        CDrawObject* target = doc->HitTestObjects(in.canvas, FALSE, TRUE);
        if (CDrawObject* current = view.CurrentObject()) {
            if (target && target != current) {
                view.RenderObjectIntoBitmap(current, target);
                view.SetCurrentObject(target);
            }
        } else if (!view.SelectedObjects().empty() && target && !view.IsSelected(target)) {
            // A selected object cannot take the selection into itself.
            view.RenderSelectionIntoObject(target);
            view.ClearSelectionNoRepaint();
            view.SetCurrentObject(target);
        }
    }
    drag.placeTarget = nullptr;
    drag.linePointCount = 0;
    drag.toolMode = 0;
    drag.toolStep = 0;
    view.UpdateToolCursor();
    if (view.m_hWnd) view.Invalidate(TRUE);
}
