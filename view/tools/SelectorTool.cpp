/*
 * Decides what a press on the canvas takes and drags a single object. Press tries, in order, the
 * present selection, the frame handles, the guidelines, the objects and the groups, and opens a
 * rubber band when nothing is found; drags other than that of a single object are handed to other
 * tools. For a single object, Move changes its position at once, while a resize only sets a target
 * rectangle that Release applies. drag.objectChanged tells Release whether there is anything to
 * save, so a plain click leaves no undo step.
 */
#include "view/tools/SelectorTool.h"

#include "controls/SliderControl.h"
#include "document/VistrelDoc.h"
#include "objects/Group.h"
#include "platform/windowing/WindowApi.h"
#include "view/ToolCursors.h"
#include "view/VistrelView.h"
#include "view/tools/FrameHandleTool.h"
#include "view/tools/GuideTool.h"
#include "view/tools/SelectionDragTool.h"

#include <cstdlib>

namespace {

// The pointer must move this far from the start before an object follows it,
// so that a click does not nudge the object.
constexpr int kDeadZone = 5;
// A single object dragged this far outside the window goes back.
constexpr int kLeaveDistance = 110;
constexpr int kShapeTool = 5;
constexpr int kRubberBand = 16;
constexpr int kSharpnessHandle = 11;
constexpr int kCrispnessHandle = 13;
// The slider's pictures of the words SHARPNESS and CRISPNESS.
constexpr UINT kSharpnessPicture = 266;
constexpr UINT kCrispnessPicture = 710;

CRect CoveredArea(const CDrawObject& object) { return object.GetFullBoundRectFrom(object.GetRedrawRect()); }

// Gives the height that keeps the proportions for a new width, cut to a whole number: a length of
// 220 on a box 200 wide and 100 high gives 110. A width of 0 counts as 1 to avoid the division by
// zero.
int Scaled(int length, int height, int width)
{
    return static_cast<int>(static_cast<double>(length) * height / (width == 0 ? 1 : width));
}

}  // namespace

void SelectorTool::EditPixelSetting(CDrawObject* object, int handle)
{
    if (!object) return;
    // A reference into the object, so the assignment after the dialog changes the object itself;
    // on cancel the method returns before that, with no render and no undo step.
    int& value = handle == kSharpnessHandle ? object->PaintLayerSharpen : object->PaintLayerDetail;
    CSliderEmbDlg slider(&view);
    slider.SetBitmap(handle == kSharpnessHandle ? kSharpnessPicture : kCrispnessPicture);
    slider.m_nValue = value;
    if (slider.DoModal() != IDOK) return;
    value = slider.m_nValue;
    object->Render();
    view.InvalidateObject(object);
    view.SaveEditSnapshot();
}

