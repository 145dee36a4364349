// CVistrelView: the current object and the selection, the repaint areas
// they leave behind, and the conversions from canvas units to window pixels.
// The current object and a selection of several objects are never held at
// once; both are pointers into the document's list and are dropped by every
// document update that may have deleted objects.

#include "view/VistrelView.h"

#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/OtherViewsHint.h"
#include "document/VistrelDoc.h"
#include "library/StyleDlg.h"
#include "platform/gdi/DC.h"
#include "platform/windowing/PaintDC.h"
#include "platform/windowing/WindowApi.h"
#include "view/OptionsPaneServices.h"
#include "view/ViewFrameServices.h"
#include "view/ViewServices.h"

#include <algorithm>
#include <cmath>

namespace {

// Added on every side of a selection's united area, both for repainting and in GetSelectionRect,
// whose result ResizeSelection also measures with.
constexpr int kSelectionGrowth = 4;
// Outer rectangles may overhang a rubber band by this much and still count as inside.
constexpr int kBandTolerance = 3;
// The anchor line and its mark reach this far beyond the anchor rectangle.
constexpr int kAnchorGrowX = 10;
constexpr int kAnchorGrowY = 14;
constexpr int kNodeTool = 5;
constexpr int kLensFlare = 20;
// Drags repaint at once only while a paint takes less than this.
constexpr double kFastPaintMs = 100.0;

// What an object covers on screen: its redraw rectangle with its effects.
CRect CoveredArea(const CDrawObject& object)
{
    return object.GetFullBoundRectFrom(object.GetRedrawRect());
}

CRect AnchorArea(const CDrawObject& object, CPoint corner)
{
    // The anchor can lie on any side of the corner, and growing an inverted rectangle would shrink
    // it, so it is normalized first. Anchor (50, 50) and corner (20, 80) give 20, 50, 50, 80 and,
    // once grown, 10, 36, 60, 94.
    CRect area(object.AnchorX, object.AnchorY, corner.x, corner.y);
    area.NormalizeRect();
    area.InflateRect(kAnchorGrowX, kAnchorGrowY);
    return area;
}

bool InsideBand(const CRect& outer, const CRect& band)
{
    // The comparison is strict: for a band starting at 100, an outer edge at 98 is inside and one
    // at 97 is not.
    return outer.left > band.left - kBandTolerance && outer.top > band.top - kBandTolerance &&
           outer.right < band.right + kBandTolerance && outer.bottom < band.bottom + kBandTolerance;
}

void ShowStatus(int pane, const CString& text) { GetDocumentServices().shell->SetStatusPaneText(pane, text); }

}  // namespace

// ---- the selection ---------------------------------------------------------------

void CVistrelView::ClearSelection()
{
    // Dropped even when no object is selected, hence before the early return.
    selectedGroup = nullptr;
    if (selectedObjects.empty())
        return;
    // An empty rectangle adds nothing to a union, so starting from zeros does not pull the canvas
    // origin into the area.
    CRect covered(0, 0, 0, 0);
    for (CDrawObject* object : selectedObjects)
        covered |= CoveredArea(*object);
    covered.InflateRect(kSelectionGrowth, kSelectionGrowth);
    // Nothing is invalidated here. The area is left in currentBounds, where SetCurrentObject picks
    // it up as the old area to repaint.
    currentBounds = covered;
    selectedObjects.clear();
}

void CVistrelView::ClearSelectionNoRepaint()
{
    selectedGroup = nullptr;
    selectedObjects.clear();
}

