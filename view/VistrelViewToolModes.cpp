// CVistrelView: Esc, the colour wheel command, the subpicture and button
// commands, and the window messages of the tool state: the cursor, the right
// button, resizing.

#include "view/VistrelView.h"

#include "view/CapturePageMouse.h"

#include "controls/ColorWheelDlg.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "view/ToolCommands.h"
#include "view/ToolCursors.h"
#include "view/ViewServices.h"
#include "view/tools/CanvasTool.h"

namespace {

constexpr int kRectPane = 1;
constexpr int kLensFlare = 20;
// First of the commands Normal Edit, Subpicture 1 to 4.
constexpr UINT kNormalEdit = 33052;
// Tool modes with a right button of their own.
enum : int {
    kZoomTool = 1,
    kNodeTool = 5,
    kCurveTool = 8,
    kPencilTool = 14,
    kArrowLineTool = 23,
    kLightEditor = 27,
    kPolylineTool = 32,
    kPlaceInside = 38,
    kSmoothPencilTool = 41,
};

// Either state flag is enough to make an object a button. OnSingleFrameButton and
// OnMultiFrameButton use this test to leave an existing button's setup alone.
bool IsButton(const CDrawObject& object)
{
    return object.State1On || object.State2On;
}

}  // namespace

// The active tool gets the key first. Only when its Cancel returns false does Esc go on to the
// Liquify dialog, so one press never does both.
void CVistrelView::OnPressEsc()
{
    if (CurrentTool().Cancel()) return;
    if (!liquifyDlg)
        return;
    // The grid is copied while the dialog is still there; CloseLiquify has to come second.
    GetViewServices().liquifyEditor->CopyWarpGrid(*this);
    CloseLiquify(true);
}

void CVistrelView::OnColorWheelCommand()
{
    // Visibility is read from the window itself. A wheel object whose window is missing or hidden
    // counts as not shown, so the command then shows it.
    const bool shown = colorWheel && colorWheel->GetSafeHwnd() && colorWheel->IsWindowVisible();
    ShowColorWheel(shown ? 0 : 1);
}

void CVistrelView::OnEditSubpicture(UINT id)
{
    SetCurrentObject(nullptr);
    // The value is the distance from the first command: 33052 gives 0 for normal editing, 33053
    // gives 1 and 33056 gives 4. No range check follows, so the handler relies on being called
    // with these five ids.
    if (CVistrelDoc* doc = GetDocument())
        doc->SubpictureEditing = static_cast<int>(id - kNormalEdit);
}

void CVistrelView::OnShowHideSubpictures()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    doc->ShowSubpictures = doc->ShowSubpictures ? 0 : 1;
    if (!doc->ShowSubpictures) {
        // An object that belongs to a subpicture must not stay current once subpictures are
        // hidden. Number 0 marks an object outside them, and it stays current.
        if (currentObject && currentObject->GetSubpictureNumber() != 0)
            SetCurrentObject(nullptr);
        // Hiding also returns to 0, the value Normal Edit stores, so new work cannot go on in a
        // subpicture that is no longer shown.
        doc->SubpictureEditing = 0;
    }
    DropBackBuffer();
}

void CVistrelView::OnSingleFrameButton()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    // SubpicturesOff is tested before the button states, so an object with both takes this branch.
    // A button without SubpicturesOff is left as it is and the pane is not opened.
    if (object->SubpicturesOff)
        ConfigureObjectSubpictures(object, 0, 0, 0, 0);
    else if (!IsButton(*object))
        ConfigureObjectSubpictures(object, 0, 1, 1, 1);
    else
        return;
    GetDocumentServices().shell->ShowButtonObjectPane();
}

void CVistrelView::OnMultiFrameButton()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    // Only an object that is neither a button nor marked SubpicturesOff is configured. Unlike the
    // single frame command, the pane opens in either case.
    if (!IsButton(*object) && !object->SubpicturesOff)
        ConfigureObjectSubpictures(object, 0, 1, 0, 0);
    GetDocumentServices().shell->ShowButtonObjectPane();
}