void SelectorTool::Press(const ToolInput& in)
{
    CVistrelDoc* doc = view.GetDocument();
    if (!doc) return;
    const CPoint p = in.canvas;

    // Inside the frame a press drags the whole selection, even between its objects, unless Shift
    // is held over an object, which toggles it. Outside, Shift adds to the selection; without
    // Shift the selection is dropped and the press goes on as a fresh one.
    if (!view.SelectedObjects().empty()) {
        if (view.GetSelectionRect(false).PtInRect(p)) {
            if (in.Shift()) {
                if (CDrawObject* hit = doc->HitTestObjects(p, FALSE, FALSE)) {
                    view.ToggleObjectSelected(hit);
                    return;
                }
            }
            BeginSelectionDrag(view, in);
            return;
        }
        if (!in.Shift()) {
            view.ClearSelection();
        } else {
            if (CDrawObject* hit = doc->HitTestObjects(p, FALSE, FALSE)) {
                view.ToggleObjectSelected(hit);
                return;
            }
            if (CGroup* group = doc->HitTestGroup(p)) {
                view.SelectGroupMembers(group);
                view.SetSelectedGroup(nullptr);
                view.InvalidateCanvasRect(view.GetSelectionRect(false));
                return;
            }
        }
    }

    if (PressFrameHandle(p)) return;

    const int handle = view.HitTestHandles(p);
    // A handle under the pointer beats a guideline, but a guideline beats the objects beneath it.
    if (!handle && PressGuide(p)) return;

    CDrawObject* current = view.CurrentObject();
    CDrawObject* hit = doc->HitTestObjects(p, in.Control() ? TRUE : FALSE, TRUE);
    // A press on a handle stays with the current object even when another object lies on top.
    // After a selection from the pane, so does a press anywhere in its redraw rectangle, which
    // lets a covered object be dragged.
    if (current && hit != current && current->GetRedrawRect().PtInRect(p)) {
        if (drag.selectedFromPane || handle) hit = current;
    } else if (current && hit != current && handle) {
        hit = current;
    }
    // The preference for an object picked in the pane is spent by the press that gets this far.
    drag.selectedFromPane = 0;
    if (hit && hit != current) view.DrawDragPreviewOnClient(hit);

    if (!hit) {
        CGroup* group = doc->HitTestGroup(p);
        view.SetSelectedGroup(group);
        if (!group) {
            // The rubber band runs from the press (its first corner) to the pointer.
            drag.rubberRect.SetRect(p.x, p.y, p.x, p.y);
            view.ShowRectStatus(drag.rubberRect);
            // RubberBandTool handles only moves and the release, so its drag has to be started
            // here. The current object stays current until that release clears it.
            drag.toolMode = kRubberBand;
            view.BeginDrag();
            return;
        }
        if (in.Shift()) {
            if (view.CurrentObject()) view.ToggleObjectSelected(view.CurrentObject());
        } else {
            view.ClearSelection();
        }
        // Read after Shift may have added the current object and before the group's members join:
        // the group is recorded as selected only when it makes up the whole selection.
        const bool wasEmpty = view.SelectedObjects().empty();
        view.SelectGroupMembers(group);
        view.SetSelectedGroup(wasEmpty ? group : nullptr);
        view.UpdatePanes();
        BeginSelectionDrag(view, in);
        return;
    }

    if (in.Shift()) {
        // The first Shift press turns the current object into the start of a multiple selection.
        // If the object hit is itself the current one and nothing else is selected, the press
        // falls through to an ordinary drag.
        if (view.CurrentObject() && view.CurrentObject() != hit) view.ToggleObjectSelected(view.CurrentObject());
        if (!view.SelectedObjects().empty()) {
            view.ToggleObjectSelected(hit);
            return;
        }
    }
    PressObject(in, hit, handle);
}

bool SelectorTool::PressFrameHandle(CPoint p)
{
    if (!drag.frameHandlesShown) return false;
    if (drag.frameHandle1.PtInRect(p)) {
        // The offset is taken from the bottom right corner for the first handle and from the top
        // left corner for the second, so the two cases are not interchangeable.
        BeginFrameHandleDrag(view, 1, CPoint(p - drag.frameHandle1.BottomRight()));
        return true;
    }
    if (drag.frameHandle2.PtInRect(p)) {
        BeginFrameHandleDrag(view, 2, CPoint(p - drag.frameHandle2.TopLeft()));
        return true;
    }
    return false;
}

bool SelectorTool::PressGuide(CPoint p)
{
    const CVistrelDoc* doc = view.GetDocument();
    // Locked guidelines let the press through to whatever lies below. Where two guidelines cross,
    // the vertical one is taken, as it is looked up first.
    if (doc->LockGuidelines) return false;
    if (const int index = doc->FindVerticalGuide(p.x); index >= 0) {
        BeginGuideDrag(view, true, index, p);
        return true;
    }
    if (const int index = doc->FindHorizontalGuide(p.y); index >= 0) {
        BeginGuideDrag(view, false, index, p);
        return true;
    }
    return false;
}