// Makes the object current, or none for null, and repaints both the area left behind and the new
// one. A selection of several objects is dropped on the way. Calling it with the object that is
// already current is allowed and serves as a refresh, as EndToolAction does.
void CVistrelView::SetCurrentObject(CDrawObject* object)
{
    currentLensKind = 0;
    ClearSelection();
    // Read after ClearSelection, which may have replaced currentBounds with the area of the
    // dropped selection; read earlier, that area would not be repainted.
    const CRect old = currentBounds;
    if (object) {
        currentLensKind = object->GetDropType();
        currentBounds = object->GetRedrawRect();
        currentObject = object;
        pendingRedraw |= currentBounds;
        // The gathered area is widened by the object's effects before the old area joins it, so
        // the old area is not widened as well.
        pendingRedraw = object->GetFullBoundRectFrom(pendingRedraw);
        pendingRedraw |= old;
        if (object->HasAnchor())
            pendingRedraw |= AnchorArea(*object, old.TopLeft());
        InvalidateCanvasRect(pendingRedraw);
        pendingRedraw.SetRectEmpty();
    } else {
        // Comes before the pointer is cleared, because InvalidateCanvasRect hands currentObject to
        // the document to work out the repaint area.
        InvalidateCanvasRect(old);
        currentObject = nullptr;
        currentBounds.SetRectEmpty();
        pendingRedraw.SetRectEmpty();
    }
    UpdateSelectionPanes();
    UpdatePanes();
}

void CVistrelView::ClearCurrentObjectAndRedraw(bool rebuild)
{
    if (!GetSafeHwnd())
        return;
    SetCurrentObject(nullptr);
    // Flagged before RedrawWindow, so that the paint it brings about finds the request.
    if (rebuild)
        rebuildBackBuffer = 1;
    RedrawWindow();
}

void CVistrelView::SelectObjectById(int animationId)
{
    // Id 0 stands for an object without a track, so it must not match the first such object in the
    // list.
    if (animationId == 0)
        return;
    if (m_hWnd)
        SetFocus();
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    for (const auto& object : doc->Objects) {
        if (object->TimelineTrackId != animationId)
            continue;
        // An object that is already current is left alone, which spares a repaint and a refresh of
        // the panes. An id no object carries changes nothing.
        if (object.get() != currentObject)
            SetCurrentObject(object.get());
        return;
    }
}

void CVistrelView::SelectIfInDocument(CDrawObject* object)
{
    if (IsInDocument(object)) drag.selectedFromPane = 1;
    // An object the document does not list clears the current object and the selection, and leaves
    // drag.selectedFromPane as it was.
    SetCurrentObject(IsInDocument(object) ? object : nullptr);
}

// Adds the object to the selection, or takes it out if it is there. Taking one of three leaves a
// selection of two; taking one of two turns the last into the current object, which keeps to the
// rule that both are never held at once.
void CVistrelView::ToggleObjectSelected(CDrawObject* object)
{
    if (!object)
        return;
    auto unionOfSelection = [this] {
        CRect covered(0, 0, 0, 0);
        for (CDrawObject* selected : selectedObjects)
            covered |= CoveredArea(*selected);
        covered.InflateRect(kSelectionGrowth, kSelectionGrowth);
        return covered;
    };
    CString text;
    const auto found = std::find(selectedObjects.begin(), selectedObjects.end(), object);
    if (found != selectedObjects.end()) {
        // Measured before the erase, so that the area of the object leaving the selection is
        // repainted too.
        const CRect covered = unionOfSelection();
        selectedObjects.erase(found);
        InvalidateCanvasRect(covered);
        if (selectedObjects.size() >= 2) {
            text.Format(u" %d objects selected", GetSelectedCount());
            ShowStatus(0, text);
            return;
        }
        // One object left is the current object, with its handles.
        CDrawObject* remaining = selectedObjects.empty() ? nullptr : selectedObjects.front();
        // The remaining object has to be read before this empties the list. The area left in
        // currentBounds survives the second ClearSelection inside SetCurrentObject, as that one
        // finds an empty list and returns early.
        ClearSelection();
        SetCurrentObject(remaining);
        ShowObjectStatus();
        return;
    }
    selectedObjects.push_back(object);
    // The former current object is not added to the selection here; only the object passed in is.
    currentObject = nullptr;
    InvalidateCanvasRect(unionOfSelection());
    text.Format(u"%d objects selected", GetSelectedCount());
    ShowStatus(0, text);
}

