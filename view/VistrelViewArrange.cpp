// Commands that restack, line up, nudge, mirror, turn, anchor, step
// through, group, lock and delete the current object or the selection.
#include "view/VistrelView.h"

#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/ObjectLinks.h"
#include "document/VistrelDoc.h"
#include "objects/DrawObject.h"
#include "platform/windowing/Input.h"
#include "platform/windowing/WaitCursor.h"
#include "view/CaptureHistoryGrid.h"
#include "view/ToolCommands.h"
#include "view/ViewServices.h"

#include <algorithm>

namespace {

// Tool modes where the arrow keys shape what is being drawn instead.
constexpr int kRoundRectTool = 6;
constexpr int kStarTool = 10;
// This mode and the liquify mode do not stop the arrow keys. OnDelete tests them to decide what
// the Delete key acts on.
constexpr int kNodeTool = 5;
constexpr int kLiquifyTool = 37;
constexpr int kTimelineWindow = 1;
// Unions of full bounds are grown by this before a repaint.
constexpr int kUnionGrowth = 4;
// Keyframe lanes of a keyboard move and resize.
constexpr int kMotionLane = 0;
constexpr int kSizeLane = 1;

// The keyboard nudges: one step (1, or the grid size with Ctrl) in a direction.
struct NudgeRow {
    // dx and dy are unit directions that NudgeCommand multiplies by the step, with y growing
    // downwards. In a resize row they change the width and height: 33112 makes the object one step
    // narrower and 33115 one step taller.
    UINT id;
    int dx;
    int dy;
    BOOL resize;
};
constexpr NudgeRow kNudges[] = {
    {32818, -1, 0, FALSE}, {32819, 0, -1, FALSE}, {32820, 1, 0, FALSE}, {32821, 0, 1, FALSE},
    {33112, -1, 0, TRUE},  {33113, 1, 0, TRUE},   {33114, 0, -1, TRUE}, {33115, 0, 1, TRUE},
};

enum AlignEdge { ALIGN_LEFT, ALIGN_RIGHT, ALIGN_TOP, ALIGN_BOTTOM };
struct AlignRow {
    UINT id;
    AlignEdge edge;
};
constexpr AlignRow kAligns[] = {{32832, ALIGN_LEFT}, {32833, ALIGN_RIGHT}, {32834, ALIGN_TOP}, {32835, ALIGN_BOTTOM}};

// The area used before and after an edit to find what needs repainting: the object's redraw
// rectangle, as extended by GetFullBoundRectFrom.
CRect FullBounds(const CDrawObject& object)
{
    return object.GetFullBoundRectFrom(object.GetRedrawRect());
}

CRect FullBoundsOf(const std::vector<CDrawObject*>& objects)
{
    // An empty rectangle is ignored in a CRect union, so starting from zeros does not pull the
    // result towards the origin.
    CRect united(0, 0, 0, 0);
    for (const CDrawObject* object : objects)
        united |= FullBounds(*object);
    // An empty result stays empty. Growing it by 4 on each side would give an 8 by 8 area at the
    // origin, and the callers' IsRectEmpty tests would let it through.
    if (!united.IsRectEmpty())
        united.InflateRect(kUnionGrowth, kUnionGrowth);
    return united;
}

void ShowStatus(int pane, const CString& text) { GetDocumentServices().shell->SetStatusPaneText(pane, text); }

}  // namespace

// Gives the selected objects in the order of the document's list, not the order in which they were
// picked. With no selection it gives the current object alone, or an empty list if there is none.
// Selected pointers that the document does not hold drop out.
std::vector<CDrawObject*> CVistrelView::SelectionInDrawingOrder() const
{
    std::vector<CDrawObject*> objects;
    if (selectedObjects.empty()) {
        if (currentObject)
            objects.push_back(currentObject);
        return objects;
    }
    if (CVistrelDoc* doc = GetDocument()) {
        for (const auto& object : doc->Objects) {
            if (IsSelected(object.get()))
                objects.push_back(object.get());
        }
    }
    return objects;
}