void SelectorTool::PressObject(const ToolInput& in, CDrawObject* hit, int handle)
{
    const CPoint p = in.canvas;
    // A newly picked object is moved, never resized, by the press that picked it.
    const int grabbed = hit == view.CurrentObject() ? handle : 0;
    // This must follow the choice of grabbed: once hit is current the comparison would hold for
    // every object, and a handle found on the old one would resize the new one.
    if (hit != view.CurrentObject()) {
        view.SetCurrentLensKind(hit->DropType);
        view.SetCurrentObject(hit);
        view.UpdatePanes();
    }

    if (grabbed == kSharpnessHandle || grabbed == kCrispnessHandle) {
        // The buttons start no drag: they open their slider on the value.
        EditPixelSetting(hit, grabbed);
        return;
    }

    view.BeginDrag();
    const CRect outer = hit->GetOuterRect();
    pressOuter = outer;
    CPoint& anchor = drag.dragAnchor;
    // The anchor is the pointer's distance from the edge or corner the handle moves, so that
    // in.canvas - anchor is that edge's new place and nothing jumps at the first move. With the
    // right edge at 300 and a press at 303 on handle 6, anchor.x is 3, and a pointer at 323 means
    // 320. Handles 14 to 16 keep the press point itself.
    anchor = CPoint(p - outer.TopLeft());
    // Release repaints the current bounds, so the place the object starts from has to be in them.
    view.AddToCurrentBounds(CoveredArea(*hit));
    drag.hitHandle = grabbed;
    outlineDrawn = false;
    // ResizeObject begins by drawing the previous band again, so the first move needs an empty one
    // to start from.
    if (grabbed) drag.rubberRect.SetRect(p.x, p.y, p.x, p.y);
    switch (grabbed) {
    case 2:
    case 7: anchor.y = p.y - outer.bottom; break;
    case 3: anchor = CPoint(p - outer.BottomRight()); break;
    case 4:
    case 6: anchor.x = p.x - outer.right; break;
    case 14:
    case 15:
    case 16: anchor = p; break;
    default: break;
    }
    view.ShowObjectBoxStatus();
}

void SelectorTool::Move(const ToolInput& in)
{
    // Without a drag, a move only updates the cursor for the handle under the pointer.
    if (!drag.dragging) {
        drag.hoverZone = view.HitTestHandles(in.canvas);
        view.UpdateToolCursor();
        return;
    }
    CDrawObject* object = view.CurrentObject();
    if (!object || !view.GetDocument()) return;

    if (drag.hitHandle == 0 && pressOuter.left != pressOuter.right) {
        CRect reach;
        view.GetClientRect(&reach);
        reach.InflateRect(kLeaveDistance, kLeaveDistance);
        if (!reach.PtInRect(in.client)) {
            object->MoveTo(pressOuter.left, pressOuter.top);
            // The object is back where the press found it, so the drag no longer counts as a
            // change.
            drag.objectChanged = 0;
            view.SetColorWheelSuppressed(0);
            view.CancelTool();
            view.Invalidate(TRUE);
            return;
        }
    }

    // Lens dials, flare handles and gradient handles have their own drags.
    if (view.EffectHandleMove(in)) return;
    const CPoint corner(in.canvas - drag.dragAnchor);
    if (drag.hitHandle == 0)
        MoveObject(*object, corner);
    else if (drag.hitHandle <= 8)
        ResizeObject(in, *object, corner);
}