// Adds the group's members to whatever is selected already and returns how many were new. Without
// a group it returns 0 and leaves the current object in place.
int CVistrelView::SelectGroupMembers(CGroup* group)
{
    if (currentObject)
        currentBounds = currentObject->GetRedrawRect();
    if (!group)
        return 0;
    currentObject = nullptr;
    const bool hadSelection = !selectedObjects.empty();
    CVistrelDoc* doc = GetDocument();
    int added = 0;
    for (int i = 0; doc && i < group->Members.GetSize(); ++i) {
        CDrawObject* member = doc->FindObject(group->Members[i]);
        if (!member)
            continue;
        if (!member->Lock) {
            // Ungrouped since: the group lets it go.
            group->Members[i] = CString();
            continue;
        }
        // A member selected before is neither listed twice nor counted. With two other objects
        // selected, a group of three gives "5 objects selected"; on its own it gives "Group of 3
        // objects".
        if (!IsSelected(member)) {
            selectedObjects.push_back(member);
            ++added;
        }
    }
    CString text;
    if (hadSelection)
        text.Format(u"%d objects selected", GetSelectedCount());
    else
        text.Format(u"Group of %d objects", added);
    ShowStatus(0, text);
    return added;
}

void CVistrelView::SelectObjects(const std::vector<CDrawObject*>& objects)
{
    ClearSelection();
    // ToggleObjectSelected would take an object out again on its second appearance, so the
    // IsSelected test is what makes duplicates in the list harmless. Null entries are skipped.
    for (CDrawObject* object : objects)
        if (object && !IsSelected(object))
            ToggleObjectSelected(object);
}

// The undo state is saved here and not in GroupSelection, so a direct caller of that method has to
// save its own.
void CVistrelView::OnGroup()
{
    if (GroupSelection())
        SaveUndo();
}

// Needs at least two selected objects and a group from the document; otherwise it returns false
// and selectedGroup stays as it was.
bool CVistrelView::GroupSelection()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || selectedObjects.size() < 2) return false;
    CGroup* group = doc->GroupSelection(selectedObjects);
    if (!group) return false;
    selectedGroup = group;
    CString text;
    text.Format(u"You Created Group of %d objects", int(group->Members.GetSize()));
    ShowStatus(0, text);
    InvalidateCanvasRect(GetSelectionRect(false));
    return true;
}

bool CVistrelView::IsInDocument(const CDrawObject* object) const
{
    const CVistrelDoc* doc = GetDocument();
    return object && doc && doc->IndexOf(object) >= 0;
}

bool CVistrelView::IsSelected(const CDrawObject* object) const
{
    return std::find(selectedObjects.begin(), selectedObjects.end(), object) != selectedObjects.end();
}

// An index below 0 or past the end gives null.
CDrawObject* CVistrelView::GetSelectedAt(int index) const
{
    return index >= 0 && index < GetSelectedCount() ? selectedObjects[static_cast<size_t>(index)] : nullptr;
}

void CVistrelView::SelectInRect(CRect band)
{
    // A band under 2 units in either direction is no real band: the selection stays and only the
    // status is refreshed.
    if (band.Width() < 2 || band.Height() < 2) {
        ShowObjectStatus();
        return;
    }
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    selectedGroup = nullptr;
    selectedObjects.clear();
    for (const auto& object : doc->Objects) {
        // Group members come in with their group, below.
        if (!object->Hidden && !object->Lock && InsideBand(object->GetOuterRect(), band))
            selectedObjects.push_back(object.get());
    }
    for (const auto& group : doc->Groups) {
        // A group comes in as a whole or not at all: if its bounds overhang the band, none of its
        // members are selected, even those lying inside.
        if (!InsideBand(group->Bounds, band))
            continue;
        for (INT_PTR i = 0; i < group->Members.GetSize(); ++i) {
            CDrawObject* member = doc->FindObject(group->Members.GetAt(i));
            if (!member)
                continue;
            // A member whose Lock is off has left the group, so its entry is blanked. If it lies
            // inside the band, the loop above has already selected it as a single object.
            if (!member->Lock)
                group->SetName(static_cast<int>(i), CString());
            else if (!IsSelected(member))
                selectedObjects.push_back(member);
        }
    }
    // A band that catches nothing empties the selection but leaves the current object alone.
    if (selectedObjects.empty())
        return;
    if (selectedObjects.size() == 1) {
        CDrawObject* only = selectedObjects.front();
        // The pointer is taken out first, because this empties the list it came from.
        ClearSelection();
        SetCurrentObject(only);
        ShowObjectStatus();
        return;
    }
    UpdatePanes();
    currentObject = nullptr;
    InvalidateCanvasRect(GetSelectionRect(false));
    CString text;
    text.Format(u" %d objects selected", GetSelectedCount());
    ShowStatus(0, text);
}