// The shared frame of many commands: edit, refresh, save one undo step, drop the back buffer. It
// returns false, with nothing changed or saved, when there is neither a current object nor a
// selection.
bool CVistrelView::EditCurrentOrSelection(EditFirst first, const std::function<void(CDrawObject&)>& edit,
                                          const std::function<void(const std::vector<CDrawObject*>&)>& editAll,
                                          bool undoStep)
{
    CDrawObject* object = currentObject;
    // When both a current object and a selection exist, first decides which is edited.
    // EditFirst::Selection still falls back to the current object if the selection is empty.
    if (object && (first == EditFirst::Current || selectedObjects.empty())) {
        edit(*object);
        SetCurrentObject(object);
    } else if (!selectedObjects.empty()) {
        // editAll takes the place of the loop for commands that handle the list as a whole, such
        // as restacking. It receives the list in selection order, whereas the loop runs in drawing
        // order.
        if (editAll) {
            editAll(selectedObjects);
        } else {
            CWaitCursor wait;
            for (CDrawObject* selected : SelectionInDrawingOrder()) edit(*selected);
        }
        UpdatePanes();
    } else {
        return false;
    }
    if (undoStep) SaveUndo();
    DropBackBuffer();
    return true;
}

// Clears the view's own pointers to the object before the document lets go of it, since they would
// otherwise dangle. It neither saves undo nor repaints; the caller does both once, after its last
// deletion.
void CVistrelView::DeleteObject(CDrawObject* object)
{
    CVistrelDoc* doc = GetDocument();
    if (!object || !doc)
        return;
    selectedObjects.erase(std::remove(selectedObjects.begin(), selectedObjects.end(), object), selectedObjects.end());
    if (currentObject == object) {
        currentObject = nullptr;
        currentBounds.SetRectEmpty();
    }
    if (drag.placeTarget == object) drag.placeTarget = nullptr;
    if (backBufferObject == object)
        backBufferObject = nullptr;
    drawnObjects.erase(std::remove(drawnObjects.begin(), drawnObjects.end(), object), drawnObjects.end());
    // Ends a run of nudges. The remembered list might hold this object, and the next nudge must
    // start a new undo step instead of replacing the last one.
    nudgeObjects.clear();
    doc->RemoveObject(object);
    doc->RefreshGroups();
}

// ---- stacking ----------------------------------------------------------------------------

void CVistrelView::OnSendToBack()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    // The document keeps its own undo of the stacking order.
    EditCurrentOrSelection(
        EditFirst::Current, [doc](CDrawObject& object) { doc->SendObjectToBack(&object); },
        [doc](const std::vector<CDrawObject*>& objects) { doc->SendObjectsToBack(objects); }, false);
}

void CVistrelView::OnBringToFront()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    // A single object and a list go to different document calls, so the document receives a
    // selection as a whole.
    EditCurrentOrSelection(
        EditFirst::Current, [doc](CDrawObject& object) { doc->BringObjectToFront(&object); },
        [doc](const std::vector<CDrawObject*>& objects) { doc->BringObjectsToFront(objects); }, false);
}

void CVistrelView::OnBringForward()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    // This does not use EditCurrentOrSelection, which would pick one of the two: if both a current
    // object and a selection exist, both are brought forward.
    if (currentObject) {
        doc->BringForward(currentObject);
        DropBackBuffer();
        InvalidateObject(currentObject);
    }
    if (!selectedObjects.empty()) {
        doc->BringSelectionForward(selectedObjects);
        DropBackBuffer();
    }
    UpdatePanes();
}

void CVistrelView::OnSendBackward()
{
    CVistrelDoc* doc = GetDocument();
    // Acts on the current object alone; a selection without a current object is left where it is.
    if (!doc || !currentObject)
        return;
    doc->SendBackward(currentObject);
    DropBackBuffer();
    InvalidateObject(currentObject);
    UpdatePanes();
}

// ---- lining up ---------------------------------------------------------------------------

