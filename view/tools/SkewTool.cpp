/*
 * Slants the current object by dragging the middle of one of its edges. A press selects the object
 * and picks the handle, moves only redraw an inverted frame, and the release applies the collected
 * offsets to the path and renders it. Drawing the frame a second time with the same offsets
 * removes it, so the offsets may change only between those two draws. The handle boxes live in the
 * view's drag state and are laid out afresh before each hit test.
 */
#include "view/tools/SkewTool.h"

#include "document/VistrelDoc.h"
#include "platform/gdi/DC.h"
#include "view/BandDC.h"
#include "view/VistrelView.h"
#include "view/tools/EditorHandles.h"

namespace {

// The outer box with its edges shifted by the four skew offsets, inverting.
void DrawSkewFrame(CVistrelView& view, const CRect& r, const CRect& offsets)
{
    if (!view.m_hWnd) return;
    // The rectangle is only a carrier for four separate shifts, not an area, so it must not be
    // normalised.
    const int top = offsets.left, right = offsets.top, bottom = offsets.right, left = offsets.bottom;
    // Each corner takes x from its horizontal edge and y from its vertical one. A box (0,0) to
    // (100,50) with a top shift of 20 gets its upper corners at (20,0) and (120,0), the lower ones
    // staying.
    const POINT points[5] = {{r.left + top, r.top + left},
                             {r.right + top, r.top + right},
                             {r.right + bottom, r.bottom + right},
                             {r.left + bottom, r.bottom + left},
                             {r.left + top, r.top + left}};
    BandDC band(view);
    band.dc.Polyline(points, 5);
}

int SkewHandleAt(const CVistrelView& view, CPoint p) { return FirstHandleAt(view.Drag().handleRects, p, {1, 2, 3, 4}); }

}  // namespace

void SkewTool::LayOutHandles(CDrawObject* object)
{
    for (int entry = 1; entry <= 4; ++entry) drag.handleRects[entry].SetRectEmpty();
    if (!object) return;
    const CRect r = object->GetOuterRect();
    const CPoint c = r.CenterPoint();
    drag.handleRects[1] = HandleBox(c.x, r.top);
    drag.handleRects[2] = HandleBox(r.right, c.y);
    drag.handleRects[3] = HandleBox(c.x, r.bottom);
    drag.handleRects[4] = HandleBox(r.left, c.y);
}

void SkewTool::DrawOverlay(CDC* dc, CDrawObject* object)
{
    // Comes before the test of dc, so the handle boxes are refreshed even when nothing can be
    // drawn.
    LayOutHandles(object);
    if (!dc) return;
    for (int entry = 1; entry <= 4; ++entry) dc->Rectangle(&drag.handleRects[entry]);
}

void SkewTool::Press(const ToolInput& in)
{
    handle = 0;
    CVistrelDoc* doc = view.GetDocument();
    if (!doc) return;
    const CPoint p = in.canvas;
    CDrawObject* current = view.CurrentObject();
    CDrawObject* hit = nullptr;
    // A press on a handle of the current object keeps it, even outside its shape.
    if (current && current->GetRedrawRect().PtInRect(p)) {
        LayOutHandles(current);
        if (SkewHandleAt(view, p)) hit = current;
    }
    if (!hit) hit = doc->HitTestObjects(p, in.Control(), TRUE);
    if (!hit) {
        view.SetCurrentObject(nullptr);
        return;
    }
    if (hit != current) view.SetCurrentObject(hit);
    LayOutHandles(hit);
    handle = SkewHandleAt(view, p);
    // Off the handles the press only selects; with no drag begun, Move keeps tracking the hover
    // and Release returns at once.
    if (!handle) return;
    view.BeginDrag();
    drag.dragAnchor = p;
    offsets.SetRect(0, 0, 0, 0);
    DrawSkewFrame(view, hit->GetOuterRect(), offsets);
}

void SkewTool::Move(const ToolInput& in)
{
    CDrawObject* object = view.CurrentObject();
    if (!drag.dragging) {
        LayOutHandles(object);
        const int zone = SkewHandleAt(view, in.canvas);
        if (zone != drag.hoverZone) {
            drag.hoverZone = zone;
            view.UpdateToolCursor();
        }
        return;
    }
    if (!object || !handle) return;
    // Measured from the press, not from the last step: with the anchor at x 100, moves to 130 and
    // then 120 give shifts of 30 and 20.
    const CPoint d(in.canvas - drag.dragAnchor);
    const CRect outer = object->GetOuterRect();
    DrawSkewFrame(view, outer, offsets);
    switch (handle) {
    case 1: offsets.left = d.x; break;
    case 2: offsets.top = d.y; break;
    case 3: offsets.right = d.x; break;
    case 4: offsets.bottom = d.y; break;
    default: break;
    }
    DrawSkewFrame(view, outer, offsets);
}

void SkewTool::Release(const ToolInput&)
{
    if (!drag.dragging) return;
    view.EndDrag();
    CDrawObject* object = view.CurrentObject();
    if (!object || !handle) return;
    // Removes the last frame while the outer box is still the one it was drawn with.
    DrawSkewFrame(view, object->GetOuterRect(), offsets);
    CRect before;
    // The old extent has to be taken before SkewPath, so that the redraw covers both where the
    // object was and where it is now.
    object->GetFullBoundRect(before);
    before |= object->GetRedrawRect();
    object->SkewPath(offsets.left, offsets.top, offsets.right, offsets.bottom);
    object->Render();
    offsets.SetRect(0, 0, 0, 0);
    CRect after;
    object->GetFullBoundRect(after);
    after |= object->GetRedrawRect();
    view.InvalidateCanvasRect(before | after);
    view.SetCurrentBounds(object->GetRedrawRect());
    view.SaveEditSnapshot();
    view.RecordKeyframes(2, 0);
}
