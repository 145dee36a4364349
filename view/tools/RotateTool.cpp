/*
 * Turns one object, or the members of a group as a selection, by a pointer drag. Press picks the
 * target and draws a band at angle 0, Move redraws the band at the new angle without touching the
 * drawing, and Release rotates, repaints, takes the undo snapshot and records keyframes. Whether
 * an object is current decides between the two kinds in Move and Release; the angle and the press
 * point in drag.dragAnchor carry the drag from call to call.
 */
#include "view/tools/RotateTool.h"

#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "platform/framework/Constants.h"
#include "view/VistrelView.h"

#include <cmath>

namespace {

constexpr int kObjectPane = 0;

// Degrees of p around c: 0 up, counter-clockwise on the screen.
double PointAngle(CPoint c, CPoint p)
{
    // u is positive to the left of the centre. A point 10 left and 10 above gives atan(1), so 90 -
    // 45 = 45 degrees; a point straight right gives 90 + 180 = 270. The zero case is split off
    // first because u is the divisor.
    const double u = c.x - p.x;
    if (u == 0) return p.y < c.y ? 0.0 : 180.0;
    double angle = 90.0 - std::atan(-(p.y - c.y) / u) * 180.0 / kObjectAnglePi;
    if (u < 0) angle += 180.0;
    return angle;
}

}  // namespace

void RotateTool::Press(const ToolInput& in)
{
    CVistrelDoc* doc = view.GetDocument();
    if (!doc) return;
    const CPoint p = in.canvas;
    if (CDrawObject* hit = doc->HitTestObjects(p, in.Control(), TRUE)) {
        CRect full;
        hit->GetFullBoundRect(full);
        view.SetCurrentBounds(hit->GetRedrawRect() | full);
        view.SetCurrentObjectOnly(hit);
        const CPoint c = hit->GetCenter();
        view.DrawRotateBand(hit, 0, c.x, c.y, TRUE);
    } else if (CGroup* group = doc->HitTestGroup(p)) {
        // Move and Release prefer the current object, so it must be cleared for the drag to reach
        // the selection.
        view.SetCurrentObject(nullptr);
        view.ClearSelectionNoRepaint();
        view.SelectGroupMembers(group);
        view.SetSelectedGroup(group);
        view.SetCurrentBounds(view.GetSelectionRect(false));
        double l = 0, t = 0, r = 0, b = 0;
        view.GetSelectionExtent(l, t, r, b);
        centre[0] = (l + r) / 2;
        centre[1] = (t + b) / 2;
        view.DrawSelectionRotateBand(0, centre[0], centre[1]);
    } else {
        view.SetCurrentObject(nullptr);
    }
    angle = 0;
    drag.dragAnchor = p;
    view.BeginDrag();
}

void RotateTool::Move(const ToolInput& in)
{
    CDrawObject* object = view.CurrentObject();
    if (!drag.dragging || (!object && view.SelectedObjects().empty())) return;
    double cx = centre[0], cy = centre[1];
    if (object) {
        const CPoint c = object->GetCenter();
        cx = c.x;
        cy = c.y;
    }
    const auto drawBand = [&] {
        if (object)
            view.DrawRotateBand(object, angle, cx, cy, TRUE);
        else
            view.DrawSelectionRotateBand(angle, cx, cy);
    };
    drawBand();
    // Angles are measured from a whole pixel, while the band and the final rotation of a selection
    // keep the exact centre: extents 10 and 21 give 15.5, rounded here to 16.
    const CPoint c(static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy)));
    angle = static_cast<int>(std::trunc(PointAngle(c, in.canvas) - PointAngle(c, drag.dragAnchor)));
    drawBand();
    CString text;
    text.Format(u"Rotation Angle Y: %d ", angle);
    if (object && !object->IsBitmap() && object->HasBitmap())
        text += u" (To Rotate Bitmap Layer use Texture Size & Rotation tool)";
    GetDocumentServices().shell->SetStatusPaneText(kObjectPane, text);
}

void RotateTool::Release(const ToolInput&)
{
    if (!drag.dragging) return;
    view.EndDrag();
    if (CDrawObject* object = view.CurrentObject()) {
        const CPoint c = object->GetCenter();
        view.DrawRotateBand(object, angle, c.x, c.y, TRUE);
        // The area is measured on both sides of Rotate, so that what the object leaves is
        // repainted as well as what it now covers.
        CRect before;
        object->GetFullBoundRect(before);
        before |= object->GetRedrawRect();
        object->Rotate(angle);
        CRect after;
        object->GetFullBoundRect(after);
        after |= object->GetRedrawRect();
        view.InvalidateCanvasRect(before | after);
        view.SaveEditSnapshot();
        view.SetCurrentBounds(object->GetRedrawRect());
        view.RecordKeyframes(2, 0);
        view.SetCurrentObject(nullptr);
    } else if (!view.SelectedObjects().empty()) {
        const CRect before = view.GetSelectionRect(false);
        view.DrawSelectionRotateBand(angle, centre[0], centre[1]);
        view.RotateSelection(angle, centre[0], centre[1]);
        view.InvalidateCanvasRect(before | view.GetSelectionRect(false));
        view.SaveEditSnapshot();
        view.RecordKeyframes(2, 0);
        view.ClearSelectionNoRepaint();
    }
    angle = 0;
}

void RotateTool::DoubleClick(const ToolInput& in)
{
    view.ResetTool();
    // The selector is the current tool now.
    view.CurrentTool().Press(in);
}