// The precise form unites the objects' boxes with their effects. The other starts from the redraw
// rectangles and adds the growth, so even an empty selection gives a rectangle that is not empty.
CRect CVistrelView::GetSelectionRect(bool precise) const
{
    CRect united(0, 0, 0, 0);
    for (const CDrawObject* object : selectedObjects) {
        const CRect base = precise ? object->GetBox(FALSE) : object->GetRedrawRect();
        united |= object->GetFullBoundRectFrom(base);
    }
    if (!precise)
        united.InflateRect(kSelectionGrowth, kSelectionGrowth);
    return united;
}

// The selection's extent in fractions of a unit, effects included. False means nothing is
// selected, and all four values are then 0.
bool CVistrelView::GetSelectionExtent(double& left, double& top, double& right, double& bottom) const
{
    left = top = right = bottom = 0.0;
    bool first = true;
    for (const CDrawObject* object : selectedObjects) {
        const CRect redraw = object->GetRedrawRect();
        const CRect full = object->GetFullBoundRectFrom(redraw);
        const C2DBox& box = object->Box;
        // The distance the effects reach beyond the redraw rectangle is added to the exact box
        // edge. With redraw.left 10, full.left 4 and LeftD 10.5 the edge is 4.5.
        const double l = full.left + box.LeftD - redraw.left;
        const double t = full.top + box.TopD - redraw.top;
        const double r = full.right + box.RightD - redraw.right;
        const double b = full.bottom + box.BottomD - redraw.bottom;
        // The first object sets the extent outright. Compared with the zeros instead, objects from
        // 100 to 200 would come out as 0 to 200.
        if (first) {
            left = l, top = t, right = r, bottom = b;
            first = false;
        } else {
            left = std::min(left, l), top = std::min(top, t);
            right = std::max(right, r), bottom = std::max(bottom, b);
        }
    }
    return !first;
}

// Scales positions and sizes of all selected objects so that the selection fills the target. The
// scale comes from one measurement taken before the loop, since each moved box would change a
// later one.
void CVistrelView::ResizeSelection(CRect target)
{
    target.NormalizeRect();
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // An empty selection, or one without width or height, cannot be scaled: the divisions below
    // need both sides to differ from zero.
    if (!GetSelectionExtent(x0, y0, x1, y1) || x1 - x0 == 0.0 || y1 - y0 == 0.0)
        return;
    const CRect covered = GetSelectionRect(false);
    // The effects' margins do not scale: what is left for the boxes may be
    // less than nothing, and every object still keeps at least one unit.
    const double width = std::max(1.0, target.Width() + (x1 - x0) - covered.Width());
    const double height = std::max(1.0, target.Height() + (y1 - y0) - covered.Height());
    // For an extent of 200, a covered width of 230 and a target of 330, the width left is 330 +
    // 200 - 230 = 300, a scale of 1.5.
    const double sx = width / (x1 - x0);
    const double sy = height / (y1 - y0);
    for (CDrawObject* object : selectedObjects) {
        C2DBox& box = object->Box;
        // The old values are copied first, because OffsetD and GrowD change the box they are read
        // from.
        const double x = box.LeftD, y = box.TopD, w = box.WidthD, h = box.HeightD;
        // The distance from the extent's left edge is scaled and then placed in the target. With x
        // = 50, x0 = 10, sx = 1.5, target.left = 20 and covered.left = 0 the new left is 60 + 30 =
        // 90, so the box moves by 40.
        box.OffsetD((x - x0) * sx + (target.left + x0 - covered.left) - x,
                    (y - y0) * sy + (target.top + y0 - covered.top) - y);
        // Grows by the difference, not to the size: a width of 100 at scale 1.5 grows by 50.
        box.GrowD(w * sx - w, h * sy - h);
        const CRect outer = object->GetOuterRect();
        object->SetTargetRect(outer.left, outer.top, std::max(1, outer.Width()), std::max(1, outer.Height()));
        object->ApplyTargetRect();
    }
    drag.objectChanged = 1;
    if (CVistrelDoc* doc = GetDocument())
        doc->RefreshGroups();
}

