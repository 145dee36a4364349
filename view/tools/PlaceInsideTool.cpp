#include "view/tools/PlaceInsideTool.h"

#include "document/VistrelDoc.h"
#include "view/VistrelView.h"

void PlaceInsideTool::Press(const ToolInput& in)
{
    CVistrelDoc* doc = view.GetDocument();
    if (!doc) return;
    const CPoint p = in.canvas;
    view.placeTarget = nullptr;
    CDrawObject* hit = doc->HitTestObjects(p, FALSE, TRUE);
    if (hit && hit != view.currentObject) view.DrawDragPreviewOnClient(hit);
    bool groupSelected = false;
    if (view.linePointCount == 0) {
        if (hit) {
            view.SetCurrentObject(hit);
        } else if (CGroup* group = doc->HitTestGroup(p)) {
            view.ClearSelectionNoRepaint();
            view.SelectGroupMembers(group);
            groupSelected = !view.selectedObjects.empty();
            view.DrawSelectionMoveBand(view.GetSelectionRect(false).TopLeft());
            view.UpdatePanes();
        }
    }
    if (!view.currentObject && !groupSelected && view.linePointCount == 0) return;
    view.dragAnchor = p;
    if (view.linePointCount == 0) {
        view.linePoints[0] = p;
        view.linePointCount = 1;
        view.DrawReverseArrowBand(p);
    } else {
        view.linePoints[1] = p;
        view.linePointCount = 2;
    }
    view.BeginDrag();
    view.rubberRect.SetRect(p.x, p.y, p.x, p.y);
    view.ShowRectStatus(view.rubberRect);
}

void PlaceInsideTool::Move(const ToolInput& in)
{
    CVistrelDoc* doc = view.GetDocument();
    if (!doc) return;
    const CPoint p = in.canvas;
    if (view.dragging) {
        view.DrawReverseArrowBand(view.dragAnchor);
        view.DrawReverseArrowBand(p);
        view.dragAnchor = p;
        view.rubberRect.right = p.x;
        view.rubberRect.bottom = p.y;
        view.ShowRectStatus(view.rubberRect);
    }
    CDrawObject* under = doc->HitTestObjects(p, FALSE, TRUE);
    if (under != view.placeTarget) {
        if (view.placeTarget) view.InvalidateObject(view.placeTarget);
        view.placeTarget = nullptr;
        if (under && under != view.currentObject) {
            view.placeTarget = under;
            view.DrawDragPreviewOnClient(under);
        }
    }
}

void PlaceInsideTool::Release(const ToolInput& in)
{
    CVistrelDoc* doc = view.GetDocument();
    view.EndDrag();
    view.nodeState = 0;
    view.UpdateToolCursor();
    if (doc) {
        CDrawObject* target = doc->HitTestObjects(in.canvas, FALSE, TRUE);
        if (CDrawObject* current = view.currentObject) {
            if (target && target != current) {
                view.RenderObjectIntoBitmap(current, target);
                view.SetCurrentObject(target);
            }
        } else if (!view.selectedObjects.empty() && target && !view.IsSelected(target)) {
            // A selected object cannot take the selection into itself.
            view.RenderSelectionIntoObject(target);
            view.ClearSelectionNoRepaint();
            view.SetCurrentObject(target);
        }
    }
    view.placeTarget = nullptr;
    view.linePointCount = 0;
    view.toolMode = 0;
    view.toolStep = 0;
    view.UpdateToolCursor();
    if (view.m_hWnd) view.Invalidate(TRUE);
}