void CVistrelView::OnAlign(UINT id)
{
    const auto row = std::find_if(std::begin(kAligns), std::end(kAligns), [id](const AlignRow& r) { return r.id == id; });
    if (row == std::end(kAligns))
        return;
    // Taken before anything moves, so that the places the objects leave are repainted as well.
    const CRect before = FullBoundsOf(selectedObjects);
    CRect boxes(0, 0, 0, 0);
    for (const CDrawObject* object : selectedObjects)
        boxes |= object->GetBoxRect();
    for (CDrawObject* object : selectedObjects) {
        // The union is of inner boxes while objects are placed by their outer
        // boxes: a bordered object ends with its inner edge a border inside.
        const CRect outer = object->GetOuterRect();
        // Starts from the object's present corner, so only the axis of the chosen edge changes.
        CPoint to = outer.TopLeft();
        switch (row->edge) {
        case ALIGN_LEFT: to.x = boxes.left; break;
        // Width plus two borders is the outer width, so the outer right edge lands on boxes.right.
        // With boxes.right at 500, a width of 100 and a border of 10, the outer left edge goes to
        // 380 and the inner right edge ends at 490.
        case ALIGN_RIGHT: to.x = boxes.right - object->Box.Width - 2 * object->Box.Border; break;
        case ALIGN_TOP: to.y = boxes.top; break;
        case ALIGN_BOTTOM: to.y = boxes.bottom - object->Box.Height - 2 * object->Box.Border; break;
        }
        object->MoveTo(to.x, to.y);
    }
    CRect area = before | FullBoundsOf(selectedObjects);
    // Groups are refreshed once, after the last object has moved, so that they follow the final
    // positions.
    if (CVistrelDoc* doc = GetDocument())
        doc->RefreshGroups();
    RerenderPushBackIfLenses();
    if (!area.IsRectEmpty())
        InvalidateCanvasRect(area);
    SaveUndo();
}

void CVistrelView::OnAlignCenter()
{
    CRect area = FullBoundsOf(selectedObjects);
    // Outer boxes are used both for this union and for the placing below, so a border does not
    // push an object off centre. The union is complete before the first move and stays fixed while
    // the objects are placed.
    CRect outers(0, 0, 0, 0);
    for (const CDrawObject* object : selectedObjects)
        outers |= object->GetOuterRect();
    for (CDrawObject* object : selectedObjects) {
        // Both axes are centred, so all the objects end up on one common centre. With a union
        // starting at 100 and 301 wide, an object of outer width 50 goes to 100 + 150 - 25 = 225.
        object->MoveTo(outers.left + outers.Width() / 2 - object->GetOuterWidth() / 2,
                       outers.top + outers.Height() / 2 - object->GetOuterHeight() / 2);
    }
    area |= FullBoundsOf(selectedObjects);
    if (CVistrelDoc* doc = GetDocument())
        doc->RefreshGroups();
    RerenderPushBackIfLenses();
    if (!area.IsRectEmpty())
        InvalidateCanvasRect(area);
    SaveUndo();
}

void CVistrelView::OnCenterOnPage()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || (selectedObjects.empty() && !currentObject))
        return;
    const CSize canvas = doc->GetCanvasSize();
    // Integer halves are used throughout: a canvas 801 wide gives 400, and an object 101 wide is
    // then placed at 400 - 50 = 350.
    const int cx = canvas.cx / 2;
    const int cy = canvas.cy / 2;
    // Each object is centred by itself: the selection is not kept together.
    for (CDrawObject* object : SelectionInDrawingOrder())
        object->MoveTo(cx - object->GetOuterWidth() / 2, cy - object->GetOuterHeight() / 2);
    doc->RefreshGroups();
    if (m_hWnd)
        Invalidate(TRUE);
    SaveUndo();
}

// ---- nudges and resizes --------------------------------------------------------------------

void CVistrelView::OnNudge(UINT id)
{
    // GetKeyState sets the high bit of its short result while the key is down, which makes the
    // value negative.
    NudgeCommand(id, GetKeyState(VK_CONTROL) < 0);
}

// Takes the Ctrl state as an argument and reads no keyboard. Id 32820 with control set and a
// GridSize of 10 becomes NudgeOrResize(10, 0, FALSE).
void CVistrelView::NudgeCommand(UINT id, bool control)
{
    const auto row = std::find_if(std::begin(kNudges), std::end(kNudges), [id](const NudgeRow& r) { return r.id == id; });
    CVistrelDoc* doc = GetDocument();
    if (row == std::end(kNudges) || !doc)
        return;
    const int step = control ? doc->GridSize : 1;
    NudgeOrResize(row->dx * step, row->dy * step, row->resize);
}

