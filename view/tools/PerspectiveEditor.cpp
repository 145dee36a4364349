/*
 * Drags one corner of the current object's perspective. The press copies the eight corner values,
 * each move writes the dragged corner as fractions of the outer box and has the object clamp them,
 * and the release renders the result or restores the copy. The moves only invalidate; they do not
 * render.
 */
#include "view/tools/PerspectiveEditor.h"

#include "objects/DrawObject.h"
#include "objects/PerspectiveTrans.h"
#include "view/VistrelView.h"
#include "view/tools/EditorHandles.h"

#include <algorithm>
#include <iterator>

namespace {

// The editor's handles and lines reach this far outside the object.
constexpr int kRedrawMargin = 12;

void InvalidateAround(CVistrelView& view, const CDrawObject& object)
{
    CRect area = object.GetRedrawRect();
    area.InflateRect(kRedrawMargin, kRedrawMargin);
    view.InvalidateCanvasRect(area);
}

}  // namespace

void PerspectiveEditor::Press(const ToolInput& in)
{
    // Cleared first, so that a press that misses leaves no corner of an earlier drag for Move and
    // Release.
    corner = 0;
    CDrawObject* object = view.CurrentObject();
    if (!object) return;
    corner = FirstHandleAt(drag.handleRects, in.canvas, {1, 2, 3, 4});
    if (!corner) return;
    view.BeginDrag();
    std::copy(std::begin(object->PerspectiveCorners), std::end(object->PerspectiveCorners), cornersAtPress);
}

void PerspectiveEditor::Move(const ToolInput& in)
{
    CDrawObject* object = view.CurrentObject();
    if (!drag.dragging || !object || !corner) return;
    const CRect outer = object->GetOuterRect();
    if (outer.Width() < 1 || outer.Height() < 1) return;
    const float fx = static_cast<float>(in.canvas.x - outer.left) / static_cast<float>(outer.Width());
    const float fy = static_cast<float>(in.canvas.y - outer.top) / static_cast<float>(outer.Height());
    // Four x fractions come first, then four y fractions: corner 2 writes indices 1 and 5. With a
    // box from x 100, 200 wide, a pointer at 150 gives 0.25.
    object->PerspectiveCorners[corner - 1] = fx;
    object->PerspectiveCorners[corner + 3] = fy;
    object->ClampPerspectiveCorners();
    InvalidateAround(view, *object);
}

void PerspectiveEditor::Release(const ToolInput&)
{
    if (!drag.dragging) return;
    view.EndDrag();
    CDrawObject* object = view.CurrentObject();
    if (!object || !corner) return;
    const CRect outer = object->GetOuterRect();
    const float* k = object->PerspectiveCorners;
    CPerspectiveTrans test;
    // The split array is passed as one x, y pair per corner, in handle order.
    if (test.TestCorners(outer.Width(), outer.Height(), k[0], k[4], k[1], k[5], k[2], k[6], k[3], k[7]))
        object->Render();
    else
        std::copy(std::begin(cornersAtPress), std::end(cornersAtPress), object->PerspectiveCorners);
    // The snapshot is taken even for corners put back, as the edit was tried.
    InvalidateAround(view, *object);
    view.SaveEditSnapshot();
}