BOOL CVistrelView::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    if (hitTest != HTCLIENT)
        return ZoomView::OnSetCursor(window, hitTest, message);
    const CVistrelDoc* doc = GetDocument();
    ToolCursorState state;
    state.toolMode = drag.toolMode;
    state.hit = drag.hoverZone;
    // With no document the tool sees edit mode as off.
    state.editMode = doc && doc->EditMode;
    state.handCursor = capturePageMouse->HandCursor();
    state.lensFlare = currentObject && currentObject->GetDropType() == kLensFlare;
    state.dragging = drag.dragging != 0;
    state.pathInProgress = !drag.strokePoints.IsEmpty();
    // Only the lower right handle asks the profile, not every move.
    state.freeform = (drag.toolMode == 0 || drag.toolMode == 20) && drag.hoverZone == 3 && FreeformResizing();
    const int choice = CurrentTool().Cursor(state);
    // The tool answers with one of four special values or with a cursor id. The id falls to the
    // default case, where ToolCursorHandle turns it into a handle.
    switch (choice) {
    case TOOL_CURSOR_DEFAULT:
        return ZoomView::OnSetCursor(window, hitTest, message);
    case TOOL_CURSOR_UNCHANGED:
        return TRUE;
    // The arrow is set first, but the base handler still runs and may replace it.
    // TOOL_CURSOR_ARROW returns TRUE instead, which keeps the arrow.
    case TOOL_CURSOR_ARROW_THEN_DEFAULT:
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return ZoomView::OnSetCursor(window, hitTest, message);
    case TOOL_CURSOR_ARROW:
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
    default:
        ::SetCursor(ToolCursorHandle(static_cast<UINT>(choice)));
        return TRUE;
    }
}

void CVistrelView::OnRButtonDown(UINT flags, CPoint point)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !doc->EditMode) {
        Default();
        return;
    }
    const MouseInput in{flags, point, ClientToCanvas(point)};
    switch (drag.toolMode) {
    case kPlaceInside:
        drag.FreeStrokePoints();
        EndDrag();
        UpdateToolCursor();
        ResetTool();
        return;
    case kNodeTool: {
        // Press may set hitNode below zero when it finds no node. The earlier node is then put
        // back, so a right click beside the nodes does not lose it. EndDrag follows at once
        // because a right press must not leave a drag running.
        const int before = drag.hitNode;
        CurrentTool().Press(in);
        EndDrag();
        if (drag.hitNode < 0) drag.hitNode = before;
        return;
    }
    case kLightEditor: {
        // The first selected object goes before the current one; with neither, only
        // rightButtonUsed is set.
        const CDrawObject* object = selectedObjects.empty() ? currentObject : GetSelectedAt(0);
        if (object) {
            // Steps to the next light and wraps. With three lights, index 2 gives 3, which is past
            // the end, so light 0 follows; an object without lights also gives 0.
            const int next = drag.lightIndex + 1;
            SelectLight(next >= object->GetLightCount() ? 0 : next);
        }
        rightButtonUsed = 1;
        return;
    }
    case kArrowLineTool:
        // The first press only places the start point; the arrow is finished by a later one.
        if (drag.linePointCount == 0) {
            drag.linePoints[0] = in.canvas;
            drag.linePointCount = 1;
            return;
        }
        // With one point placed, the bend and the end both go where the click is. Otherwise the
        // end takes the click's x and the bend's y, which keeps the last stretch level: bend (40,
        // 80) and click (120, 95) end at (120, 80).
        if (drag.linePointCount == 1)
            drag.linePoints[1] = drag.linePoints[2] = in.canvas;
        else
            drag.linePoints[2] = CPoint(in.canvas.x, drag.linePoints[1].y);
        // With all three points the double click's ending makes the arrow as it stands.
        drag.linePointCount = 3;
        CurrentTool().DoubleClick(in);
        rightButtonUsed = 1;
        return;
    case kZoomTool:
        OnOriginalSize();
        return;
    case kCurveTool:
    case kPolylineTool:
        CurrentTool().DoubleClick(in);
        rightButtonUsed = 1;
        return;
    case kPencilTool:
    case kSmoothPencilTool:
        ResetTool();
        rightButtonUsed = 1;
        return;
    default:
        Default();
        return;
    }
}

void CVistrelView::OnRButtonDblClk(UINT, CPoint)
{
    // Runs for whichever tool is active and without asking for edit mode, unlike the single press.
    CancelTool();
    rightButtonUsed = 1;
    Default();
}

void CVistrelView::OnSize(UINT type, int cx, int cy)
{
    // The base class handles the new size first; the Liquify cover and the colour wheel are then
    // placed over a view that has already been resized.
    ZoomView::OnSize(type, cx, cy);
    if (liquifyDlg) GetViewServices().liquifyEditor->CoverView(*this, cx, cy);
    PlaceColorWheel();
}
