/*
 * Moves or resizes several selected objects through the frame around them. BeginSelectionDrag
 * switches the tool and calls Start, which records the frame, the grip and the margins; after that
 * drag.hitHandle sends each Move to MoveFrame or ResizeFrame. The frame in progress is kept in
 * drag.rubberRect. A move carries the objects along while painting is fast, but a resize touches
 * them only in Release. A pointer that leaves the window during a move ends the drag in DragOut,
 * which restores the start position and offers the objects to a drop target.
 */
#include "view/tools/SelectionDragTool.h"

#include "document/ObjectTransfer.h"
#include "document/VistrelDoc.h"
#include "platform/desktop/Clipboard.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/Input.h"
#include "view/VistrelView.h"

namespace {

constexpr int kSelectionDrag = 20;
// While a selection moves its frame lands this far up and left of a grid
// point or guideline, and this far at the release; both are kept as users
// know them.
constexpr int kMoveMargin = 8;
constexpr int kReleaseMargin = 9;

int Truncated(double value) { return static_cast<int>(value); }

}  // namespace

void BeginSelectionDrag(CVistrelView& view, const ToolInput& in)
{
    ToolDragState& drag = view.Drag();
    // On a handle of the frame the selection is resized, anywhere else moved.
    drag.hitHandle = view.HitTestHandles(in.canvas);
    drag.toolMode = kSelectionDrag;
    drag.selectorPage = 0;
    // The mode must be set before CurrentTool() is asked: the cast to a reference throws
    // std::bad_cast if another tool is current.
    dynamic_cast<SelectionDragTool&>(view.CurrentTool()).Start(in);
}

void SelectionDragTool::Start(const ToolInput& in)
{
    const CRect frame = view.GetSelectionRect(false);
    view.BeginDrag();
    // With the grip kept, in.canvas - grip is the frame's new top-left: a press at (130, 90) on a
    // frame at (100, 80) gives (30, 10), and a pointer at (150, 95) then means (120, 85).
    grip = CPoint(in.canvas - frame.TopLeft());
    drag.rubberRect = frame;
    startFrame = frame;
    if (drag.hitHandle) view.DrawRubberRect(drag.rubberRect);
    view.DrawSelectionMoveBand(frame.TopLeft());
    // A union ignores an empty rectangle, so the zeros do not stretch the result to the origin.
    CRect boxes(0, 0, 0, 0);
    for (const CDrawObject* object : view.SelectedObjects()) boxes |= object->GetBoxRect();
    // All four are measured inwards, which is why right and bottom subtract the other way round;
    // ShowBoxStatus relies on these signs.
    margins[0] = boxes.left - frame.left;
    margins[1] = boxes.top - frame.top;
    margins[2] = frame.right - boxes.right;
    margins[3] = frame.bottom - boxes.bottom;
    view.ShowRectStatus(frame);
}

void SelectionDragTool::ShowBoxStatus()
{
    const CRect& band = drag.rubberRect;
    view.ShowRectStatus(
        CRect(band.left + margins[0], band.top + margins[1], band.right - margins[2], band.bottom - margins[3]));
}

void SelectionDragTool::Move(const ToolInput& in)
{
    if (!drag.dragging || !view.GetDocument()) return;
    if (drag.hitHandle == 0)
        MoveFrame(in);
    else
        ResizeFrame(in);
}

void SelectionDragTool::MoveFrame(const ToolInput& in)
{
    const CVistrelDoc* doc = view.GetDocument();
    CRect client;
    view.GetClientRect(&client);
    // This test is in window coordinates, unlike the rest of the method. DragOut ends the drag, so
    // nothing below may run after it.
    if (!client.PtInRect(in.client) && !view.SelectedObjects().empty()) {
        DragOut();
        return;
    }
    CRect& band = drag.rubberRect;
    CPoint c(in.canvas - grip);
    drag.hoverZone = 9;
    view.UpdateToolCursor();
    view.DrawSelectionMoveBand(band.TopLeft());
    // If the snap yields 100, the frame's edge lands at 92. Guidelines are tried on the grid's
    // result and so have the last word.
    if (view.SnapsToGrid()) {
        c.x = CVistrelView::SnapToGridValue(c.x, doc->GridSize) - kMoveMargin;
        c.y = CVistrelView::SnapToGridValue(c.y, doc->GridSize) - kMoveMargin;
    }
    if (doc->SnapToGuidelines) {
        c.x = doc->SnapToVerticalGuides(c.x, kMoveMargin, band.Width());
        c.y = doc->SnapToHorizontalGuides(c.y, kMoveMargin, band.Height());
    }
    band.OffsetRect(c - band.TopLeft());
    view.DrawSelectionMoveBand(band.TopLeft());
    // When painting is slow only the band follows the pointer, and the objects wait for Release.
    if (view.IsPaintSlow()) {
        ShowBoxStatus();
        return;
    }
    view.SetColorWheelSuppressed(1);
    const CRect before = view.GetSelectionRect(false);
    // The offset is taken from where the objects are now, not from the previous band, so moves
    // skipped by slow paints are caught up and no error adds up.
    const CSize offset = band.TopLeft() - before.TopLeft();
    if (offset.cx || offset.cy) {
        view.MoveSelectionBy(offset.cx, offset.cy);
        if (view.m_hWnd) {
            view.InvalidateCanvasRect(before | view.GetSelectionRect(false));
            view.UpdateWindow();
        }
    }
}