void CVistrelView::RotateSelection(int angle, std::optional<double> centreX, std::optional<double> centreY)
{
    // The centre is settled before any object turns, so that all of them turn round one point and
    // keep their arrangement. A missing coordinate becomes the middle of the extent, 200 for 100
    // to 300; one that was passed in is kept.
    if (!centreX || !centreY) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        GetSelectionExtent(x0, y0, x1, y1);
        if (!centreX)
            centreX = (x0 + x1) / 2;
        if (!centreY)
            centreY = (y0 + y1) / 2;
    }
    for (CDrawObject* object : selectedObjects)
        object->Rotate(angle, *centreX, *centreY);
}

void CVistrelView::MoveSelectionBy(int dx, int dy)
{
    for (CDrawObject* object : selectedObjects) {
        const CRect outer = object->GetOuterRect();
        // MoveTo takes a position, not a distance, so the step is added to the outer corner: 40
        // with dx = -5 gives 35.
        object->MoveTo(outer.left + dx, outer.top + dy);
    }
    // Once after the loop, when all objects are in place.
    if (CVistrelDoc* doc = GetDocument())
        doc->RefreshGroups();
}

// Returns 0 when the point is on no handle, or when nothing is current or selected, whatever
// rectangles are still stored. Where handles overlap, the lowest entry wins.
int CVistrelView::HitTestHandles(CPoint point) const
{
    if (!currentObject && selectedObjects.empty())
        return 0;
    // Entries 1 to 8 hold handles 1 to 8, entries 9 to 15 handles 11 to 17.
    for (int entry = 1; entry <= kHandleCount; ++entry) {
        if (drag.handleRects[entry].PtInRect(point)) return entry <= 8 ? entry : entry + 2;
    }
    return 0;
}

// ---- ending tools ----------------------------------------------------------------

void CVistrelView::EndToolAction()
{
    if (drag.dragging) {
        if (m_hWnd)
            ReleaseCapture();
        drag.dragging = 0;
    }
    // Sent by hand so that the cursor is set anew at once and not only when the mouse next moves.
    if (m_hWnd)
        SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), HTCLIENT);
    // A selection must not go through SetCurrentObject, which would drop it. Without one, setting
    // the same object again repaints it and refreshes the panes.
    if (!selectedObjects.empty()) {
        ShowSelectionProperties();
        if (m_hWnd)
            Invalidate(TRUE);
    } else {
        SetCurrentObject(currentObject);
    }
}

void CVistrelView::SetSelectorMode(int page)
{
    drag.toolMode = 0;
    drag.selectorPage = page;
    EndToolAction();
}

void CVistrelView::CancelTool()
{
    if (drag.dragging) {
        if (m_hWnd)
            ReleaseCapture();
        drag.dragging = 0;
    }
    // Must run while toolMode still names the node tool. The shape's area waits in pendingRedraw
    // until SetCurrentObject below repaints it.
    if (currentObject && drag.toolMode == kNodeTool) pendingRedraw |= currentObject->GetShapeBoundRect();
    drag.toolMode = 0;
    drag.selectorPage = 0;
    if (m_hWnd)
        SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), HTCLIENT);
    if (selectedObjects.empty())
        SetCurrentObject(currentObject);
    else if (m_hWnd)
        Invalidate(TRUE);
}

// ---- nodes and poly-lines ----------------------------------------------------------

