// The torroid and the rectangular frame: an outer drag, then the inner
// shape follows the pointer (the capture kept) until the next click.

#include "view/tools/TwoStepTool.h"

#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "view/VistrelView.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kRectangleTool = 2;
constexpr int kTorroidTool = 30;
constexpr int kFrameTool = 31;
constexpr int kRectPane = 1;

// What the status bar says while the tool waits for its second click.
const char16_t* InnerStepPrompt(int mode)
{
    return mode == kFrameTool ? u"Move the pointer to size the frame's inside, then click to finish it (Esc cancels)"
                              : u"Move the pointer to size the torroid's hole, then click to finish it (Esc cancels)";
}

// A point of the view's mouse capture outside its window: on a menu, a bar, a pane.
bool OffTheCanvas(CWnd& view, CPoint client)
{
    if (!view.m_hWnd) return false;
    CRect rect;
    view.GetClientRect(&rect);
    return !rect.PtInRect(client);
}

void ShowMessagePane(const CString& text) { GetDocumentServices().shell->SetStatusPaneText(0, text); }

CRect Normalized(CRect rect)
{
    rect.NormalizeRect();
    return rect;
}

}  // namespace

CRect TwoStepTool::Inner(CPoint point, bool free) const
{
    const int W = outer.Width(), H = outer.Height();
    const int cx = outer.left + W / 2, cy = outer.top + H / 2;
    const int dx = std::min(std::abs(point.x - cx), W / 2);
    const int dy = std::min(std::abs(point.y - cy), H / 2);
    CRect inner(cx - dx, cy - dy, cx + dx, cy + dy);
    if (!free) {
        // A uniform ring: the outer shape deflated by the horizontal gap.
        const int d = std::min({std::abs(inner.left - outer.left), W / 2, H / 2});
        inner = outer;
        inner.DeflateRect(d, d);
    }
    return inner;
}

void TwoStepTool::Press(const ToolInput& in)
{
    if (drag.dragging && drag.linePointCount == 1) {
        // The mouse is still the view's: a click off the canvas (on a menu,
        // a bar) is not the second step.
        if (OffTheCanvas(view, in.client)) {
            Cancel();
            return;
        }
        view.EndDrag();
        const CPoint p = Snap(ToolEvent::Release, in.canvas);
        const CRect inner = Normalized(Inner(p, in.Control()));
        if (drag.toolMode == kFrameTool)
            view.InsertFrame(outer, inner);
        else
            view.InsertTorus(outer, inner);
        drag.linePointCount = 0;
        GetDocumentServices().shell->SetStatusPaneText(kRectPane, CString());
        ShowMessagePane(CString());
        view.ResetTool();
        return;
    }
    drag.linePointCount = 0;
    BeginBand(in.canvas);
}

void TwoStepTool::Move(const ToolInput& in)
{
    if (!drag.dragging) return;
    const CPoint p = Snap(ToolEvent::Move, in.canvas);
    const int shape = drag.toolMode == kFrameTool ? kRectangleTool : kTorroidTool;
    if (drag.linePointCount == 0) {
        view.DrawShapeBand(drag.rubberRect, shape);
        drag.rubberRect.right = p.x;
        drag.rubberRect.bottom = p.y;
        if (in.Shift()) drag.rubberRect = view.ShiftSquare(drag.rubberRect);
        view.DrawShapeBand(drag.rubberRect, shape);
        view.ShowRectStatus(Normalized(drag.rubberRect));
        return;
    }
    if (OffTheCanvas(view, in.client)) {
        Cancel();
        return;
    }
    // The outer shape stays as the first drag left it; the inner one follows.
    view.DrawShapeBand(drag.rubberRect, shape);
    drag.rubberRect = Inner(p, in.Control());
    view.DrawShapeBand(drag.rubberRect, shape);
    view.ShowRectStatus(Normalized(drag.rubberRect));
}

void TwoStepTool::Release(const ToolInput&)
{
    if (!drag.dragging || drag.linePointCount != 0) return;
    // The capture stays: the pointer sizes the inner shape without a button.
    drag.linePointCount = 1;
    outer = Normalized(drag.rubberRect);
    const CPoint centre(outer.left + (outer.right - outer.left) / 2, outer.top + (outer.bottom - outer.top) / 2);
    drag.rubberRect.SetRect(centre.x, centre.y, centre.x, centre.y);
    ShowMessagePane(InnerStepPrompt(drag.toolMode));
}

bool TwoStepTool::Cancel()
{
    if (!drag.dragging || drag.linePointCount != 1 || (drag.toolMode != kTorroidTool && drag.toolMode != kFrameTool))
        return false;
    // The inner band goes; the tool stays chosen for a new outer drag.
    view.DrawShapeBand(drag.rubberRect, drag.toolMode == kFrameTool ? kRectangleTool : kTorroidTool);
    drag.linePointCount = 0;
    view.EndDrag();
    view.UpdateToolCursor();
    GetDocumentServices().shell->SetStatusPaneText(kRectPane, CString());
    ShowMessagePane(drag.toolMode == kFrameTool ? u"Frame cancelled: drag its outer rectangle again"
                                                : u"Torroid cancelled: drag its outer ellipse again");
    return true;
}