void SelectorTool::MoveObject(CDrawObject& object, CPoint c)
{
    const CVistrelDoc* doc = view.GetDocument();
    const CRect outer = object.GetOuterRect();
    const int margin = object.GetOutlineMargin();
    if (c == outer.TopLeft()) return;
    // The dead zone holds only until the first real move: 4 pixels both ways does nothing, 5 in
    // either direction moves the object the full distance, and after that it follows every pixel.
    if (!drag.objectChanged && std::abs(c.x - outer.left) < kDeadZone && std::abs(c.y - outer.top) < kDeadZone) return;
    const bool slow = view.IsPaintSlow();
    drag.hoverZone = slow ? 9 : 0;
    view.UpdateToolCursor();
    // Taking off the outline margin puts the box inside the outline, not the outer rectangle, on
    // the grid: with a snap to 100 and a margin of 4 the outer left is 96.
    if (view.SnapsToGrid()) {
        c.x = CVistrelView::SnapToGridValue(c.x, doc->GridSize) - margin;
        c.y = CVistrelView::SnapToGridValue(c.y, doc->GridSize) - margin;
    }
    if (doc->SnapToGuidelines) {
        c.x = doc->SnapToVerticalGuides(c.x, margin, outer.Width());
        c.y = doc->SnapToHorizontalGuides(c.y, margin, outer.Height());
    }
    const CRect before = CoveredArea(object);
    // The earlier outline is drawn again before MoveTo, while the object still has the position it
    // was drawn for; a drag's first move has none. Unlike a multiple selection, the object itself
    // moves even when painting is slow.
    if (slow && outlineDrawn) view.DrawMoveOutline(&object, TRUE);
    object.MoveTo(c.x, c.y);
    drag.objectChanged = 1;
    view.SetColorWheelSuppressed(1);
    if (slow) {
        view.DrawMoveOutline(&object, FALSE);
        outlineDrawn = true;
    } else if (view.m_hWnd) {
        // Only what the object covered and covers now is painted again.
        view.InvalidateCanvasRect(before | CoveredArea(object));
        view.UpdateWindow();
        view.UpdateToolCursor();
    }
    view.ShowObjectBoxStatus();
}

void SelectorTool::ResizeObject(const ToolInput& in, CDrawObject& object, CPoint c)
{
    const CVistrelDoc* doc = view.GetDocument();
    const CRect outer = object.GetOuterRect();
    const int margin = object.GetOutlineMargin();
    // True while the grid is on; the snap helpers below test it.
    const bool fixedSide = view.SnapsToGrid() != 0;
    // The margin's sign tells the sides apart: left and top edges pass it positive, right and
    // bottom edges negative. With a snap to 100 and a margin of 4, a left edge goes to 96 and a
    // right edge to 104.
    auto snapX = [&](int x, int edgeMargin) {
        if (fixedSide) x = CVistrelView::SnapToGridValue(x, doc->GridSize) - edgeMargin;
        if (doc->SnapToGuidelines) x = doc->SnapToVerticalGuides(x, edgeMargin, 0);
        return x;
    };
    auto snapY = [&](int y, int edgeMargin) {
        if (fixedSide) y = CVistrelView::SnapToGridValue(y, doc->GridSize) - edgeMargin;
        if (doc->SnapToGuidelines) y = doc->SnapToHorizontalGuides(y, edgeMargin, 0);
        return y;
    };
    const int L = outer.left, T = outer.top, R = outer.right, B = outer.bottom;
    const int W = outer.Width(), H = outer.Height();
    CRect target = outer;
    switch (drag.hitHandle) {
    // At a corner x leads and the height follows, with the opposite corner fixed. For an outer box
    // (100, 100)-(300, 200) and x = 80, the top becomes 200 - 110 = 90.
    case 1: {
        const int x = snapX(c.x, margin);
        target.left = x;
        target.top = B - Scaled(R - x, H, W);
        break;
    }
    case 2: {
        const int x = snapX(c.x, margin);
        target.left = x;
        target.bottom = T + Scaled(R - x, H, W);
        break;
    }
    case 3:
        // Freeform resizing takes both coordinates straight from the pointer, with neither
        // proportions nor snapping.
        if (FreeformResizing() || in.Control()) {
            target.right = c.x;
            target.bottom = c.y;
        } else {
            const int x = snapX(c.x, -margin);
            target.right = x;
            target.bottom = T + Scaled(x - L, H, W);
        }
        break;
    case 4: {
        const int x = snapX(c.x, -margin);
        target.right = x;
        target.top = B - Scaled(x - L, H, W);
        break;
    }
    case 5: target.top = snapY(c.y, margin); break;
    case 6: target.right = snapX(c.x, -margin); break;
    case 7: target.bottom = snapY(c.y, -margin); break;
    case 8: target.left = snapX(c.x, margin); break;
    default: break;
    }
    // The target is only noted during the drag; ApplyTargetRect in Release carries it out.
    object.SetTargetRect(target.left, target.top, target.Width(), target.Height());
    drag.objectChanged = 1;
    view.DrawRubberRect(drag.rubberRect);
    drag.rubberRect = target;
    view.DrawRubberRect(drag.rubberRect);
    view.ShowObjectBoxStatus();
}

