// CVistrelView: the mouse. Each handler runs the frame every tool mode
// shares (canvas coordinates, status, the press's resets, the common end of
// a release), then hands the message to the current mode's tool. In capture
// mode the start page and the drag-out take the mouse instead.

#include "document/DocumentServices.h"
#include "view/CapturePageMouse.h"
#include "view/VistrelView.h"
#include "view/tools/ToolBox.h"

#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "platform/gdi/DC.h"
#include "platform/windowing/PaintDC.h"
#include "platform/windowing/WindowApi.h"

namespace {

// Drags switch from live objects to outlines once a paint takes this long;
// a paint of exactly this long counts as slow.
constexpr double kSlowPaintMs = 100.0;
constexpr int kPositionPane = 2;
// The document's last-click marker for a press here: the Delete key acts on
// the drawing again, not on the Timeline window clicked before.
constexpr int kCanvasClicked = 2;
constexpr int kRectPane = 1;
// Coordinates this close to the canvas origin or its far edge land on it.
constexpr int kOriginReach = 3;
constexpr int kFarEdgeReach = 4;

void ShowPane(int pane, const CString& text) { GetDocumentServices().shell->SetStatusPaneText(pane, text); }

}  // namespace

CanvasTool& CVistrelView::CurrentTool() { return tools->ForMode(drag.toolMode); }

CPoint CVistrelView::ClientToCanvas(CPoint client)
{
    if (!m_hWnd)
        return client;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.DPtoLP(&client);
    return client;
}

int CVistrelView::SnapToGridValue(int v, int grid)
{
    if (grid <= 0)
        return v;
    return ((v + grid / 2) / grid) * grid;
}

CPoint CVistrelView::SnapPoint(CPoint point, int rules, int margin, CSize size) const
{
    const CVistrelDoc* doc = GetDocument();
    if (!doc)
        return point;
    if (rules & SNAP_ORIGIN) {
        if (point.x >= -kOriginReach && point.x <= kOriginReach)
            point.x = 0;
        if (point.y >= -kOriginReach && point.y <= kOriginReach)
            point.y = 0;
    }
    if (rules & SNAP_FAR_EDGE) {
        const CSize canvas = doc->GetCanvasSize();
        if (point.x > canvas.cx - kFarEdgeReach && point.x < canvas.cx + kFarEdgeReach)
            point.x = canvas.cx;
        if (point.y > canvas.cy - kFarEdgeReach && point.y < canvas.cy + kFarEdgeReach)
            point.y = canvas.cy;
    }
    if ((rules & SNAP_GRID) && snapToGrid) {
        point.x = SnapToGridValue(point.x, doc->GridSize);
        point.y = SnapToGridValue(point.y, doc->GridSize);
    }
    if ((rules & SNAP_GUIDES) && doc->SnapToGuidelines) {
        point.x = doc->SnapToVerticalGuides(point.x, margin, size.cx);
        point.y = doc->SnapToHorizontalGuides(point.y, margin, size.cy);
    }
    return point;
}

bool CVistrelView::IsPaintSlow() const
{
    return lastPaintMs >= kSlowPaintMs;
}

void CVistrelView::SaveEditSnapshot()
{
    SaveUndo();
    RerenderPushBackIfLenses();
}

// The depth strip stands aside while a drag holds the mouse.
void CVistrelView::BeginDrag()
{
    drag.dragging = 1;
    if (m_hWnd)
        SetCapture();
    PlaceLayerStrip();
}

void CVistrelView::EndDrag()
{
    drag.dragging = 0;
    if (m_hWnd && GetCapture() == this)
        ReleaseCapture();
    PlaceLayerStrip();
}

void CVistrelView::UpdateToolCursor()
{
    if (m_hWnd)
        SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), HTCLIENT);
}

void CVistrelView::ShowRectStatus(const CRect& rect)
{
    CString text;
    text.Format(u"%d, %d => %d x %d", rect.left, rect.top, rect.Width(), rect.Height());
    ShowPane(kRectPane, text);
}

void CVistrelView::ShowObjectBoxStatus()
{
    if (currentObject)
        ShowRectStatus(currentObject->GetBoxRect());
}

void CVistrelView::ShowColorStatus()
{
    if (currentObject)
        ShowColorStatus(currentObject->GetFillColor());
    else
        ShowPane(kRectPane, CString());
}

void CVistrelView::OnLButtonDown(UINT flags, CPoint point)
{
    CVistrelDoc* doc = GetDocument();
    if (doc && doc->EditMode) {
        const MouseInput in{flags, point, ClientToCanvas(point)};
        drag.dragState = 0;
        if (doc->AnimationMode)
            doc->LastClickWindow = kCanvasClicked;
        drag.objectChanged = 0;
        drag.hitHandle = 0;
        CurrentTool().Press(in);
    } else if (doc) {
        capturePageMouse->Press(flags, point);
    }
    Default();
}

void CVistrelView::OnMouseMove(UINT flags, CPoint point)
{
    CVistrelDoc* doc = GetDocument();
    if (doc && doc->EditMode) {
        const MouseInput in{flags, point, ClientToCanvas(point)};
        CString text;
        text.Format(u"%d, %d", in.canvas.x, in.canvas.y);
        ShowPane(kPositionPane, text);
        CurrentTool().Move(in);
    } else if (doc) {
        capturePageMouse->Move(flags, point);
    }
    Default();
}

void CVistrelView::OnLButtonUp(UINT flags, CPoint point)
{
    CVistrelDoc* doc = GetDocument();
    if (doc && doc->EditMode) {
        const MouseInput in{flags, point, ClientToCanvas(point)};
        CurrentTool().Release(in);
        doc = GetDocument();
        if (doc)
            doc->UpdateOtherViews(this, currentObject, selectedObjects);
        // Multi-click tools keep their prompt between clicks.
        const bool waiting = ((drag.toolMode == 30 || drag.toolMode == 31) && drag.linePointCount == 1) ||
                             (drag.toolMode == 23 && drag.linePointCount > 0 && drag.linePointCount < 3) ||
                             drag.toolMode == 8 || drag.toolMode == 32;
        if (!waiting)
            ShowColorStatus();
    } else if (doc) {
        capturePageMouse->Release(flags, point);
    }
    Default();
}

void CVistrelView::OnLButtonDblClk(UINT flags, CPoint point)
{
    CVistrelDoc* doc = GetDocument();
    if (doc && doc->EditMode) {
        const MouseInput in{flags, point, ClientToCanvas(point)};
        CurrentTool().DoubleClick(in);
    }
    Default();
}