void CVistrelView::SetNodeType(int type)
{
    // A type can be set only in the node tool, with a current object and a node that was hit; a
    // negative index means none was.
    if (drag.toolMode != kNodeTool || !currentObject || drag.hitNode < 0) return;
    const CRect changed = currentObject->SetNodeSharp(drag.hitNode, type);
    const CRect old = currentBounds;
    currentBounds |= changed;
    InvalidateCanvasRect(old | changed);
    // The undo state is saved after the change. In animation mode it takes in the timeline along
    // with the drawing.
    if (CVistrelDoc* doc = GetDocument())
        doc->SaveUndoState(doc->AnimationMode ? CVistrelDoc::UNDO_DRAWING_AND_TIMELINE : CVistrelDoc::UNDO_DRAWING);
}

void CVistrelView::AddPolylinePoint(CPoint point)
{
    const INT_PTR count = drag.strokePoints.GetCount();
    if (count < 1)
        return;
    // Copied into an array because the work below counts from the end of the list. Only pointers
    // are copied, so the changes reach the stroke's own points.
    std::vector<CBezierItem*> items;
    items.reserve(static_cast<size_t>(count));
    for (POSITION pos = drag.strokePoints.GetHeadPosition(); pos;)
        items.push_back(static_cast<CBezierItem*>(drag.strokePoints.GetNext(pos)));
    // The points go through integers, as the tool draws them.
    for (CBezierItem* item : items) {
        item->X = std::lround(item->X);
        item->Y = std::lround(item->Y);
    }
    // The last point follows the pointer, so it is overwritten with the position passed in.
    CBezierItem* last = items.back();
    last->X = point.x;
    last->Y = point.y;
    // The handle before the last anchor mirrors the newest point through
    // that anchor; with fewer than three points there is no such handle.
    if (items.size() >= 3) {
        const CBezierItem* anchor = items[items.size() - 2];
        CBezierItem* handle = items[items.size() - 3];
        // With the anchor at x = 100 and the newest point at 130, the handle lands at 70, as far
        // from the anchor on the other side.
        handle->X = 2 * anchor->X - point.x;
        handle->Y = 2 * anchor->Y - point.y;
    }
}

// ---- subpictures --------------------------------------------------------------------

void CVistrelView::ShowSubpictureOfAll(int n)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    doc->StoreAllSubpictures();
    for (const auto& object : doc->Objects)
        object->ShowSubpicture(n);
    DropBackBuffer();
}

void CVistrelView::ConfigureObjectSubpictures(CDrawObject* object, int state, int state1On, int state2On, int off)
{
    if (!object)
        return;
    // The covered area is taken before and after the change, because the object may cover a
    // different one afterwards; with only one of them, remains of the old picture could stay on
    // screen.
    pendingRedraw |= CoveredArea(*object);
    object->ConfigureSubpictures(state, state1On, state2On, off);
    pendingRedraw |= CoveredArea(*object);
    InvalidateCanvasRect(pendingRedraw);
    // Emptied once it has been handed on, so that the next change does not repaint this area
    // again.
    pendingRedraw.SetRectEmpty();
    if (CVistrelDoc* doc = GetDocument())
        doc->SaveUndoState(doc->AnimationMode ? CVistrelDoc::UNDO_DRAWING_AND_TIMELINE : CVistrelDoc::UNDO_DRAWING);
    UpdatePanes();
}

// ---- repaint -------------------------------------------------------------------------

void CVistrelView::DropBackBuffer()
{
    backBuffer.reset();
    rebuildBackBuffer = 1;
    if (m_hWnd)
        Invalidate(TRUE);
}

void CVistrelView::RefreshObject(CDrawObject* object)
{
    // Only the repaint in this view depends on the object and the window; the document's other
    // views are told in either case.
    if (IsInDocument(object) && m_hWnd) {
        const CRect area = CanvasToDeviceRect(object->GetRedrawRect());
        InvalidateRect(&area, TRUE);
    }
    if (CVistrelDoc* doc = GetDocument())
        doc->UpdateAllViews(this, 0, nullptr);
}

