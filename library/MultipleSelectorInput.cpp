// The thumbnail grid's interaction: choosing, hover and focus, the scroll
// bar and content drags, the spring that pulls the content back into range,
// type-ahead search and drag-to-reorder.

#include "library/MultipleSelector.h"

#include <algorithm>
#include <cstdlib>

// Translates a client point into a position by dividing by the cell size. With 4 columns of 50 by
// 40 cells, a point 120 across and 95 below the scrolled top gives row 2, column 2, position 10.
// Above the content, in an empty layout or past the filtered list the current selection comes
// back, meaning no change. Without a search the result may lie beyond the last item, so callers
// compare it with the item count.
int CMultipleSelector::HitTest(CPoint point)
{
    const Layout layout = ComputeLayout();
    // m_scroll is zero or negative while the content is in range, so subtracting it turns a window
    // coordinate into a distance from the top of row 0.
    const int dy = point.y - (layout.grid.top + m_scroll);
    if (dy < 0 || layout.cellH < 1 || layout.cellW < 1)
        return m_selected;
    const int columns = std::max(1, m_nColumns);
    const int row = dy / layout.cellH;
    // A point right of the last column counts as the last column, so that column stays the largest
    // one returned and the row is still right.
    const int column = std::min(static_cast<int>(point.x), columns * layout.cellW - 1) / layout.cellW;
    const int position = row * columns + column;
    if (Searching() && position >= static_cast<int>(m_visible.size()))
        return m_selected;
    return position;
}

// Undoes the selection change of a press that turned out to be a scroll or hit blank space. The
// cached label and path are refreshed only when there is an item to go back to.
void CMultipleSelector::RestoreSelectionBeforePress()
{
    if (m_selectedBeforePress >= 0) {
        m_selected = m_selectedBeforePress;
        CacheSelection();
    } else {
        m_selected = -1;
    }
}

// ---- buttons ---------------------------------------------------------------------------

void CMultipleSelector::OnLButtonDown(UINT flags, CPoint point)
{
    if (!IsWindowEnabled())
        return;
    m_hoverSuppressed = FALSE;
    SetFocus();
    const Layout layout = ComputeLayout();
    m_thumbDrag = FALSE;
    m_grabOffset = 0;
    // Saved before the press replaces m_selected, because OnLButtonUp can only tell afterwards
    // whether this was a choice or a drag.
    m_selectedBeforePress = m_selected;
    m_reorderSource = m_reorderTarget = -1;
    m_reorderActive = FALSE;
    m_draggedRight = FALSE;

    // Clearing the search returns before the capture and m_buttonDown are set, so this press does
    // not begin a choice or a drag.
    if (SearchBarShown() && m_clearRect.PtInRect(point)) {
        m_search.Empty();
        m_armed = FALSE;
        ApplySearchFilter();
        return;
    }
    if (layout.minScroll < 0 && m_trackRect.PtInRect(point)) {
        m_overScrollBar = TRUE;
        m_thumbDrag = TRUE;
        if (!m_thumbRect.PtInRect(point)) {
            int length = 0, free = 0;
            ThumbRun(layout, length, free);
            if (free > 0) {
                // A press on the bare track centres the thumb on the pointer. With a length of 40,
                // a free run of 160 and a press 100 below the grid top, the share is (100 - 20) /
                // 160 = 0.5, and a minScroll of -300 gives a scroll of -150.
                const double share = static_cast<double>((point.y - length / 2) - layout.grid.top) / free;
                m_scroll = std::clamp(static_cast<int>(share * layout.minScroll), layout.minScroll, 0);
            }
        } else {
            // The distance from the pointer to the thumb's centre. OnMouseMove adds it back, so a
            // thumb gripped off centre does not jump.
            m_grabOffset = (m_thumbRect.top + m_thumbRect.Height() / 2) - point.y;
        }
    } else {
        const int position = HitTest(point);
        if (m_bSearchBar && m_search.IsEmpty() && m_searchRect.PtInRect(point)) {
            // A press on the empty pill arms typing and keeps the selection.
            m_hoverSuppressed = TRUE;
            m_hover = -1;
            m_buttonDown = FALSE;
            m_armed = TRUE;
        } else {
            m_selected = position;
            if (position >= 0)
                CacheSelection();
            m_buttonDown = TRUE;
            // Armed means that the next typed key replaces the search text instead of extending
            // it.
            m_armed = !(m_bSearchBar && m_search.IsEmpty());
        }
        m_pressPoint = point;
        m_lastY = point.y;
        SetCapture();
        Redraw();
        CWnd::OnLButtonDown(flags, point);
        return;
    }
    Redraw();
    SetCapture();
    m_buttonDown = TRUE;
    m_pressPoint = point;
    m_lastY = point.y;
    CWnd::OnLButtonDown(flags, point);
}