// Moves or resizes the current object, or the selection if there is none, repaints the old and new
// areas together, and merges repeated nudges into one undo step.
void CVistrelView::NudgeOrResize(int dx, int dy, BOOL resize)
{
    if (drag.toolMode == kRoundRectTool || drag.toolMode == kStarTool) return;
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    const int lane = resize ? kSizeLane : kMotionLane;
    std::vector<CDrawObject*> moved;
    // A refused resize changes nothing and is no undo step.
    bool changed = !resize;
    if (currentObject) {
        CDrawObject* object = currentObject;
        const CRect before = FullBounds(*object);
        const CRect outer = object->GetOuterRect();
        if (resize) {
            // The top left corner stays and the size takes the change. An outer width of 1 with dx
            // of -1 gives 0, which fails the test below and leaves the object as it was.
            const int width = outer.Width() + dx;
            const int height = outer.Height() + dy;
            if (width >= 1 && height >= 1) {
                object->SetTargetRect(outer.left, outer.top, width, height);
                // This flag is what allows keyframes to be recorded further down, after the new
                // size has been applied.
                drag.objectChanged = 1;
                object->ApplyTargetRect();
                changed = true;
            }
        } else {
            object->MoveTo(outer.left + dx, outer.top + dy);
        }
        const CRect oldBounds = currentBounds;
        currentBounds = object->GetRedrawRect();
        // pendingRedraw gathers the new bounds, extended by the object, and then the area from
        // before and the old currentBounds. One repaint thus covers both places.
        pendingRedraw |= currentBounds;
        pendingRedraw = object->GetFullBoundRectFrom(pendingRedraw);
        pendingRedraw |= before;
        pendingRedraw |= oldBounds;
        doc->RefreshGroups();
        RerenderPushBackIfLenses();
        InvalidateCanvasRect(pendingRedraw);
        if (drag.objectChanged) RecordKeyframes(lane, 0);
        // Emptied once it has been repainted, or the next change would repaint this area again.
        pendingRedraw.SetRectEmpty();
        moved.push_back(object);
    } else {
        if (selectedObjects.empty())
            return;
        const CRect before = FullBoundsOf(selectedObjects);
        if (resize) {
            // Only the right and bottom edges of the selection's area move. A target with no width
            // or height left is refused, and then no object is resized.
            const CRect target(before.left, before.top, before.right + dx, before.bottom + dy);
            if (target.Width() > 0 && target.Height() > 0) {
                ResizeSelection(target);
                changed = true;
            }
        } else {
            MoveSelectionBy(dx, dy);
        }
        const CRect after = FullBoundsOf(selectedObjects);
        RerenderPushBackIfLenses();
        InvalidateCanvasRect(before | after);
        if (drag.objectChanged) RecordKeyframes(lane, 0);
        moved = selectedObjects;
    }
    if (!changed)
        return;
    // A run of nudges of the same objects is one undo step: its snapshot
    // replaces the one the run took before, which is still the newest.
    // The newest snapshot is the first of the list.
    if (doc->UndoList.size() > 1 && doc->UndoList.front().get() == nudgeSnapshot && moved == nudgeObjects)
        doc->UndoList.erase(doc->UndoList.begin());
    SaveUndo();
    // Read after SaveUndo, so it points to the step just taken, and used here for comparison only.
    // If the list holds S, the first nudge gives N1, S and the second N2, S, so one undo goes back
    // to before the run. A step saved by another command in between becomes the newest, and the
    // next nudge then adds its own.
    nudgeSnapshot = doc->UndoList.empty() ? nullptr : doc->UndoList.front().get();
    nudgeObjects = std::move(moved);
}

// ---- mirroring ---------------------------------------------------------------------------

void CVistrelView::FlipObject(CDrawObject* object, int vertical)
{
    if (!object)
        return;
    // Packages and clones keep the mirroring so that a rebuilt picture is mirrored again.
    if (object->IsPackage() || CloneOfNumber(*object) > 0) {
        // The helpers return a reference to a value kept for the object, so changing flag changes
        // that value. A second flip in the same direction sets it back to 0.
        int& flag = vertical ? MirroredVertically(*object) : MirroredHorizontally(*object);
        flag = flag ? 0 : 1;
    }
    object->Flip(vertical ? TRUE : FALSE);
}