void SelectorTool::Release(const ToolInput&)
{
    if (!drag.dragging) return;
    view.EndDrag();
    CVistrelDoc* doc = view.GetDocument();
    if (CDrawObject* object = view.CurrentObject(); object && doc) {
        const int handle = drag.hitHandle;
        // The last band is drawn once more, paired with the drawing in ResizeObject; it must come
        // before rubberRect is used for anything else.
        if (handle > 0 && handle <= 8) view.DrawRubberRect(drag.rubberRect);
        const int applied = object->ApplyTargetRect();
        if (!applied && drag.selectorPage == 1 && handle >= 14) object->Render();
        view.InvalidateCanvasRect(CoveredArea(*object) | view.CurrentBounds());
        const bool changed = applied || drag.objectChanged;
        if (changed && !view.LensesOff()) doc->RerenderPushBackObjects();
        if (view.m_hWnd) view.Invalidate(FALSE);
        view.SetCurrentBounds(object->GetRedrawRect());
        view.ShowObjectStatus();
        // A resize gives 1, a move 0, and a click without a change -1, which records nothing. For
        // the effect cases below, the drag's own state replaces this choice.
        int kind = applied ? 1 : drag.objectChanged ? 0 : -1;
        const bool effectHandles = (object->DropType >= 1 && handle >= 14) || object->DropType == EFF_SPARKLE ||
                                   object->DropType == EFF_LENSFLARE;
        if (effectHandles) kind = drag.dragState;
        if (kind >= 0) view.RecordKeyframes(kind, 0);
        if (applied) view.RecordKeyframes(1, 0);
        // In animation mode the step covers the timeline too, since keyframes may just have been
        // recorded.
        if (changed)
            doc->SaveUndoState(doc->AnimationMode ? CVistrelDoc::UNDO_DRAWING_AND_TIMELINE : CVistrelDoc::UNDO_DRAWING);
    }
    // This runs even without an object or a document, so that the suppression set by MoveObject
    // does not outlast the drag.
    view.SetColorWheelSuppressed(0);
    outlineDrawn = true;
    view.UpdatePanes();
    view.UpdateToolCursor();
}

void SelectorTool::DoubleClick(const ToolInput& in)
{
    CVistrelDoc* doc = view.GetDocument();
    if (!doc) return;
    CDrawObject* hit = doc->HitTestObjects(in.canvas, FALSE, FALSE);
    if (!hit) return;
    if (hit->HasText()) {
        // Taken before the text is rebuilt, because the object may have another extent, or be
        // gone, by the time of the repaint.
        const CRect old = CoveredArea(*hit);
        hit->RebuildTextPath(1, 10.0);
        if (hit->Text.IsEmpty()) {
            // The view must let go of the object before the document removes it; hit is then
            // cleared so that the last line does not make a removed object current.
            if (view.CurrentObject() == hit) view.SetCurrentObjectOnly(nullptr);
            doc->RemoveObject(hit);
            hit = nullptr;
            view.UpdatePanes();
            // The deletion is one step the user can take back.
            view.SaveEditSnapshot();
        } else {
            view.TakeTextLook(hit->TextSize, hit->TextBold != 0, hit->TextItalic != 0);
            view.SaveEditSnapshot();
        }
        view.InvalidateCanvasRect(old);
    } else if (!hit->IsBitmap()) {
        drag.toolMode = kShapeTool;
        drag.selectorPage = 0;
    }
    view.UpdateToolCursor();
    view.SetCurrentObject(hit);
}
