// CVistrelView: the drags the selector hands on: a multiple selection moved
// or resized (tool mode 20) or carried out of the window, the fixed frame's
// two handles (19) and a guideline (25 vertical, 26 horizontal). Every one
// ends in the selector.

#include "view/VistrelView.h"

#include "document/ObjectTransfer.h"
#include "document/VistrelDoc.h"
#include "platform/desktop/Clipboard.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/Input.h"
#include "platform/windowing/WindowApi.h"

#include <cstdlib>

namespace {

// While a selection moves its frame lands this far up and left of a grid
// point or guideline, and this far at the release; both are kept as users
// know them.
constexpr int kMoveMargin = 8;
constexpr int kReleaseMargin = 9;
// GuideMove and GuideRelease compare toolMode with this value alone and take any other mode as a
// horizontal guideline, so they belong to the two guideline modes only.
constexpr int kVerticalGuideDrag = 25;
// A guideline set this far out is deleted.
constexpr int kDeletedGuide = -5000;

int Truncated(double value)
{
    return static_cast<int>(value);
}

}  // namespace

// With no handle held the selection itself is moved; with one held only rubberRect changes here,
// and SelectionDragRelease passes it to ResizeSelection.
void CVistrelView::SelectionDragMove(const MouseInput& in)
{
    if (!dragging)
        return;
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    if (hitHandle == 0) {
        CRect client;
        GetClientRect(&client);
        // The window's rectangle is in client coordinates, so in.client is tested and not the
        // canvas point the rest of the method uses.
        if (!client.PtInRect(in.client) && !selectedObjects.empty()) {
            DragSelectionOut();
            return;
        }
        // dragAnchor is the press point's offset from the frame's corner, so c is where that
        // corner belongs now: pressed at (120, 90) in a frame at (100, 80) the anchor is (20, 10),
        // and a pointer at (150, 95) gives (130, 85).
        CPoint c(in.canvas - dragAnchor);
        hoverZone = 9;
        UpdateToolCursor();
        DrawSelectionMoveBand(rubberRect.TopLeft());
        if (snapToGrid) {
            c.x = SnapToGridValue(c.x, doc->GridSize) - kMoveMargin;
            c.y = SnapToGridValue(c.y, doc->GridSize) - kMoveMargin;
        }
        // Guidelines come after the grid and work on its result, so with both on the guideline has
        // the last word.
        if (doc->SnapToGuidelines) {
            c.x = doc->SnapToVerticalGuides(c.x, kMoveMargin, rubberRect.Width());
            c.y = doc->SnapToHorizontalGuides(c.y, kMoveMargin, rubberRect.Height());
        }
        rubberRect.OffsetRect(c - rubberRect.TopLeft());
        DrawSelectionMoveBand(rubberRect.TopLeft());
        // On a slow paint only the band travels and the objects stay put until the release;
        // otherwise they follow at once.
        if (IsPaintSlow()) {
            ShowRectStatus(CRect(rubberRect.left + dragPoints[0], rubberRect.top + dragPoints[1],
                                 rubberRect.right - dragPoints[2], rubberRect.bottom - dragPoints[3]));
            return;
        }
        colorWheelSuppressed = 1;
        // The step is measured from where the objects really are, not from the last pointer
        // position, so no error adds up over a long drag.
        const CRect before = GetSelectionRect(false);
        const CSize offset = rubberRect.TopLeft() - before.TopLeft();
        if (offset.cx || offset.cy) {
            MoveSelectionBy(offset.cx, offset.cy);
            if (m_hWnd) {
                InvalidateCanvasRect(before | GetSelectionRect(false));
                UpdateWindow();
            }
        }
        return;
    }

    // A resize drag leaves the objects alone, so this frame stays the one the drag started with
    // and each move is worked out afresh from it.
    const CRect frame = GetSelectionRect(false);
    const int L = frame.left, T = frame.top, R = frame.right, B = frame.bottom;
    // Height per unit of width, for the corners that keep proportions. A frame of no width gives
    // 0, which avoids the division and leaves the height as it is.
    const double k = R == L ? 0.0 : static_cast<double>(B - T) / (R - L);
    const CPoint c(in.canvas - dragAnchor);
    CRect next = rubberRect;
    switch (hitHandle) {
    case 1:
        next.left = c.x;
        next.top = T - Truncated((L - c.x) * k);
        break;
    case 2:
        next.left = c.x;
        next.bottom = B + Truncated((L - c.x) * k);
        break;
    case 3:
        // c follows the left edge whichever handle is held, so the width is added back: for L =
        // 100 and R = 300, a pull of 40 to the right gives c.x = 140 and a right edge of 340.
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
    case 5:
        next.top = c.y;
        break;
    case 6:
        next.right = (R - L) + c.x;
        break;
    case 7:
        next.bottom = (B - T) + c.y;
        break;
    case 8:
        next.left = c.x;
        break;
    default:
        break;
    }
    DrawRubberRect(rubberRect);
    rubberRect = next;
    DrawRubberRect(rubberRect);
    hoverZone = hitHandle;
    ShowRectStatus(CRect(rubberRect.left + dragPoints[0], rubberRect.top + dragPoints[1],
                         rubberRect.right - dragPoints[2], rubberRect.bottom - dragPoints[3]));
}

