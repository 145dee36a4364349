// CVistrelView: the object selector (tool mode 0) and its rubber band (16).
// A press picks what it acts on in a fixed order: the frame of a multiple
// selection, the fixed frame's handles, a guideline, then the objects; what
// it finds decides the transient mode the drag runs in.

#include "view/VistrelView.h"

#include "controls/SliderControl.h"
#include "document/VistrelDoc.h"
#include "objects/Group.h"
#include "view/ToolCursors.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/Input.h"
#include "platform/windowing/WindowApi.h"

#include <cstdlib>

namespace {

// The pointer must move this far from the start before an object follows it,
// so that a click does not nudge the object.
constexpr int kDeadZone = 5;
// A single object dragged this far outside the window goes back.
constexpr int kLeaveDistance = 110;
// A rubber band must be wider and higher than this to select.
constexpr int kMinBand = 2;
constexpr int kShapeTool = 5;
constexpr int kRubberBand = 16;
constexpr int kFrameHandleDrag = 19;
// The other drags' code declares the same number for itself and GuideMove compares toolMode with
// it, so the two must stay equal.
constexpr int kVerticalGuideDrag = 25;
constexpr int kHorizontalGuideDrag = 26;
// Handle numbers share one range: 1 to 8 resize, these two open a slider, and those from 14 up are
// treated as effect handles at the release.
constexpr int kSharpnessHandle = 11;
constexpr int kCrispnessHandle = 13;
// The slider's pictures of the words SHARPNESS and CRISPNESS.
constexpr UINT kSharpnessPicture = 266;
constexpr UINT kCrispnessPicture = 710;

CRect CoveredArea(const CDrawObject& object)
{
    return object.GetFullBoundRectFrom(object.GetRedrawRect());
}

// Keeps proportions: for an object 200 wide and 100 high, a new width of 150 gives 150 * 100 / 200
// = 75. Working in double keeps the product from overflowing, and a width of 0 counts as 1 so that
// nothing is divided by zero.
int Scaled(int length, int height, int width)
{
    return static_cast<int>(static_cast<double>(length) * height / (width == 0 ? 1 : width));
}

}  // namespace

// Needs a filled selection, as everything here is measured from its frame; SelectorPress therefore
// selects a group's members before it calls this.
void CVistrelView::StartSelectionDrag(const MouseInput& in)
{
    const CRect frame = GetSelectionRect(false);
    hitHandle = HitTestHandles(in.canvas);
    toolMode = 20;
    selectorPage = 0;
    BeginDrag();
    dragAnchor = CPoint(in.canvas - frame.TopLeft());
    rubberRect = frame;
    // Where the selection started, should it leave the window half moved.
    downOuterRect = frame;
    if (hitHandle)
        DrawRubberRect(rubberRect);
    DrawSelectionMoveBand(frame.TopLeft());
    // The union ignores an empty rectangle, so starting from zeros does not pull the canvas origin
    // into the result.
    CRect boxes(0, 0, 0, 0);
    for (const CDrawObject* object : selectedObjects)
        boxes |= object->GetBoxRect();
    // These four insets let the status show the objects' boxes from the frame alone while it is
    // dragged: a frame at 100 with boxes from 108 gives 8, and once the frame is at 150 the status
    // reads 158.
    dragPoints[0] = boxes.left - frame.left;
    dragPoints[1] = boxes.top - frame.top;
    dragPoints[2] = frame.right - boxes.right;
    dragPoints[3] = frame.bottom - boxes.bottom;
    ShowRectStatus(frame);
}

void CVistrelView::EditPixelSetting(CDrawObject* object, int handle)
{
    if (!object)
        return;
    // A reference to the object's own field, written only after OK, so a cancelled dialog changes
    // nothing.
    int& value = handle == kSharpnessHandle ? object->PaintLayerSharpen : object->PaintLayerDetail;
    CSliderEmbDlg slider(this);
    slider.SetBitmap(handle == kSharpnessHandle ? kSharpnessPicture : kCrispnessPicture);
    slider.m_nValue = value;
    if (slider.DoModal() != IDOK)
        return;
    value = slider.m_nValue;
    object->Render();
    InvalidateObject(object);
    SaveEditSnapshot();
}