void CMultipleSelector::OnLButtonUp(UINT flags, CPoint point)
{
    if (!IsWindowEnabled())
        return;
    ComputeLayout();
    m_overScrollBar = FALSE;
    const BOOL endedThumbDrag = m_thumbDrag;
    m_thumbDrag = FALSE;
    if (GetCapture() == this)
        ReleaseCapture();
    m_reorderActive = FALSE;
    if (m_buttonDown) {
        // A selection of -1 marks a content drag. Like a thumb drag it only scrolled, so the
        // earlier selection returns and the parent hears nothing.
        if (m_selected == -1 || endedThumbDrag) {
            m_buttonDown = FALSE;
            RestoreSelectionBeforePress();
            CWnd::OnLButtonUp(flags, point);
            Redraw();
            return;
        }
        // Without a search HitTest can name a cell past the last item; the earlier selection then
        // takes its place.
        if (m_selected >= PositionCount())
            RestoreSelectionBeforePress();
        EnsureSelectedVisible();
        Redraw();
        // The parent knows nothing of the filter, so it is sent the raw index and not the visible
        // position.
        const int raw = PositionToRaw(m_selected);
        if (raw >= 0)
            NotifyParent(SB_ENDSCROLL, raw);
    }
    m_buttonDown = FALSE;
    CWnd::OnLButtonUp(flags, point);
}

void CMultipleSelector::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (m_selected < 0) {
        m_buttonDown = FALSE;
        CWnd::OnLButtonDblClk(flags, point);
        Redraw();
        return;
    }
    const int raw = PositionToRaw(m_selected);
    if (raw >= 0)
        NotifyParent(SB_ENDSCROLL, raw);
    m_buttonDown = FALSE;
    CWnd::OnLButtonDblClk(flags, point);
}

void CMultipleSelector::OnRButtonDown(UINT flags, CPoint point)
{
    m_reorderActive = FALSE;
    m_draggedRight = FALSE;
    CWnd::OnRButtonDown(flags, point);
}

// ---- moves -----------------------------------------------------------------------------

void CMultipleSelector::OnMouseMove(UINT flags, CPoint point)
{
    if (!IsWindowEnabled())
        return;
    if (m_bReorder && m_reorderActive) {
        m_reorderPoint = point;
        m_draggedRight = point.x - m_reorderStart.x > 120;
        // Probing half a row lower picks the insertion gap nearest the pointer: the lower half of
        // a row already means the next one. The target is the position to insert before.
        int target = HitTest(CPoint(point.x, point.y + m_R / 2));
        // Inserting an item before itself or straight after itself moves nothing. For source 3,
        // targets 3 and 4 both become -1, and no insertion line is painted.
        if (target == m_reorderSource || target == m_reorderSource + 1)
            target = -1;
        else if (target >= PositionCount())
            target = PositionCount();
        m_reorderTarget = target;
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    } else if (!m_buttonDown) {
        const Layout layout = ComputeLayout();
        const int columns = std::max(1, m_nColumns);
        if (point.x >= columns * layout.cellW && layout.minScroll < 0 && m_trackRect.PtInRect(point)) {
            m_overScrollBar = TRUE;
            m_hover = -1;
            // A leave request is used up by one WM_MOUSELEAVE. The flag avoids asking again on
            // each move, and OnMouseLeave clears it.
            if (!m_trackingLeave) {
                TRACKMOUSEEVENT track{};
                track.cbSize = sizeof(track);
                track.dwFlags = TME_LEAVE;
                track.hwndTrack = m_hWnd;
                TrackMouseEvent(&track);
                m_trackingLeave = TRUE;
            }
            Redraw();
        } else {
            const int hover = m_hoverSuppressed ? -1 : HitTest(point);
            if (hover != m_hover) {
                m_hover = hover;
                // Type-ahead then works without a click.
                if (GetFocus() != this)
                    SetFocus();
                Redraw();
            }
        }
    } else if (!m_thumbDrag) {
        const int dx = point.x - m_pressPoint.x;
        const int dy = point.y - m_pressPoint.y;
        // Tested before the scrolling below and returning at once, so where reordering is on,
        // dragging a selected item moves the item and not the content.
        if (m_bReorder && (std::abs(dx) > 5 || std::abs(dy) > 4) && m_selected >= 0 && !m_reorderActive) {
            m_reorderActive = TRUE;
            m_reorderSource = m_selected;
            m_reorderTarget = -1;
            m_reorderStart = m_reorderPoint = point;
            m_draggedRight = FALSE;
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            return;
        }
        // Content drag. The scroll is not clamped here, so the content may be pulled past either
        // end; the spring brings it back after the release. Setting the selection to -1 also tells
        // OnSetCursor and OnLButtonUp that this press is a scroll.
        if (std::abs(dy) >= 5) {
            m_scroll += point.y - m_lastY;
            m_lastY = point.y;
            m_selected = -1;
            ::SetCursor(m_grabCursor);
            Redraw();
        }
    } else {
        const Layout layout = ComputeLayout();
        int length = 0, free = 0;
        ThumbRun(layout, length, free);
        if (free > 0) {
            const double share = static_cast<double>(m_grabOffset - length / 2 - layout.grid.top + point.y) / free;
            m_scroll = std::clamp(-static_cast<int>(share * -layout.minScroll), layout.minScroll, 0);
        }
        m_lastY = point.y;
        Redraw();
    }
    CWnd::OnMouseMove(flags, point);
}

