// CVistrelView: what the tools that make a new object share (back to the
// selector, the shape bands). The box-dragging tools are ShapeDragTool, the
// torroid and frame TwoStepTool, the arrow line ArrowLineTool and the
// single-click tools SingleClickTool (view/tools/).

#include "view/BandDC.h"
#include "view/VistrelView.h"
#include "view/tools/CanvasTool.h"

#include "document/VistrelDoc.h"
#include "platform/windowing/WinApp.h"
#include "platform/windowing/WindowApi.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kZoomTool = 1;
constexpr int kRectangleTool = 2;
constexpr int kEllipseTool = 3;
constexpr int kRoundRectTool = 6;
constexpr int kTorroidTool = 30;
constexpr int kFrameTool = 31;
constexpr int kSparkleTool = 34;
constexpr int kLensFlareTool = 35;
constexpr int kPushBackTool = 36;

CRect Normalized(CRect rect)
{
    rect.NormalizeRect();
    return rect;
}

}  // namespace

void CVistrelView::ResetTool()
{
    if (drag.dragging) {
        drag.dragging = 0;
        if (m_hWnd && GetCapture() == this)
            ReleaseCapture();
    }
    drag.toolMode = 0;
    drag.toolStep = 0;
    UpdateToolCursor();
    if (selectedObjects.empty())
        SetCurrentObject(currentObject);
    else if (m_hWnd)
        Invalidate(TRUE);
}

CRect CVistrelView::ShiftSquare(const CRect& rect)
{
    // The larger signed difference: a drag up or left squares on the
    // shorter side, so the release (squared from the top-left) can differ.
    const int side = std::max(rect.right - rect.left, rect.bottom - rect.top);
    return CRect(rect.left, rect.top, rect.left + side, rect.top + side);
}

void CVistrelView::DrawShapeBand(const CRect& rect, int mode)
{
    if (!m_hWnd)
        return;
    const CRect r = Normalized(rect);
    BandDC band(*this);
    switch (mode) {
    case kRoundRectTool: {
        const int radius = std::max(r.Width(), r.Height()) * roundRectRadius / 1024;
        band.dc.RoundRect(r.left, r.top, r.right, r.bottom, radius, radius);
        break;
    }
    case kEllipseTool:
    case kSparkleTool:
    case kLensFlareTool:
    case kPushBackTool:
    case kTorroidTool:
        band.dc.Ellipse(&r);
        break;
    case kZoomTool:
    case kRectangleTool:
    case kFrameTool:
        DrawRubberRect(rect);
        break;
    default:
        // The star shows no outline while it is dragged; export crop moves the frame itself.
        break;
    }
}

void CVistrelView::OnCaptureChanged(CWnd* taker)
{
    // Another window (an opening menu) took the mouse while a second click was awaited.
    if (taker != this) CurrentTool().Cancel();
    ZoomView::OnCaptureChanged(taker);
}
