/*
 * Draws a column of depth cells and lets the mouse choose one. The view creates the strip hidden,
 * then places it and sets its current cell. A press on a cell captures the mouse and starts a
 * drag, moves change only the highlighted cell, and the release hands the result to the view. The
 * cell count follows the strip's height, and painting and hit testing share the same six-pixel
 * spacing, so the two must change together.
 */
#include "view/XRAYLayers.h"

#include "platform/gdi/DC.h"
#include "platform/windowing/MessageMap.h"
#include "platform/windowing/PaintDC.h"
#include "platform/windowing/WindowApi.h"
#include "raster/MemDC2.h"
#include "view/VistrelView.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CXRAYLayers, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// Colour values keep red in the lowest byte, so this is red.
constexpr COLORREF kCurrentCell = 0x0000FF;
constexpr COLORREF kSurfaceCell = 0x808080;
constexpr COLORREF kDepthCell = 0xC0C0C0;
constexpr COLORREF kLight = 0xC0C0C0;
constexpr COLORREF kShadow = 0x404040;

}  // namespace

BOOL CXRAYLayers::CreateStrip(CVistrelView* owner)
{
    view = owner;
    // Six pixels a cell and four for the borders: the starting count of 15 gives a height of 94,
    // which CellsFor turns back into 15.
    if (!CWnd::Create(nullptr, u"", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, kWidth, 6 * count + 4), owner,
                      kControlId))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

void CXRAYLayers::Place(BOOL show, int x, int y, int height)
{
    if (!GetSafeHwnd())
        return;
    const bool hidden = (GetStyle() & WS_VISIBLE) == 0;
    if (hidden && !show)
        return;
    // False only for a visible strip that is being hidden, which keeps its cells and position.
    // Heights below 10 hold no cell.
    if (hidden || show) {
        count = CellsFor(height);
        SetWindowPos(nullptr, x, y, kWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(show ? SW_SHOWNA : SW_HIDE);
}

void CXRAYLayers::SetCurrent(int index)
{
    current = index;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

int CXRAYLayers::HitCell(CPoint point)
{
    if (point.x < 2 || point.x > 11 || point.y < 2)
        return -1;
    // Cell 0 has only rows 2 to 6. After that each cell takes the gap row above it: y 7 gives 6 /
    // 6 = 1, y 12 still gives 1 and y 13 gives 2.
    return point.y <= 6 ? 0 : (point.y - 1) / 6;
}

CRect CXRAYLayers::CellRect(int index)
{
    // Right and bottom lie outside the rectangle, so a cell is 10 by 5 pixels with one free row
    // before the next.
    return CRect(2, 6 * index + 2, 12, 6 * index + 7);
}

int CXRAYLayers::CellAt(CPoint point) const
{
    const int cell = HitCell(point);
    if (cell < 0 || count < 1)
        return -1;
    // A point below the last cell counts as the last cell, so dragging past the end picks the
    // deepest step.
    return std::min(cell, count - 1);
}

void CXRAYLayers::OnLButtonDown(UINT flags, CPoint point)
{
    // Only a press on a cell starts a pick: a press beside the cells (or on a
    // strip too short for any) leaves the depth as it is.
    const int cell = CellAt(point);
    if (cell >= 0) {
        current = cell;
        Invalidate(FALSE);
        // With the capture, moves and the release still arrive when the pointer leaves this narrow
        // strip.
        SetCapture();
        dragging = 1;
    }
    CWnd::OnLButtonDown(flags, point);
}

void CXRAYLayers::OnMouseMove(UINT flags, CPoint point)
{
    if (dragging) {
        const int cell = CellAt(point);
        if (cell >= 0 && cell != current) {
            current = cell;
            Invalidate(FALSE);
        }
    }
    CWnd::OnMouseMove(flags, point);
}

void CXRAYLayers::OnLButtonUp(UINT flags, CPoint point)
{
    // Remembered before the flag is cleared: only a drag that began on a cell sets a depth, not a
    // release after a press beside the cells.
    const bool picked = dragging != 0;
    if (GetCapture() == this)
        ReleaseCapture();
    dragging = 0;
    if (picked && view)
        view->SetPushBackDepth(current);
    CWnd::OnLButtonUp(flags, point);
}

BOOL CXRAYLayers::OnEraseBkgnd(CDC*)
{
    // OnPaint fills the whole client area, so erasing first would only add flicker.
    return TRUE;
}

void CXRAYLayers::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC2 dc(&paint, client);
    dc.FillSolidRect(&client, 0xFFFFFF);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(0);
    CBrush black(RGB(0, 0, 0));
    dc.FrameRect(&client, &black);
    for (int i = 0; i < count; ++i) {
        const CRect cell = CellRect(i);
        // The current colour is tested first, so cell 0 is red, not dark grey, when it is the
        // chosen one.
        dc.FillSolidRect(&cell, i == current ? kCurrentCell : i == 0 ? kSurfaceCell : kDepthCell);
        dc.Draw3dRect(&cell, kLight, kShadow);
    }
}
