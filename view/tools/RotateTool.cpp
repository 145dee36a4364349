#include "view/tools/RotateTool.h"

#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "platform/framework/Constants.h"
#include "view/BandDC.h"
#include "view/VistrelView.h"

#include <cmath>

namespace {

constexpr int kObjectPane = 0;

// Degrees of p around c: 0 up, counter-clockwise on the screen.
double PointAngle(CPoint c, CPoint p)
{
    const double u = c.x - p.x;
    if (u == 0) return p.y < c.y ? 0.0 : 180.0;
    double angle = 90.0 - std::atan(-(p.y - c.y) / u) * 180.0 / kObjectAnglePi;
    if (u < 0) angle += 180.0;
    return angle;
}

// The outline of rect turned by degrees (counter-clockwise on the screen) about c, inverting.
void DrawTurnedRect(CVistrelView& view, const CRect& rect, double cx, double cy, int degrees)
{
    if (!view.m_hWnd) return;
    const double a = degrees * kObjectAnglePi / 180.0;
    const double cs = std::cos(a), sn = std::sin(a);
    const double corners[4][2] = {{double(rect.left), double(rect.top)},
                                  {double(rect.right), double(rect.top)},
                                  {double(rect.right), double(rect.bottom)},
                                  {double(rect.left), double(rect.bottom)}};
    POINT points[5];
    for (int k = 0; k < 4; ++k) {
        const double dx = corners[k][0] - cx, dy = corners[k][1] - cy;
        points[k].x = static_cast<LONG>(std::lround(cx + dx * cs + dy * sn));
        points[k].y = static_cast<LONG>(std::lround(cy - dx * sn + dy * cs));
    }
    points[4] = points[0];
    BandDC band(view);
    band.dc.Polyline(points, 5);
    const int x = static_cast<int>(std::lround(cx)), y = static_cast<int>(std::lround(cy));
    band.dc.MoveTo(x - 4, y);
    band.dc.LineTo(x + 5, y);
    band.dc.MoveTo(x, y - 4);
    band.dc.LineTo(x, y + 5);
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
        DrawTurnedRect(view, hit->GetOuterRect(), c.x, c.y, 0);
    } else if (CGroup* group = doc->HitTestGroup(p)) {
        view.SetCurrentObject(nullptr);
        view.ClearSelectionNoRepaint();
        view.SelectGroupMembers(group);
        view.SetSelectedGroup(group);
        view.SetCurrentBounds(view.GetSelectionRect(false));
        double l = 0, t = 0, r = 0, b = 0;
        view.GetSelectionExtent(l, t, r, b);
        centre[0] = (l + r) / 2;
        centre[1] = (t + b) / 2;
        DrawTurnedRect(view, view.GetSelectionRect(true), centre[0], centre[1], 0);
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
    CRect outline = view.GetSelectionRect(true);
    if (object) {
        const CPoint c = object->GetCenter();
        cx = c.x;
        cy = c.y;
        outline = object->GetOuterRect();
    }
    DrawTurnedRect(view, outline, cx, cy, angle);
    const CPoint c(static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy)));
    angle = static_cast<int>(std::trunc(PointAngle(c, in.canvas) - PointAngle(c, drag.dragAnchor)));
    DrawTurnedRect(view, outline, cx, cy, angle);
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
        DrawTurnedRect(view, object->GetOuterRect(), c.x, c.y, angle);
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
        DrawTurnedRect(view, view.GetSelectionRect(true), centre[0], centre[1], angle);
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