void CVistrelView::FlipSelection(int vertical)
{
    if (!currentObject && selectedObjects.empty())
        return;
    if (currentObject) {
        FlipObject(currentObject, vertical);
    } else {
        // Measured before the first flip, so that all the objects are mirrored about the same
        // line.
        const CRect united = FullBoundsOf(selectedObjects);
        for (CDrawObject* object : selectedObjects) {
            FlipObject(object, vertical);
            // Flipping turns the picture; this shift mirrors the box's place in the selection.
            // Left plus right is twice the centre, so moving by the difference of the sums
            // reflects the box. In a union from 0 to 300, a box from 20 to 60 moves by 300 - 80 =
            // 220, to 240 to 280. The union's growth is equal on both sides and does not alter its
            // sum.
            C2DBox& box = object->Box;
            if (vertical)
                box.OffsetD(0.0, (united.top + united.bottom) - (box.TopD + box.BottomD));
            else
                box.OffsetD((united.left + united.right) - (box.LeftD + box.RightD), 0.0);
        }
        if (CVistrelDoc* doc = GetDocument())
            doc->RefreshGroups();
    }
    SaveUndo();
    if (m_hWnd)
        Invalidate(TRUE);
}

void CVistrelView::OnFlipHorizontal()
{
    FlipSelection(0);
}

void CVistrelView::OnFlipVertical()
{
    FlipSelection(1);
}

// ---- stepping, groups, visibility, lock ----------------------------------------------------

void CVistrelView::OnNextObject()
{
    CVistrelDoc* doc = GetDocument();
    if (doc && currentObject)
        SetCurrentObject(doc->GetNextObject(currentObject));
}

void CVistrelView::OnPreviousObject()
{
    CVistrelDoc* doc = GetDocument();
    if (doc && currentObject)
        SetCurrentObject(doc->GetObjectBelow(currentObject));
}

void CVistrelView::OnUngroup()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !selectedGroup)
        return;
    doc->Ungroup(selectedGroup);
    SaveUndo();
    CString text;
    text.Format(u" %d objects selected", GetSelectedCount());
    ShowStatus(0, text);
    // Ungroup needs this pointer, so it is cleared only afterwards. A repeated command then stops
    // at the guard above.
    selectedGroup = nullptr;
    if (m_hWnd)
        Invalidate(TRUE);
}

void CVistrelView::OnShowAllObjects()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    doc->ShowAllObjects();
    DropBackBuffer();
    if (m_hWnd)
        Invalidate(TRUE);
    SaveUndo();
}

void CVistrelView::OnLockObject()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !currentObject)
        return;
    CDrawObject* object = currentObject;
    object->Unselectable = object->Unselectable ? 0 : 1;
    // The object's timeline track gets the same lock state, so that canvas and timeline agree.
    doc->Timeline.SetLockedOnCanvas(object->TimelineTrackId, object->Unselectable);
    // A locked object does not stay current. Unlocking leaves it current.
    if (object->Unselectable)
        SetCurrentObject(nullptr);
    SaveUndo();
}

// ---- delete ---------------------------------------------------------------------------------

bool CVistrelView::DeleteCurrentOrSelection()
{
    CVistrelDoc* doc = GetDocument();
    bool deleted = false;
    if (currentObject) {
        CDrawObject* object = currentObject;
        // The question is asked only in animation mode, for a current object that has a track. No
        // and Cancel both leave the object in place.
        if (doc->AnimationMode && IsInDocument(object) && object->TimelineTrackId != 0 &&
            AfxMessageBox(u"Animated Object.\nDeleting this object will also delete its animation data.\nContinue?",
                          MB_YESNOCANCEL) != IDYES)
            return false;
        DeleteObject(object);
        SaveUndo();
        SetCurrentObject(nullptr);
        deleted = true;
    } else if (!selectedObjects.empty()) {
        // A copy is needed because DeleteObject erases from selectedObjects, which would break a
        // loop running over that list itself.
        const std::vector<CDrawObject*> doomed = selectedObjects;
        for (CDrawObject* object : doomed)
            DeleteObject(object);
        // One snapshot after the loop makes the whole selection a single undo step.
        SaveUndo();
        ClearSelectionNoRepaint();
        deleted = true;
    }
    if (deleted) {
        DropBackBuffer();
        if (m_hWnd)
            Invalidate(TRUE);
        // Pruning comes after the objects have been removed, when their tracks have lost their
        // owners. The timeline is then given a null target, so it does not stay on a deleted
        // object.
        doc->PruneAnimationTracks();
        RefreshAnimatedObjects();
        GetDocumentServices().shell->SetTimelineTarget(doc, nullptr, 0);
    }
    return deleted;
}