void CVistrelView::SelectionDragRelease(const MouseInput& in)
{
    if (!dragging)
        return;
    EndDrag();
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    // Fast paints have already moved the objects, so this is the frame as it stands now and the
    // move below covers only the remainder. With a snapped value of 40 the drag left it at 32 and
    // the release wants 31, a last step of -1.
    const CRect oldFrame = GetSelectionRect(false);
    if (hitHandle) {
        DrawRubberRect(rubberRect);
        ResizeSelection(rubberRect);
    } else {
        DrawSelectionMoveBand(rubberRect.TopLeft());
        CPoint c(in.canvas - dragAnchor);
        if (snapToGrid) {
            c.x = SnapToGridValue(c.x, doc->GridSize) - kReleaseMargin;
            c.y = SnapToGridValue(c.y, doc->GridSize) - kReleaseMargin;
        }
        if (doc->SnapToGuidelines) {
            c.x = doc->SnapToVerticalGuides(c.x, kReleaseMargin, oldFrame.Width());
            c.y = doc->SnapToHorizontalGuides(c.y, kReleaseMargin, oldFrame.Height());
        }
        rubberRect.SetRect(c.x, c.y, c.x + oldFrame.Width(), c.y + oldFrame.Height());
        MoveSelectionBy(c.x - oldFrame.left, c.y - oldFrame.top);
    }
    InvalidateCanvasRect(oldFrame | GetSelectionRect(false) | currentBounds);
    rebuildBackBuffer = 1;
    colorWheelSuppressed = 0;
    SaveEditSnapshot();
    toolMode = 0;
    selectorPage = 0;
    RecordKeyframes(0, 0);
}

void CVistrelView::DragSelectionOut()
{
    CVistrelDoc* doc = GetDocument();
    // The desktop's drag loop runs modally below: the tool state is settled
    // first, and nothing taken before the loop is trusted after it, since a
    // drop on this very view changes the drawing meanwhile.
    toolMode = 0;
    selectorPage = 0;
    DrawSelectionMoveBand(rubberRect.TopLeft());
    EndDrag();
    colorWheelSuppressed = 0;
    if (m_hWnd)
        Invalidate(TRUE);
    if (!doc)
        return;
    // Fast paints moved the objects with the pointer: they go back to where
    // the drag began, so that no move is left half done and the record
    // carries them as they were.
    const CPoint started = downOuterRect.TopLeft();
    // After slow paints nothing has moved and the two points are equal; after fast ones, a start
    // of (100, 80) and a present corner of (260, 80) give a move back by (-160, 0).
    const CPoint now = GetSelectionRect(false).TopLeft();
    if (started != now) {
        MoveSelectionBy(started.x - now.x, started.y - now.y);
        rebuildBackBuffer = 1;
    }
    std::vector<CDrawObject*> chosen(selectedObjects.begin(), selectedObjects.end());
    const std::vector<CDrawObject*> ordered = InDrawingOrder(*doc, chosen);
    HGLOBAL block = MakeTransferBlock(ordered);
    if (!block)
        return;
    // The source is a member that serves one drag after another, so what the last one cached is
    // cleared before the new block goes in.
    objectDragSource.Empty();
    objectDragSource.CacheGlobalData(RegisterClipboardFormat(u"KORVELLINE"), block);
    objectDragSource.DoDragDrop(DROPEFFECT_MOVE | DROPEFFECT_SCROLL);
}