void CVistrelView::SelectorPress(const MouseInput& in)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    const CPoint p = in.canvas;

    if (!selectedObjects.empty()) {
        if (GetSelectionRect(false).PtInRect(p)) {
            // Shift inside the frame toggles the object under the pointer; where there is none the
            // press still starts a drag.
            if (in.Shift()) {
                if (CDrawObject* hit = doc->HitTestObjects(p, FALSE, FALSE)) {
                    ToggleObjectSelected(hit);
                    return;
                }
            }
            StartSelectionDrag(in);
            return;
        }
        // Without Shift the press clears the selection and goes on, so the same click can pick the
        // next object.
        if (!in.Shift()) {
            ClearSelection();
        } else {
            if (CDrawObject* hit = doc->HitTestObjects(p, FALSE, FALSE)) {
                ToggleObjectSelected(hit);
                return;
            }
            if (CGroup* group = doc->HitTestGroup(p)) {
                SelectGroupMembers(group);
                selectedGroup = nullptr;
                InvalidateCanvasRect(GetSelectionRect(false));
                return;
            }
        }
    }

    if (frameHandlesShown) {
        int handle = 0;
        if (frameHandle1.PtInRect(p)) {
            dragAnchor = CPoint(p - frameHandle1.BottomRight());
            handle = 1;
        } else if (frameHandle2.PtInRect(p)) {
            dragAnchor = CPoint(p - frameHandle2.TopLeft());
            handle = 2;
        }
        if (handle) {
            hitHandle = handle;
            toolMode = kFrameHandleDrag;
            selectorPage = 0;
            BeginDrag();
            UpdateToolCursor();
            DrawRubberRect(doc->FixedFrame);
            return;
        }
    }

    const int handle = HitTestHandles(p);
    // A handle that lies on a guideline wins over it. Vertical guidelines are looked for first, so
    // they win where two cross.
    if (!handle && !doc->LockGuidelines) {
        int index = doc->FindVerticalGuide(p.x);
        int mode = kVerticalGuideDrag;
        if (index < 0) {
            index = doc->FindHorizontalGuide(p.y);
            mode = kHorizontalGuideDrag;
        }
        if (index >= 0) {
            toolMode = mode;
            guideIndex = index;
            guidePos = mode == kVerticalGuideDrag ? doc->GetVerticalGuide(index) : doc->GetHorizontalGuide(index);
            guideDrag = 1;
            dragAnchor = p;
            UpdateToolCursor();
            BeginDrag();
            return;
        }
    }

    CDrawObject* hit = doc->HitTestObjects(p, in.Control() ? TRUE : FALSE, TRUE);
    // A handle keeps the current object even where the hit test finds another or none; otherwise
    // taking hold of it could pick a neighbour. selectedFromPane gives the same right to a press
    // inside the object's redraw area, for one press only, since it is cleared below.
    if (currentObject && hit != currentObject && currentObject->GetRedrawRect().PtInRect(p)) {
        if (selectedFromPane || handle)
            hit = currentObject;
    } else if (currentObject && hit != currentObject && handle) {
        hit = currentObject;
    }
    selectedFromPane = 0;
    if (hit && hit != currentObject)
        DrawDragPreviewOnClient(hit);

    if (!hit) {
        CGroup* group = doc->HitTestGroup(p);
        selectedGroup = group;
        if (!group) {
            rubberRect.SetRect(p.x, p.y, p.x, p.y);
            ShowRectStatus(rubberRect);
            dragAnchor = p;
            toolMode = kRubberBand;
            BeginDrag();
            return;
        }
        if (in.Shift()) {
            if (currentObject)
                ToggleObjectSelected(currentObject);
        } else {
            ClearSelection();
        }
        // Asked before the members go in: only a group that makes up the whole selection becomes
        // selectedGroup.
        const bool wasEmpty = selectedObjects.empty();
        SelectGroupMembers(group);
        selectedGroup = wasEmpty ? group : nullptr;
        UpdatePanes();
        StartSelectionDrag(in);
        return;
    }

    if (in.Shift()) {
        // The single current object is toggled into the selection first, so that Shift and a press
        // on a second one can leave both selected. If the selection is empty even then, the press
        // goes on as a plain one.
        if (currentObject && currentObject != hit)
            ToggleObjectSelected(currentObject);
        if (!selectedObjects.empty()) {
            ToggleObjectSelected(hit);
            return;
        }
    }
    // A newly picked object is moved, never resized, by the press that picked it.
    const int grabbed = hit == currentObject ? handle : 0;
    if (hit != currentObject) {
        currentLensKind = hit->DropType;
        SetCurrentObject(hit);
        UpdatePanes();
    }

    if (grabbed == kSharpnessHandle || grabbed == kCrispnessHandle) {
        // The buttons start no drag: they open their slider on the value.
        EditPixelSetting(hit, grabbed);
        return;
    }

    // toolMode is left as it is: a single object is dragged by SelectorMove and finished by
    // SelectorRelease, not in a mode of its own.
    BeginDrag();
    const CRect outer = hit->GetOuterRect();
    downOuterRect = outer;
    dragAnchor = CPoint(p - outer.TopLeft());
    currentBounds |= CoveredArea(*hit);
    hitHandle = grabbed;
    handleDragArmed = 1;
    if (grabbed)
        rubberRect.SetRect(p.x, p.y, p.x, p.y);
    // The anchor is moved to the edges the handle pulls, so that c in SelectorMove is the new edge
    // itself: with a right edge at 300 pressed at 303 the anchor is 3, and a pointer at 343 then
    // gives 340. Handles 1, 5 and 8 keep the offset from the top left corner.
    switch (grabbed) {
    case 2:
    case 7:
        dragAnchor.y = p.y - outer.bottom;
        break;
    case 3:
        dragAnchor = CPoint(p - outer.BottomRight());
        break;
    case 4:
    case 6:
        dragAnchor.x = p.x - outer.right;
        break;
    case 14:
    case 15:
    case 16:
        dragAnchor = p;
        break;
    default:
        break;
    }
    ShowObjectBoxStatus();
}