void CMultipleSelector::OnMouseLeave()
{
    m_trackingLeave = FALSE;
    m_overScrollBar = FALSE;
    Redraw();
}

BOOL CMultipleSelector::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (m_buttonDown && m_selected == -1) {
        ::SetCursor(m_grabCursor);
        return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CMultipleSelector::OnSetFocus(CWnd* oldWnd)
{
    CWnd::OnSetFocus(oldWnd);
    m_focus = TRUE;
    if (m_armed)
        Redraw();
}

void CMultipleSelector::OnKillFocus(CWnd* newWnd)
{
    CWnd::OnKillFocus(newWnd);
    m_focus = FALSE;
    if (m_armed)
        Redraw();
}

// ---- the spring ------------------------------------------------------------------------

void CMultipleSelector::OnTimer(UINT_PTR id)
{
    // Each tick is a single shot. OnPaint sets the timer again while the scroll is out of range,
    // so the animation ends by itself once the content is back.
    KillTimer(id);
    if (id != kSpringTimer)
        return;
    SpringStep();
    Redraw();
}

// Moves the scroll part of the way back into range. Below the minimum it covers a fifth of the
// gap: from -150 with a minimum of -100 it goes to -140. Above zero it divides by 1.4, so 50
// becomes 35. The last 4 pixels are closed in one step, since truncated fractions would otherwise
// creep.
void CMultipleSelector::SpringStep()
{
    const int minimum = ComputeLayout().minScroll;
    if (m_scroll < minimum && m_scroll < 0) {
        const int goal = std::min(minimum, 0);
        const int gap = goal - m_scroll;
        m_scroll = gap > 4 ? static_cast<int>(m_scroll + gap / 5.0) : goal;
    } else if (m_scroll > 4) {
        m_scroll = static_cast<int>(m_scroll / 1.4);
    } else if (m_scroll > 0) {
        m_scroll = 0;
    }
}

// ---- type-ahead and the filter ---------------------------------------------------------------

BOOL CMultipleSelector::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN || !m_bTypeAhead || !GetSafeHwnd() || !IsWindowEnabled() || GetFocus() != this ||
        GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
        return CWnd::PreTranslateMessage(msg);
    // Letters, digits and Backspace edit the search; Escape clears a search
    // shown. Every other key (Escape with nothing to clear, Return, Tab)
    // belongs to the dialog, which closes, presses or moves on with it.
    const UINT key = static_cast<UINT>(msg->wParam);
    const bool typed = key == VK_BACK || (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
    if (!typed && !(key == VK_ESCAPE && !m_search.IsEmpty()))
        return CWnd::PreTranslateMessage(msg);
    // The first key after arming starts a new search, so the old text goes before the key is
    // applied.
    if (m_armed) {
        m_search.Empty();
        m_armed = FALSE;
    }
    if (key == VK_BACK) {
        if (!m_search.IsEmpty())
            m_search = m_search.Left(m_search.GetLength() - 1);
    } else if (key == VK_ESCAPE) {
        m_search.Empty();
    } else if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        if (m_search.GetLength() < kMaxSearch)
            m_search += CString(static_cast<char16_t>(key));
    }
    ApplySearchFilter();
    Redraw();
    return TRUE;
}

// Rebuilds the visible list, in raw order, from items whose label or second line contains the
// search text. Positions change meaning with the filter, so the selection is found again through
// the cached label and not kept as a number.
void CMultipleSelector::ApplySearchFilter()
{
    m_scroll = 0;
    m_visible.clear();
    if (m_search.IsEmpty()) {
        SelectByLabel(m_cachedLabel);
        return;
    }
    m_selected = -1;
    m_search.MakeLower();
    for (int raw = 0; raw < GetCount(); ++raw) {
        // Copies, because MakeLower changes the string in place and the stored texts must keep
        // their case for painting.
        CString label = m_items[raw]->label;
        CString extra = m_items[raw]->extra;
        if (label.MakeLower().Find(m_search) >= 0 || extra.MakeLower().Find(m_search) >= 0)
            m_visible.push_back(static_cast<UINT>(raw));
    }
    SelectByLabel(m_cachedLabel);
}

void CMultipleSelector::EnsureSelectedVisible()
{
    const Layout layout = ComputeLayout();
    if (m_selected < 0) {
        m_scroll = 0;
    } else if (GetSafeHwnd()) {
        const int row = m_selected / std::max(1, m_nColumns);
        const int rowTop = m_scroll + row * layout.cellH;
        // Scrolls just far enough to show the whole row. With 40-pixel cells and a grid 100 high,
        // row 3 ends at 160, so the scroll becomes -60.
        if (rowTop + layout.cellH > layout.grid.Height())
            m_scroll = (layout.grid.bottom - (row + 1) * layout.cellH) - layout.grid.top;
        else if (rowTop < 0)
            m_scroll = -row * layout.cellH;
    }
    Redraw();
}
