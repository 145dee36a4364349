/*
 * Changes the transparency of the current object's pixels, either dab by dab along a held drag or
 * by one colour fill. A brush stroke dabs at the press and at each move, and leaves the undo step
 * and the render to the release, so the stroke undoes as a whole. The fill has no drag: its press
 * edits, saves undo and leaves the tool.
 */
#include "view/tools/PaintTool.h"

#include "objects/DrawObject.h"
#include "view/VistrelView.h"

namespace {

// The brush of both paint tools.
constexpr int kBrushRadius = 8;
constexpr int kBrushStrength = 128;
// How far a colour may differ from the clicked one and still turn transparent.
constexpr int kFillTolerance = 10;

}  // namespace

void PaintTool::Dab(CPoint canvas)
{
    // Looked up anew for each dab; with no current object the drag goes on but paints nothing.
    CDrawObject* object = view.CurrentObject();
    if (!object) return;
    if (opaque)
        object->BrushTransparencyIn(canvas, kBrushRadius, kBrushStrength);
    else
        object->BrushTransparencyOut(canvas, kBrushRadius, kBrushStrength);
    view.InvalidateObject(object);
}

void PaintTool::Press(const ToolInput& in)
{
    view.BeginDrag();
    drag.dragAnchor = in.client;
    Dab(in.canvas);
}

void PaintTool::Move(const ToolInput& in)
{
    if (drag.dragging) Dab(in.canvas);
}

void PaintTool::Release(const ToolInput&)
{
    if (!drag.dragging) return;
    view.EndDrag();
    if (CDrawObject* object = view.CurrentObject()) {
        view.SaveUndo();
        object->Render();
        view.RerenderPushBackIfLenses();
        view.InvalidateObject(object);
    }
}

void ColorTransparencyTool::Press(const ToolInput& in)
{
    if (CDrawObject* object = view.CurrentObject()) {
        object->FloodFillTransparency(in.canvas, kFillTolerance, in.Control() ? 1 : 0);
        view.SaveUndo();
        view.InvalidateObject(object);
    }
    view.ResetTool();
}