void CVistrelView::SelectorMove(const MouseInput& in)
{
    if (!dragging) {
        hoverZone = HitTestHandles(in.canvas);
        UpdateToolCursor();
        return;
    }
    CDrawObject* object = currentObject;
    CVistrelDoc* doc = GetDocument();
    if (!object || !doc)
        return;

    if (hitHandle == 0 && downOuterRect.left != downOuterRect.right) {
        CRect reach;
        GetClientRect(&reach);
        reach.InflateRect(kLeaveDistance, kLeaveDistance);
        // In a window 800 wide, a pointer at x = 909 still holds the object and 910 sends it back,
        // as a rectangle does not contain its right edge.
        if (!reach.PtInRect(in.client)) {
            object->MoveTo(downOuterRect.left, downOuterRect.top);
            objectChanged = 0;
            colorWheelSuppressed = 0;
            CancelTool();
            Invalidate(TRUE);
            return;
        }
    }

    // Lens dials, flare handles and gradient handles have their own drags.
    if (EffectHandleMove(in))
        return;
    const CRect outer = object->GetOuterRect();
    const int margin = object->GetOutlineMargin();
    CPoint c(in.canvas - dragAnchor);

    if (hitHandle == 0) {
        if (c == outer.TopLeft())
            return;
        // Both axes must be under the limit for a step to be ignored: a shift of (4, 4) does
        // nothing, (5, 0) starts the move. Once objectChanged is set, single units count too.
        if (!objectChanged && std::abs(c.x - outer.left) < kDeadZone && std::abs(c.y - outer.top) < kDeadZone)
            return;
        hoverZone = IsPaintSlow() ? 9 : 0;
        UpdateToolCursor();
        if (snapToGrid) {
            c.x = SnapToGridValue(c.x, doc->GridSize) - margin;
            c.y = SnapToGridValue(c.y, doc->GridSize) - margin;
        }
        if (doc->SnapToGuidelines) {
            c.x = doc->SnapToVerticalGuides(c.x, margin, outer.Width());
            c.y = doc->SnapToHorizontalGuides(c.y, margin, outer.Height());
        }
        const CRect before = CoveredArea(*object);
        // On the first step handleDragArmed is still 1 and there is no earlier outline to draw
        // over. This call must come before MoveTo, while the object is still where that outline
        // was drawn.
        if (IsPaintSlow() && !handleDragArmed)
            DrawMoveOutline(object, TRUE);
        object->MoveTo(c.x, c.y);
        objectChanged = 1;
        colorWheelSuppressed = 1;
        if (IsPaintSlow()) {
            DrawMoveOutline(object, FALSE);
            handleDragArmed = 0;
        } else if (m_hWnd) {
            // Only what the object covered and covers now is painted again.
            InvalidateCanvasRect(before | CoveredArea(*object));
            UpdateWindow();
            UpdateToolCursor();
        }
        ShowObjectBoxStatus();
        return;
    }

    if (hitHandle > 8)
        return;
    const bool fixedSide = snapToGrid != 0;
    // Left and top edges pass the margin, right and bottom ones its negative, so the outer
    // rectangle reaches past the snapped line on either side: a snapped 40 with a margin of 3
    // gives 37 on the left and 43 on the right.
    auto snapX = [&](int x, int edgeMargin) {
        if (fixedSide)
            x = SnapToGridValue(x, doc->GridSize) - edgeMargin;
        if (doc->SnapToGuidelines)
            x = doc->SnapToVerticalGuides(x, edgeMargin, 0);
        return x;
    };
    auto snapY = [&](int y, int edgeMargin) {
        if (fixedSide)
            y = SnapToGridValue(y, doc->GridSize) - edgeMargin;
        if (doc->SnapToGuidelines)
            y = doc->SnapToHorizontalGuides(y, edgeMargin, 0);
        return y;
    };
    const int L = outer.left, T = outer.top, R = outer.right, B = outer.bottom;
    const int W = outer.Width(), H = outer.Height();
    CRect target = outer;
    switch (hitHandle) {
    case 1: {
        const int x = snapX(c.x, margin);
        target.left = x;
        // The opposite corner stays fixed: an outer rectangle of 200 by 100 narrowed to 150 gets a
        // height of 75, measured up from B.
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
        // Freeform resizing takes both edges from the pointer and skips the grid and the
        // guidelines.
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
    case 5:
        target.top = snapY(c.y, margin);
        break;
    case 6:
        target.right = snapX(c.x, -margin);
        break;
    case 7:
        target.bottom = snapY(c.y, -margin);
        break;
    case 8:
        target.left = snapX(c.x, margin);
        break;
    default:
        break;
    }
    // Only a target is set here; SelectorRelease calls ApplyTargetRect for it, and until then the
    // rubber rectangle shows it.
    object->SetTargetRect(target.left, target.top, target.Width(), target.Height());
    objectChanged = 1;
    DrawRubberRect(rubberRect);
    rubberRect = target;
    DrawRubberRect(rubberRect);
    ShowObjectBoxStatus();
}

void CVistrelView::SelectorRelease(const MouseInput&)
{
    if (!dragging)
        return;
    EndDrag();
    CVistrelDoc* doc = GetDocument();
    if (CDrawObject* object = currentObject; object && doc) {
        if (hitHandle > 0 && hitHandle <= 8)
            DrawRubberRect(rubberRect);
        const int applied = object->ApplyTargetRect();
        if (!applied && selectorPage == 1 && hitHandle >= 14)
            object->Render();
        // currentBounds still includes the area covered at the press, so it must be used here
        // before it is renewed below.
        InvalidateCanvasRect(CoveredArea(*object) | currentBounds);
        const bool changed = applied || objectChanged;
        if (changed && !lensesOff)
            doc->RerenderPushBackObjects();
        if (m_hWnd)
            Invalidate(FALSE);
        currentBounds = object->GetRedrawRect();
        ShowObjectStatus();
        // 1 stands for an applied rectangle, 0 for a move and -1 for nothing to record; for effect
        // handles dragState replaces it.
        int kind = applied ? 1 : objectChanged ? 0 : -1;
        const bool effectHandles = (object->DropType >= 1 && hitHandle >= 14) ||
                                   object->DropType == EFF_SPARKLE || object->DropType == EFF_LENSFLARE;
        if (effectHandles)
            kind = dragState;
        if (kind >= 0)
            RecordKeyframes(kind, 0);
        if (applied)
            RecordKeyframes(1, 0);
        // Saved after the keyframes are recorded, so that in animation mode the undo state can
        // hold the timeline with them.
        if (changed)
            doc->SaveUndoState(doc->AnimationMode ? CVistrelDoc::UNDO_DRAWING_AND_TIMELINE
                                                  : CVistrelDoc::UNDO_DRAWING);
    }
    colorWheelSuppressed = 0;
    handleDragArmed = 0;
    UpdatePanes();
    UpdateToolCursor();
}

void CVistrelView::RubberBandMove(const MouseInput& in)
{
    if (!dragging)
        return;
    DrawRubberRect(rubberRect);
    rubberRect.SetRect(dragAnchor.x, dragAnchor.y, in.canvas.x, in.canvas.y);
    DrawRubberRect(rubberRect);
    // Only a copy is put in order: rubberRect keeps its corners as drawn, since the next step
    // draws over it with the same ones.
    CRect shown = rubberRect;
    shown.NormalizeRect();
    ShowRectStatus(shown);
}

void CVistrelView::RubberBandRelease(const MouseInput& in)
{
    if (!dragging)
        return;
    DrawRubberRect(rubberRect);
    rubberRect.right = in.canvas.x;
    rubberRect.bottom = in.canvas.y;
    CRect band = rubberRect;
    band.NormalizeRect();
    SetCurrentObject(nullptr);
    // A band of 3 by 3 is the smallest that selects; a mere click selects nothing and, with the
    // current object cleared above, leaves nothing picked.
    if (band.Width() > kMinBand && band.Height() > kMinBand)
        SelectInRect(band);
    if (!selectedObjects.empty() || currentObject) {
        CancelTool();
    } else {
        toolMode = 0;
        EndToolAction();
    }
}

void CVistrelView::SelectorDoubleClick(const MouseInput& in)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    CDrawObject* hit = doc->HitTestObjects(in.canvas, FALSE, FALSE);
    if (!hit)
        return;
    if (hit->HasText()) {
        // Taken first, as the object may be gone by the time the area is invalidated.
        const CRect old = CoveredArea(*hit);
        hit->RebuildTextPath(1, 10.0);
        if (hit->Text.IsEmpty()) {
            // The view lets go of the pointer before the document removes the object. hit is
            // cleared as well, because it goes to SetCurrentObject at the end.
            if (currentObject == hit)
                currentObject = nullptr;
            doc->RemoveObject(hit);
            hit = nullptr;
            UpdatePanes();
            // The deletion is one step the user can take back.
            SaveEditSnapshot();
        } else {
            textSettings.size = hit->TextSize;
            textFont.lfWeight = hit->TextBold ? 700 : 400;
            textFont.lfItalic = static_cast<BYTE>(hit->TextItalic ? 1 : 0);
            SaveEditSnapshot();
        }
        InvalidateCanvasRect(old);
    } else if (!hit->IsBitmap()) {
        // An object that is neither text nor a bitmap opens in the shape tool; a bitmap only
        // becomes the current object.
        toolMode = kShapeTool;
        selectorPage = 0;
    }
    UpdateToolCursor();
    SetCurrentObject(hit);
}
