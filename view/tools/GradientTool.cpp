/*
 * Edits the current object's transparency gradient by dragging its handles. Press finds the handle
 * or picks another object, each Move changes the stored fractions by one step, and Release renders
 * the object and saves a snapshot. DragHandle is static and works from the view's drag state, so
 * it needs no GradientTool instance.
 */
#include "view/tools/GradientTool.h"

#include "objects/DrawObject.h"
#include "view/VistrelView.h"
#include "view/tools/EditorHandles.h"

#include <algorithm>
#include <cmath>

void GradientTool::DragHandle(CVistrelView& view, int handle, CPoint point)
{
    ToolDragState& drag = view.Drag();
    CDrawObject* object = view.CurrentObject();
    if (!drag.dragging || !object || handle < 14 || handle > 16) return;
    const CRect outer = object->GetOuterRect();
    const double W = outer.Width(), H = outer.Height();
    // The fractions below are divided by these sizes.
    if (W < 1 || H < 1) return;
    const CPoint d(point - drag.dragAnchor);
    // Ends are stored as fractions of the outer rectangle and moved in whole pixels: width 200, x
    // 0.25 and a step of 7 give 57 / 200 = 0.285.
    auto moveEnd = [&](double& x, double& y) {
        x = std::trunc(W * x + d.x) / W;
        y = std::trunc(H * y + d.y) / H;
    };
    if (handle == 14) {
        moveEnd(object->TranspStartX, object->TranspStartY);
    } else if (handle == 15) {
        moveEnd(object->TranspEndX, object->TranspEndY);
    } else {
        const double sx = std::trunc(W * object->TranspStartX + outer.left);
        const double sy = std::trunc(H * object->TranspStartY + outer.top);
        const double ex = std::trunc(W * object->TranspEndX + outer.left);
        const double ey = std::trunc(H * object->TranspEndY + outer.top);
        const double span = std::hypot(ex - sx, ey - sy);
        // The middle is the pointer's distance from the start over the gradient's length, in
        // whatever direction it lies: start (0, 0), end (100, 0) and pointer (30, 40) give 0.5.
        if (span > 0) object->TranspMiddle = std::clamp(std::hypot(point.x - sx, point.y - sy) / span, 0.0, 1.0);
    }
    // The ends add up steps, so each must be measured from the previous pointer position.
    drag.dragAnchor = point;
    CRect area = object->GetRedrawRect();
    area.InflateRect(12, 12);
    view.InvalidateCanvasRect(area);
}

void GradientTool::Press(const ToolInput& in)
{
    // The middle handle is tried first and wins where it overlaps an end.
    handle = view.CurrentObject() ? FirstHandleAt(drag.handleRects, in.canvas, {16, 14, 15}) : 0;
    if (BeginHandleDrag(handle, in.canvas)) return;
    CDrawObject* hit = ObjectAt(in.canvas);
    if (hit != view.CurrentObject()) {
        view.SetCurrentObject(hit);
        view.ResetTool();
    }
}

void GradientTool::Move(const ToolInput& in) { DragHandle(view, handle, in.canvas); }

void GradientTool::Release(const ToolInput&)
{
    if (!drag.dragging) return;
    view.EndDrag();
    if (CDrawObject* object = view.CurrentObject(); object && handle) {
        object->Render();
        view.InvalidateObject(object);
        view.SaveEditSnapshot();
    }
}