// The first case that applies takes the key: an open liquify dialog, the history grid, the
// Timeline pane, the liquify tool, and then the objects or a node. In other tool modes nothing is
// deleted and only the panes are updated.
void CVistrelView::OnDelete()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    if (liquifyDlg) {
        // Delete only ends liquify and drops its warp.
        GetViewServices().liquifyEditor->RemoveEnvelope(*this);
        CancelLiquify();
        return;
    }
    // Outside edit mode the key belongs to the history grid, and the objects of the drawing are
    // not touched.
    if (!doc->EditMode) {
        historyGrid->DeleteHovered();
        return;
    }
    // The Timeline pane clicked last takes the key for its keyframes.
    if (doc->LastClickWindow == kTimelineWindow && GetDocumentServices().shell->TimelineHandlesDelete()) return;
    // With this tool active, Delete goes back to mode 0 and saves an undo step, and the return
    // keeps the object itself from being deleted.
    if (drag.toolMode == kLiquifyTool) {
        drag.toolMode = 0;
        SaveUndo();
        if (m_hWnd)
            Invalidate(TRUE);
        return;
    }
    if (drag.toolMode == 0) {
        DeleteCurrentOrSelection();
    } else if (drag.toolMode == kNodeTool && currentObject) {
        CDrawObject* object = currentObject;
        const CRect before = object->GetShapeBoundRect();
        if (drag.hitNode >= 0) object->DeleteNode(drag.hitNode);
        // Node indices may shift after a deletion, so the remembered one is dropped; -1 means that
        // no node is hit.
        drag.hitNode = -1;
        const CRect after = object->GetShapeBoundRect();
        if (before != after) {
            SaveUndo();
            CRect area = before | after;
            area |= currentBounds;
            InvalidateCanvasRect(area);
            RecordKeyframes(kMotionLane, 0);
        }
    }
    UpdatePanes();
}

// ---- turning and anchors -------------------------------------------------------------------

void CVistrelView::RotateCurrentOrSelection(int angle)
{
    if (currentObject) {
        CDrawObject* object = currentObject;
        const CRect before = object->GetRedrawRect();
        object->Rotate(angle);
        // For the moment currentBounds serves as the repaint area: it gathers the bounds from
        // before and after the turn.
        currentBounds |= before;
        currentBounds |= FullBounds(*object);
        SaveUndo();
        RerenderPushBackIfLenses();
        InvalidateCanvasRect(currentBounds);
        // Set back to the object's own rectangle after the repaint; otherwise the area would keep
        // growing with each turn.
        currentBounds = object->GetRedrawRect();
    } else if (!selectedObjects.empty()) {
        const CRect before = FullBoundsOf(selectedObjects);
        RotateSelection(angle);
        if (CVistrelDoc* doc = GetDocument())
            doc->RefreshGroups();
        const CRect after = FullBoundsOf(selectedObjects);
        // The same borrowing as for a single object: the union of old and new places is repainted,
        // and then only the new bounds are kept.
        currentBounds = before | after;
        SaveUndo();
        RerenderPushBackIfLenses();
        InvalidateCanvasRect(currentBounds);
        currentBounds = after;
    }
}

void CVistrelView::OnRotateLeft()
{
    RotateCurrentOrSelection(90);
}

void CVistrelView::OnRotateRight()
{
    RotateCurrentOrSelection(-90);
}

void CVistrelView::OnSetAnchor()
{
    // Here the selection comes before the current object, the reverse of the colour, outline and
    // stacking commands.
    EditCurrentOrSelection(EditFirst::Selection, [](CDrawObject& object) { object.SetAnchor(); });
}

void CVistrelView::OnMoveToAnchor()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc) return;
    // Because a list version is given, the first function runs only for a lone current object. The
    // list version refreshes the groups once, after every object has moved.
    EditCurrentOrSelection(
        EditFirst::Selection,
        [doc](CDrawObject& object) {
            object.MoveToAnchor();
            doc->RefreshGroups();
        },
        [doc](const std::vector<CDrawObject*>& objects) {
            for (CDrawObject* object : objects) object->MoveToAnchor();
            doc->RefreshGroups();
        });
}