void CVistrelView::RemoveFixedFrame()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    doc->FixedFrame.SetRect(0, 0, 0, 0);
    // Animation mode keeps a frame even now: it falls back to the whole canvas, so 640 by 480
    // gives (0, 0, 640, 480).
    if (doc->AnimationMode) {
        const CSize canvas = doc->GetCanvasSize();
        doc->FixedFrame.right = canvas.cx;
        doc->FixedFrame.bottom = canvas.cy;
        doc->AnimationFrameFlag = 0;
    } else {
        doc->FixedFrameOn = 0;
    }
    frameHandlesShown = 0;
}

void CVistrelView::FrameHandleMove(const MouseInput& in)
{
    if (!dragging)
        return;
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    CPoint corner(in.canvas - dragAnchor);
    if (in.Control()) {
        // Along one axis only, from the corner as the handles were last laid out.
        const CPoint laid = hitHandle == 1 ? frameHandle1.BottomRight() : frameHandle2.TopLeft();
        // The axis with the smaller travel is pinned, and a tie pins x: from (100, 100) with the
        // pointer at (104, 130), x stays 100 and the corner moves only vertically.
        if (std::abs(laid.x - in.canvas.x) <= std::abs(laid.y - in.canvas.y))
            corner.x = laid.x;
        else
            corner.y = laid.y;
    }
    // The reference writes straight into the document, and the edges may cross while the drag
    // lasts; FrameHandleRelease deals with that.
    CRect& frame = doc->FixedFrame;
    if (hitHandle == 1) {
        frame.left = corner.x;
        frame.top = corner.y;
    } else {
        frame.right = corner.x;
        frame.bottom = corner.y;
    }
    colorWheelShown = 0;
    if (m_hWnd)
        Invalidate(FALSE);
    ShowRectStatus(frame);
}

void CVistrelView::FrameHandleRelease(const MouseInput&)
{
    if (!dragging)
        return;
    CVistrelDoc* doc = GetDocument();
    colorWheelShown = 1;
    EndDrag();
    UpdateToolCursor();
    // Pulling one corner past the other removes the frame. Edges that only meet do not count, as
    // the test is strict.
    if (doc && (doc->FixedFrame.left > doc->FixedFrame.right || doc->FixedFrame.top > doc->FixedFrame.bottom))
        RemoveFixedFrame();
    CancelTool();
    if (m_hWnd)
        Invalidate(TRUE);
}

void CVistrelView::GuideMove(const MouseInput& in)
{
    if (!dragging)
        return;
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    const bool vertical = toolMode == kVerticalGuideDrag;
    const int now = vertical ? in.canvas.x : in.canvas.y;
    // Here dragAnchor is the last pointer position, renewed at the end of each step, and not an
    // offset as in the other drags.
    const int last = vertical ? dragAnchor.x : dragAnchor.y;
    if (now == last)
        return;
    // guideDrag is 1 from the press to the first real step, while there is no earlier band to draw
    // over.
    if (!guideDrag)
        DrawGuideBand(last, vertical);
    guideDrag = 0;
    if (vertical)
        doc->SetVerticalGuide(guideIndex, now);
    else
        doc->SetHorizontalGuide(guideIndex, now);
    DrawGuideBand(now, vertical);
    dragAnchor = in.canvas;
}

void CVistrelView::GuideRelease(const MouseInput& in)
{
    if (!dragging)
        return;
    CVistrelDoc* doc = GetDocument();
    // Read before toolMode is reset, since the mode is what tells the guideline's direction.
    const bool vertical = toolMode == kVerticalGuideDrag;
    toolMode = 0;
    selectorPage = 0;
    EndDrag();
    CRect client;
    GetClientRect(&client);
    // Letting go outside the window deletes the guideline; inside it, the position GuideMove last
    // wrote stands.
    if (doc && !client.PtInRect(in.client)) {
        if (vertical)
            doc->SetVerticalGuide(guideIndex, kDeletedGuide);
        else
            doc->SetHorizontalGuide(guideIndex, kDeletedGuide);
    }
    UpdateToolCursor();
    if (m_hWnd)
        Invalidate(TRUE);
}