void CVistrelView::OnUpdate(CView*, LPARAM hint, CObject* hintObject)
{
    // Another view of the document passes its current object and selection on.
    if (hint == COtherViewsHint::kHint) {
        if (const auto* shown = dynamic_cast<const COtherViewsHint*>(hintObject)) {
            // The order matters: SetCurrentObject clears the selection, so the list has to follow.
            // If the list holds objects, ToggleObjectSelected drops the current object again; if
            // it is empty, the current object stays.
            SetCurrentObject(shown->Object());
            SelectObjects(shown->Objects());
        }
        if (m_hWnd) Invalidate(TRUE);
        return;
    }
    // Any change but hint 10 may have deleted objects: no pointer into the
    // drawing survives it.
    if (hint != 10) {
        currentObject = nullptr;
        selectedGroup = nullptr;
        // Emptied directly and not through ClearSelection, which would ask each object for its
        // area although it may be deleted by now.
        selectedObjects.clear();
    }
    if (hint == 100) {
        UpdateScrollSizes();
        RecalcScrollBars();
        UpdatePanes();
    }
    ShowFrameSizeStatus();
    ShowRulersForMode();
    if (m_hWnd)
        Invalidate(TRUE);
}

int CVistrelView::DetachFromPanes()
{
    // ClearSelection reads the selected objects, so this method has to run while they still exist.
    ClearSelection();
    currentObject = nullptr;
    // The Options pane and the library panes let this view go.
    if (IOptionsPaneServices* options = GetViewServices().frame->GetOptionsPane()) options->ForgetView(this);
    // The styles pane is let go only if it belongs to this view; another view may have taken it
    // over.
    if (CStyleDlg* styles = FindStylesPane(false); styles && styles->m_pView == this)
        styles->SetView(nullptr);
    ForgetPropertiesPane();
    return 1;
}

void CVistrelView::InvalidateObject(CDrawObject* object)
{
    if (!object || !m_hWnd)
        return;
    // For this kind of object the whole window is repainted and no area is worked out.
    if (object->GetDropType() == kLensFlare) {
        Invalidate(TRUE);
        return;
    }
    CRect area = CoveredArea(*object);
    if (drag.toolMode == kNodeTool) area |= object->GetShapeBoundRect();
    if (object->HasAnchor())
        area |= AnchorArea(*object, area.TopLeft());
    // Also repaints where the current object stood, as far as currentBounds still holds its
    // earlier place.
    area |= currentBounds;
    if (CVistrelDoc* doc = GetDocument())
        doc->GetRepaintRect(area, object, CRect(area));
    const CRect device = CanvasToDeviceRect(area);
    InvalidateRect(&device, TRUE);
}

void CVistrelView::InvalidateCanvasRect(CRect rect)
{
    // A rectangle without width is ignored, so callers may pass an empty one.
    if (rect.Width() < 1 || !m_hWnd)
        return;
    // The document may adjust the rectangle for the current object, so that object must still
    // exist and be set when this is called. The copy keeps the input apart from the rectangle
    // being changed.
    if (CVistrelDoc* doc = GetDocument())
        doc->GetRepaintRect(rect, currentObject, CRect(rect));
    const CRect device = CanvasToDeviceRect(rect);
    InvalidateRect(&device, TRUE);
}

CPoint CVistrelView::CanvasToDevicePoint(CPoint point)
{
    if (!m_hWnd)
        return point;
    CClientDC dc(this);
    // OnPrepareDC gives the DC the view's mapping; without it LPtoDP would not take scrolling and
    // zoom into account. With no window the point comes back unchanged, in canvas units.
    OnPrepareDC(&dc);
    dc.LPtoDP(&point);
    return point;
}

CRect CVistrelView::CanvasToDeviceRect(CRect rect)
{
    if (!m_hWnd)
        return rect;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.LPtoDP(&rect);
    return rect;
}

// Kept though nothing calls it: a whole redraw when painting is fast; drags repaint only the area they change.
void CVistrelView::RefreshIfFast()
{
    if (lastPaintMs >= kFastPaintMs || !m_hWnd)
        return;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), HTCLIENT);
}
