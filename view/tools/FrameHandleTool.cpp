/*
 * Drags one corner of the document's fixed frame, writing each move straight into the document and
 * hiding the colour wheel meanwhile. BeginFrameHandleDrag switches the mode and calls Start, which
 * records the handle and grip that Move relies on. Release shows the wheel again, drops an
 * inverted frame and cancels the tool.
 */
#include "view/tools/FrameHandleTool.h"

#include "document/VistrelDoc.h"
#include "view/VistrelView.h"

#include <cstdlib>

namespace {

constexpr int kFrameHandleDrag = 19;

}  // namespace

void BeginFrameHandleDrag(CVistrelView& view, int handle, CPoint grip)
{
    ToolDragState& drag = view.Drag();
    drag.hitHandle = handle;
    // Set before CurrentTool is asked for: the reference cast throws if the current tool is of
    // another type.
    drag.toolMode = kFrameHandleDrag;
    drag.selectorPage = 0;
    dynamic_cast<FrameHandleTool&>(view.CurrentTool()).Start(handle, grip);
}

void FrameHandleTool::Start(int grabbed, CPoint offset)
{
    handle = grabbed;
    grip = offset;
    view.BeginDrag();
    view.UpdateToolCursor();
    if (const CVistrelDoc* doc = view.GetDocument()) view.DrawRubberRect(doc->FixedFrame);
}

void FrameHandleTool::Move(const ToolInput& in)
{
    if (!drag.dragging) return;
    CVistrelDoc* doc = view.GetDocument();
    if (!doc) return;
    // Taking off the grip keeps the corner from jumping to the pointer: pointer (60, 60) with grip
    // (4, 3) gives (56, 57).
    CPoint corner(in.canvas - grip);
    if (in.Control()) {
        // Along one axis only, from the corner as the handles were last laid out.
        const CPoint laid = handle == 1 ? drag.frameHandle1.BottomRight() : drag.frameHandle2.TopLeft();
        // The axis with the larger distance stays free: from (50, 50), a pointer at (80, 60) holds
        // y at 50.
        if (std::abs(laid.x - in.canvas.x) <= std::abs(laid.y - in.canvas.y))
            corner.x = laid.x;
        else
            corner.y = laid.y;
    }
    CRect& frame = doc->FixedFrame;
    if (handle == 1) {
        frame.left = corner.x;
        frame.top = corner.y;
    } else {
        frame.right = corner.x;
        frame.bottom = corner.y;
    }
    view.SetColorWheelShown(0);
    if (view.m_hWnd) view.Invalidate(FALSE);
    view.ShowRectStatus(frame);
}

void FrameHandleTool::Release(const ToolInput&)
{
    if (!drag.dragging) return;
    CVistrelDoc* doc = view.GetDocument();
    view.SetColorWheelShown(1);
    view.EndDrag();
    view.UpdateToolCursor();
    // Only crossed edges remove the frame; one of zero width or height stays.
    if (doc && (doc->FixedFrame.left > doc->FixedFrame.right || doc->FixedFrame.top > doc->FixedFrame.bottom))
        view.RemoveFixedFrame();
    view.CancelTool();
    if (view.m_hWnd) view.Invalidate(TRUE);
}