void SelectionDragTool::ResizeFrame(const ToolInput& in)
{
    const CRect frame = view.GetSelectionRect(false);
    const int L = frame.left, T = frame.top, R = frame.right, B = frame.bottom;
    // Corner handles keep this height to width ratio; 0 stands in for a frame without width. For a
    // frame (100, 80)-(300, 180) k is 0.5, so handle 1 dragged to c.x = 80 moves the top to 80 -
    // 20 * 0.5 = 70.
    const double k = R == L ? 0.0 : static_cast<double>(B - T) / (R - L);
    const CPoint c(in.canvas - grip);
    CRect next = drag.rubberRect;
    switch (drag.hitHandle) {
    case 1:
        next.left = c.x;
        next.top = T - Truncated((L - c.x) * k);
        break;
    case 2:
        next.left = c.x;
        next.bottom = B + Truncated((L - c.x) * k);
        break;
    case 3:
        // c is where the top-left would be had the whole frame moved, so the old width is added to
        // get the right edge.
        next.right = (R - L) + c.x;
        if (AfxGetAppProfile().GetProfileInt(u"GSettings", u"Freeform", 0) == 1 || GetKeyState(VK_CONTROL) < 0 ||
            in.Control())
            next.bottom = (B - T) + c.y;
        else
            next.bottom = B - Truncated((L - c.x) * k);
        break;
    case 4:
        next.right = (R - L) + c.x;
        next.top = T + Truncated((L - c.x) * k);
        break;
    case 5: next.top = c.y; break;
    case 6: next.right = (R - L) + c.x; break;
    case 7: next.bottom = (B - T) + c.y; break;
    case 8: next.left = c.x; break;
    default: break;
    }
    view.DrawRubberRect(drag.rubberRect);
    drag.rubberRect = next;
    view.DrawRubberRect(drag.rubberRect);
    drag.hoverZone = drag.hitHandle;
    ShowBoxStatus();
}

void SelectionDragTool::Release(const ToolInput& in)
{
    if (!drag.dragging) return;
    view.EndDrag();
    CVistrelDoc* doc = view.GetDocument();
    if (!doc) return;
    const CRect oldFrame = view.GetSelectionRect(false);
    if (drag.hitHandle) {
        view.DrawRubberRect(drag.rubberRect);
        view.ResizeSelection(drag.rubberRect);
    } else {
        view.DrawSelectionMoveBand(drag.rubberRect.TopLeft());
        // The position is worked out afresh with the release margin instead of being read from the
        // band: a snap to 100 that showed the band at 92 puts the frame at 91.
        CPoint c(in.canvas - grip);
        if (view.SnapsToGrid()) {
            c.x = CVistrelView::SnapToGridValue(c.x, doc->GridSize) - kReleaseMargin;
            c.y = CVistrelView::SnapToGridValue(c.y, doc->GridSize) - kReleaseMargin;
        }
        if (doc->SnapToGuidelines) {
            c.x = doc->SnapToVerticalGuides(c.x, kReleaseMargin, oldFrame.Width());
            c.y = doc->SnapToHorizontalGuides(c.y, kReleaseMargin, oldFrame.Height());
        }
        drag.rubberRect.SetRect(c.x, c.y, c.x + oldFrame.Width(), c.y + oldFrame.Height());
        // Fast paints may have moved the objects already, so only the remaining distance from
        // oldFrame is applied.
        view.MoveSelectionBy(c.x - oldFrame.left, c.y - oldFrame.top);
    }
    view.InvalidateCanvasRect(oldFrame | view.GetSelectionRect(false) | view.CurrentBounds());
    view.RebuildBackBufferAtNextPaint();
    view.SetColorWheelSuppressed(0);
    view.SaveEditSnapshot();
    drag.toolMode = 0;
    drag.selectorPage = 0;
    view.RecordKeyframes(0, 0);
}

void SelectionDragTool::DragOut()
{
    CVistrelDoc* doc = view.GetDocument();
    // The desktop's drag loop runs modally below: the tool state is settled
    // first, and nothing taken before the loop is trusted after it, since a
    // drop on this very view changes the drawing meanwhile.
    drag.toolMode = 0;
    drag.selectorPage = 0;
    view.DrawSelectionMoveBand(drag.rubberRect.TopLeft());
    view.EndDrag();
    view.SetColorWheelSuppressed(0);
    if (view.m_hWnd) view.Invalidate(TRUE);
    if (!doc) return;
    // Fast paints moved the objects with the pointer: they go back to where
    // the drag began, so that no move is left half done and the record
    // carries them as they were.
    const CPoint started = startFrame.TopLeft();
    const CPoint now = view.GetSelectionRect(false).TopLeft();
    if (started != now) {
        view.MoveSelectionBy(started.x - now.x, started.y - now.y);
        view.RebuildBackBufferAtNextPaint();
    }
    std::vector<CDrawObject*> chosen(view.SelectedObjects().begin(), view.SelectedObjects().end());
    const std::vector<CDrawObject*> ordered = InDrawingOrder(*doc, chosen);
    HGLOBAL block = MakeTransferBlock(ordered);
    if (!block) return;
    // The data source is a member used again by each drag out, so the previous record is dropped
    // before the new one is cached.
    dragSource.Empty();
    dragSource.CacheGlobalData(RegisterClipboardFormat(u"KORVELLINE"), block);
    dragSource.DoDragDrop(DROPEFFECT_MOVE | DROPEFFECT_SCROLL);
}
