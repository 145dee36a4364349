// The panel's mouse and keyboard: hit testing against the last paint's rows,
// drags of sliders and pads, toggles, the in-place editors, the colour popup,
// the typed value entry of sliders and the scroll bar.

#include "controls/MultiControl.h"

#include "controls/InPlaceComboBox.h"
#include "controls/InplaceEdit.h"
#include "platform/uikit/KitColorPopup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#ifdef TORVANE_BUILD
namespace torvane {
#endif

// A press chooses the item and starts a drag, an editor or a popup; moves carry the drag on, and
// the release ends it and resets the shared state such as m_nCurrentItem and m_bDragging. Editors,
// lists and the colour popup answer later through the ON_MESSAGE entries, which find their item by
// wParam, m_nListItem or m_nColourItem.
BEGIN_MESSAGE_MAP(CMultiControl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_KIT_COLORSELECTED, &CMultiControl::OnColourAccepted)
    ON_MESSAGE(WM_INPLACE_EDIT_END, &CMultiControl::OnEditEnd)
    ON_MESSAGE(WM_INPLACE_LIST_END, &CMultiControl::OnListEnd)
    ON_MESSAGE(WM_INPLACE_EDIT_CHANGE, &CMultiControl::OnEditChange)
END_MESSAGE_MAP()

namespace {

// If hi lies below lo the result is lo, a case std::clamp leaves undefined.
double Clamp(double v, double lo, double hi)
{
    return std::max(lo, std::min(hi, v));
}

} // namespace

// lowestOffset is zero or negative, the part of the content that does not fit. A panel 300 high
// with 400 of content has -100, and so a thumb of 200; very long content stops at 16.
int CMultiControl::ThumbLength() const
{
    return std::max(16, m_nHeight + m_layout.lowestOffset);
}

bool CMultiControl::ScrollBarHit(CPoint point) const
{
    return m_layout.scrollBar && point.x >= m_nWidth - 12;
}

// grab is the distance from the pointer to the thumb's centre, so grab - L / 2 + y is the thumb's
// top. With height 300, a thumb of 200 and a lowest offset of -100, a top of 50 gives the offset
// -50.
void CMultiControl::ScrollFromThumb(int y, int grab)
{
    const int L = ThumbLength();
    const int span = std::max(1, m_nHeight - L);
    const int offset = static_cast<int>(static_cast<double>(grab - L / 2 + y) / span * m_layout.lowestOffset);
    m_nScrollOffset = std::max(m_layout.lowestOffset, std::min(0, offset));
}

// Opens typed entry for a slider; index is used unchecked, so callers test it first. The present
// value is kept for Escape, and the first character typed replaces the whole text.
void CMultiControl::StartEntry(int index)
{
    m_nEntryItem = index;
    m_nLastTouched = index;
    m_dEntryStartValue = m_items[index].value;
    m_sEntryText = FormatValueText(index);
    m_bEntryAllSelected = 1;
}

// Typed characters have already changed the value one by one, so taking the entry needs no store
// here and only restore has to put the old value back. Without an open entry nothing happens.
void CMultiControl::EndEntry(bool restore)
{
    const int index = m_nEntryItem;
    if (!Valid(index))
        return;
    if (restore)
        SetValue(index, m_dEntryStartValue);
    m_sEntryText.Empty();
    m_nLastTouched = index;
    m_nEntryItem = -1;
    NotifyParent(8);
    Repaint();
}

void CMultiControl::OnLButtonDown(UINT flags, CPoint point)
{
    SetFocus();
    m_bCtrlHeld = (flags & MK_CONTROL) != 0;
    // A press during typed entry only closes the entry; it does not also reach the item under the
    // pointer.
    if (Valid(m_nEntryItem)) {
        EndEntry(false);
        return;
    }
    // Clearing these indices makes a late answer from an earlier list or colour popup go nowhere,
    // since OnListEnd and OnColourAccepted test them.
    m_nColourItem = m_nEditItem = m_nListItem = -1;
    m_bColourPending = false;
    m_nCurrentItem = -1;
    m_nPressedButton = -1;
    m_nGrabOffset = 0;
    if (m_bDragging)
        return;
    CRect client;
    GetClientRect(&client);
    m_nWidth = client.Width();
    m_nHeight = client.Height();
    if (ScrollBarHit(point)) {
        m_bScrollHovered = m_bScrollDragged = 1;
        const int L = ThumbLength();
        // The inverse of ScrollFromThumb: offset -50 of -100 with 100 pixels of play puts the top
        // at 50. The test for zero guards the division.
        const int top = m_layout.lowestOffset != 0
                            ? static_cast<int>(static_cast<double>(m_nScrollOffset) / m_layout.lowestOffset *
                                               (m_nHeight - L))
                            : 0;
        if (point.y >= top && point.y < top + L) {
            // Holding the pointer's distance from the centre keeps the thumb from jumping when it
            // is grabbed. A press beside the thumb centres it on the pointer instead.
            m_nGrabOffset = top + L / 2 - point.y;
        } else {
            m_nGrabOffset = 0;
            ScrollFromThumb(point.y, 0);
        }
        SetCapture();
        Repaint();
        return;
    }
    const int count = std::min(m_nCount, kItems);
    for (int i = 0; i < count; ++i) {
        const CMultiLayout::Row& row = m_layout.rows[i];
        if (!row.shown)
            continue;
        const int kind = ShownKind(i);
        if (IsSliderKind(kind) && IsItemEnabled(i)) {
            // A slider's number stands above its row rectangle, so this 40 by 14 area is tested
            // before the row itself.
            const CRect valueArea(row.rect.right - 40, row.rect.top - 17, row.rect.right, row.rect.top - 3);
            if (valueArea.PtInRect(point)) {
                StartEntry(i);
                Repaint();
                return;
            }
        }
        if (!row.rect.PtInRect(point))
            continue;
        m_nHovered = m_nLastTouched = i;
        // A locked panel still notes which item was touched but presses nothing; the release
        // notifies the parent all the same.
        if (m_bLock)
            return;
        if (IsItemEnabled(i)) {
            PressItem(i, flags, point);
            return;
        }
    }
}

void CMultiControl::OnLButtonDblClk(UINT flags, CPoint point)
{
    // A quick second click is a second press: a step arrow steps again, a
    // check box toggles back.
    OnLButtonDown(flags, point);
}

// Sets value from the horizontal and extra from the vertical place in the pad, both between
// minimum and maximum. A margin of 10 pixels on each side makes the limits easy to reach: in a pad
// 220 wide with range 0 to 10, a point 110 from the left gives 100 / 200, so 5.
void CMultiControl::SetPadFromPoint(int index, CPoint point, bool fractions)
{
    CMultiItem& item = m_items[index];
    const CRect& r = m_layout.rows[index].rect;
    const double range = item.maximum - item.minimum;
    double fx = static_cast<double>(point.x - r.left - 10) / std::max(1, r.Width() - 20);
    double fy = static_cast<double>(point.y - r.top - 10) / std::max(1, r.Height() - 20);
    if (!fractions) {
        item.value = Clamp(item.minimum + fx * range, item.minimum, item.maximum);
        item.extra = Clamp(item.minimum + fy * range, item.minimum, item.maximum);
    } else {
        // With Ctrl held the pad changes only the fraction: 3.2 with the pointer at a quarter
        // becomes 3.25. The limit of 0.999 keeps the next whole number out of reach.
        fx = Clamp(fx, 0, 0.999);
        fy = Clamp(fy, 0, 0.999);
        item.value = Clamp(std::trunc(item.value) + fx, item.minimum, item.maximum);
        item.extra = Clamp(std::trunc(item.extra) + fy, item.minimum, item.maximum);
    }
}

// Acts on an enabled item that OnLButtonDown has hit. Leaving m_nCurrentItem set gives the item
// the following moves and the release with its notification 8; branches that open an editor, a
// list or a popup clear it, because their result arrives by message.
void CMultiControl::PressItem(int i, UINT flags, CPoint point)
{
    CMultiItem& item = m_items[i];
    const CRect r = m_layout.rows[i].rect;
    const int kind = ShownKind(i);
    m_nCurrentItem = i;
    switch (kind) {
    case 19:
        return;
    case 5:
        if (point.x >= r.right - 20) {
            m_nPressedButton = i;
            // Painted at once, because the dialog that follows is modal and the button should look
            // pressed while it is open.
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            PickImageFile(MultiInt(item.extra), i);
            m_nPressedButton = -1;
            m_nCurrentItem = -1;
            Repaint();
            NotifyParent(8);
        }
        return;
    case 23: {
        // The lowest 20 pixels of the row are not pictures; they hold the file name line's button.
        const CRect strip(r.left, r.top, r.right, r.bottom - 20);
        const int rows = MultiCount(item.extra, 1000);
        const int choices = static_cast<int>(m_textureChoices.size());
        if (strip.PtInRect(point)) {
            // The strip has a scroll bar only when there are more choices than rows; otherwise
            // these 10 pixels select a row like the rest.
            if (point.x >= strip.right - 10 && choices > rows) {
                m_nStripFirst = StripFirstFromPointer(i, point.y);
                m_bStripDrag = true;
                StartDrag(i, point);
                Repaint();
                return;
            }
            // The division finds the row within the strip, and m_nStripDrawnFirst turns it into an
            // index into m_textureChoices. Space below the last choice fails the check that
            // follows.
            const int row = (point.y - strip.top) / std::max(1, m_nTextureRowHeight) + m_nStripDrawnFirst;
            if (row >= 0 && row < choices) {
                item.value = row;
                item.label = m_textureChoices[static_cast<size_t>(row)];
                Repaint();
                NotifyParent(8);
            }
            return;
        }
        if (point.x >= r.right - 20 && point.y >= r.bottom - 15) {
            m_nPressedButton = i;
            PickImageFile(100, i);
            item.value = -1;
            m_nPressedButton = -1;
            m_nCurrentItem = -1;
            Repaint();
            NotifyParent(8);
        }
        return;
    }
    case 15:
    case 20:
    case 21:
        SetPadFromPoint(i, point, (flags & MK_CONTROL) != 0);
        // The parent receives 5 for changes while the button is down and 8 when it is released.
        NotifyParent(5);
        Repaint();
        StartDrag(i, point);
        return;
    case 4:
        if (point.x >= r.right - 85) {
            // The popup opens when the button comes up: opened on the press,
            // the toolkit's pop-up would take that release for a click
            // outside it and close at once.
            m_nColourItem = i;
            m_bColourPending = true;
            m_nCurrentItem = -1;
        }
        return;
    case 7:
    case 17:
    case 16: {
        m_nEditItem = i;
        // No pointer to the editor is kept here; its text comes back through OnEditChange and
        // OnEditEnd.
        auto* edit = new CInplaceEdit;
        edit->m_bNumeric = kind == 16 ? 1 : 0;
        edit->m_nLimitText = 0;
        edit->m_nMax = 0;
        edit->m_nMin = 0;
        edit->m_nItem = i;
        CRect box = r;
        if (kind != 17)
            box.InflateRect(0, 2);
        CString text = item.label;
        if (kind == 16)
            text.Format(u"%d", MultiInt(item.value));
        // For kind 17 a maximum above zero is what asks for several lines.
        if (kind == 17 && item.maximum > 0)
            edit->CreateMultiline(box, this, text);
        else
            edit->Create(box, this, text);
        m_nCurrentItem = -1;
        return;
    }
    case 8: {
        m_nListItem = i;
        // With extra 1, the 30 pixels ending 17 before the right edge are two step arrows of 15
        // each, down on the left and up on the right. They stop at 0 and maximum without wrapping;
        // a press elsewhere opens the list.
        if (item.extra == 1 && point.x >= r.right - 47 && point.x < r.right - 17) {
            const int mid = r.right - 32;
            if (point.x >= mid) {
                item.value = std::min(item.maximum, item.value + 1);
                m_nPressedArrow = 2;
            } else {
                item.value = std::max(0.0, item.value - 1);
                m_nPressedArrow = 1;
            }
            NotifyParent(5);
            Repaint();
            return;
        }
        CStringArray entries;
        const int n = MultiCount(item.maximum + 1, 4096);
        int start = 0;
        const CString& label = item.label;
        // The loop runs one step past the text so that the last part is closed like the others.
        // Empty parts between bars count, an empty one at the end does not: "a||b|" gives "a", ""
        // and "b".
        for (int k = 0; k <= label.GetLength() && entries.GetSize() < n; ++k) {
            if (k == label.GetLength() || label[k] == u'|') {
                if (k < label.GetLength() || k > start)
                    entries.Add(label.Mid(start, k - start));
                start = k + 1;
            }
        }
        new CInPlaceComboBox(this, r, entries, MultiInt(item.value));
        m_nCurrentItem = -1;
        return;
    }
    case 9: {
        m_nListItem = i;
        if (m_fontNames.empty())
            BuildFontList();
        CStringArray entries;
        for (const CString& name : m_fontNames)
            entries.Add(name);
        new CInPlaceComboBox(this, r, entries, MultiInt(item.value));
        m_nCurrentItem = -1;
        return;
    }
    case 1:
    case 6:
    case 18:
    case 25:
        // A value that is neither limit counts as off and goes to maximum.
        item.value = item.value == item.maximum ? item.minimum : item.maximum;
        ApplyDependencies();
        Repaint();
        return;
    case 26: {
        const int n = std::max(1, MultiCount((item.maximum + 1) / 2, 16));
        const int cell = std::max(r.Width() / n, 1);
        const int k = std::min(std::max(0, (point.x - r.left) / cell), n - 1);
        // Each cell flips its own bit and leaves the others: with two cells, a press in the second
        // turns 1 into 3 and the next turns it back into 1.
        item.value = static_cast<double>(MultiInt(item.value) ^ (1 << k));
        ApplyDependencies();
        Repaint();
        return;
    }
    case 27: {
        const int cell = std::max(r.Width() / 3, 1);
        // The first two cells clear and set the lowest bit, the third flips the second bit on its
        // own. A width that does not divide by three leaves a rest where k is 3 and nothing
        // changes: 200 pixels give cells of 66 and a rest of 2.
        const int k = (point.x - r.left) / cell;
        int bits = MultiInt(item.value);
        if (k == 0)
            bits &= ~1;
        else if (k == 1)
            bits |= 1;
        else if (k == 2)
            bits ^= 2;
        item.value = bits;
        ApplyDependencies();
        Repaint();
        return;
    }
    case 12: {
        const int n = std::max(1, MultiCount(item.maximum, 256));
        const int cell = std::max(r.Width() / n, 1);
        // Pixels left over by the division belong to the last cell. The stored value counts from
        // 1.
        const int k = std::min(std::max(0, (point.x - r.left) / cell), n - 1);
        item.value = k + 1;
        Repaint();
        return;
    }
    case 24: {
        const int max = MultiCount(item.maximum, 256);
        const std::vector<int> edges = MultiSegmentEdges(item.label, max + 1, r.left, r.right);
        int s = 0;
        // The segments may differ in width, so the press is compared with their right edges in
        // turn. The search stops at max, which gives the last segment whatever lies beyond.
        while (s < max && point.x >= edges[static_cast<size_t>(s) + 1])
            ++s;
        item.value = s;
        Repaint();
        return;
    }
    case 3: {
        const int max = MultiCount(item.maximum, 256);
        const int s = std::max(0, MultiInt(static_cast<double>(point.y - r.top) / std::max(r.Height(), 1) *
                                                   (max + 1)));
        item.value = s >= max ? max : s;
        Repaint();
        return;
    }
    // Nothing opens on the press; OnLButtonUp expands the pad once the button comes up.
    case 22:
        Repaint();
        StartDrag(i, point);
        return;
    default:
        StartDrag(i, point);
        return;
    }
}

// Records the point and the value the drag starts from. OnMouseMove reckons sliders from these and
// not from the previous move, so cut-off fractions do not add up. The capture keeps moves coming
// when the pointer leaves the panel.
void CMultiControl::StartDrag(int i, CPoint point)
{
    CMultiItem& item = m_items[i];
    m_bDragging = 1;
    item.dragStart = item.dragLast = point;
    const int kind = ShownKind(i);
    m_dDragStartValue = (kind == 11 || kind == 13 || kind == 14) ? item.extra : item.value;
    // These sliders jump to the pressed point before the drag begins: range 0 to 100 and width 200
    // give 25 at 50 pixels. The start value is read back from the item, so the drag goes on from
    // what was stored.
    if (kind == 0 && (item.extra == 20 || item.extra == 40)) {
        const CRect& r = m_layout.rows[i].rect;
        const double v = item.minimum +
                         static_cast<double>(point.x - r.left) / std::max(r.Width(), 1) * (item.maximum - item.minimum);
        StoreValue(i, Clamp(v, item.minimum, item.maximum));
        m_dDragStartValue = item.value;
        NotifyParent(5);
        Repaint();
    }
    SetCapture();
}

// Treats the pointer as holding the middle of the strip's thumb. With 20 choices, 5 rows and 200
// pixels the thumb is 50 long; a pointer 100 below the top gives 75 / 150 * 16 = 8. If everything
// fits, the position stays.
int CMultiControl::StripFirstFromPointer(int index, int y) const
{
    const CMultiItem& item = m_items[index];
    const CRect& r = m_layout.rows[index].rect;
    const int rows = MultiCount(item.extra, 1000);
    const int choices = static_cast<int>(m_textureChoices.size());
    if (choices <= rows || choices == 0)
        return m_nStripFirst;
    const int stripHeight = r.Height() - 20;
    const int thumb = static_cast<int>(static_cast<double>(rows) / choices * stripHeight);
    int first = static_cast<int>(static_cast<double>(y - thumb / 2 - r.top) / std::max(1, stripHeight - thumb) *
                                 (choices - rows + 1));
    // The factor choices - rows + 1 gives the last position a share of the track too, so the very
    // end comes out one too high and is cut back here.
    first = std::min(first, choices - rows);
    return std::max(0, first);
}

void CMultiControl::OnMouseMove(UINT flags, CPoint point)
{
    m_bCtrlHeld = (flags & MK_CONTROL) != 0;
    // An item without a place in the layout has an empty rectangle; its drag is then not carried
    // on.
    if (m_bDragging && Valid(m_nCurrentItem) && !m_layout.rows[m_nCurrentItem].rect.IsRectEmpty()) {
        const int i = m_nCurrentItem;
        CMultiItem& item = m_items[i];
        item.dragLast = point;
        const CRect& r = m_layout.rows[i].rect;
        const int kind = ShownKind(i);
        const double range = item.maximum - item.minimum;
        if (kind == 23) {
            if (m_bStripDrag) {
                m_nStripFirst = StripFirstFromPointer(i, point.y);
                Repaint();
            }
        } else if (kind == 0) {
            // Each pixel from the start point is worth range / (width + 1): 0 to 100 over 199
            // pixels makes 0.5 a pixel, so 10 pixels add 5.
            double v = m_dDragStartValue + range / std::max(r.Width() + 1, 1) * (point.x - item.dragStart.x);
            // Ranges from 250 up move in whole numbers and those from 99 up in tenths; smaller
            // ones are not cut. The start value is cut the same way, or the comparison below would
            // see a change where the pointer has not moved.
            if (range >= 250) {
                v = std::trunc(v);
                m_dDragStartValue = std::trunc(m_dDragStartValue);
            } else if (range >= 99) {
                v = std::trunc(10 * v) / 10;
                m_dDragStartValue = std::trunc(10 * m_dDragStartValue) / 10;
            }
            if (v != m_dDragStartValue) {
                StoreValue(i, Clamp(v, item.minimum, item.maximum));
                NotifyParent(5);
                Repaint();
            }
        } else if (kind == 15 || kind == 20 || kind == 21) {
            SetPadFromPoint(i, point, (flags & MK_CONTROL) != 0);
            NotifyParent(5);
            Repaint();
        } else if (kind == 11 || kind == 13 || kind == 14) {
            const double p = m_dDragStartValue + range / std::max(r.Width() + 1, 1) * (point.x - item.dragStart.x);
            if (p != m_dDragStartValue) {
                SetSliderPosition(i, Clamp(p, item.minimum, item.maximum));
                NotifyParent(5);
                Repaint();
            }
        }
        return;
    }
    if (m_bScrollDragged) {
        ScrollFromThumb(point.y, m_nGrabOffset);
        Repaint();
        return;
    }
    const int scrollHover = ScrollBarHit(point) ? 1 : 0;
    int hovered = -1;
    const int count = std::min(m_nCount, kItems);
    for (int i = 0; i < count && hovered < 0; ++i) {
        if (m_layout.rows[i].shown && m_layout.rows[i].rect.PtInRect(point))
            hovered = i;
    }
    int onTag = 0;
#ifndef TORVANE_BUILD
    // Layout has widened a tagged item's rectangle by its margin, so the mark is looked for in the
    // last 35 pixels.
    if (hovered >= 0 && m_items[hovered].tag >= 2 && point.x >= m_layout.rows[hovered].rect.right - 35)
        onTag = 1;
#endif
    const bool repaint = scrollHover != m_bScrollHovered || hovered != m_nHovered || (onTag && !m_bOnTag);
    m_bScrollHovered = scrollHover;
    m_nHovered = hovered;
    m_bOnTag = onTag;
    if (repaint)
        Repaint();
}

// Runs on the release, so the item is checked again before its rectangle is used. The popup's
// choice arrives in OnColourAccepted, which needs m_nColourItem to stay as it is until then.
void CMultiControl::OpenColourPopup()
{
    const int i = m_nColourItem;
    if (!Valid(i) || !m_layout.rows[i].shown)
        return;
    const CMultiItem& item = m_items[i];
    const CRect& r = m_layout.rows[i].rect;
    CRect swatch(r.right - 70, r.top, r.right, r.bottom);
    ClientToScreen(&swatch);
    auto* popup = new CKitColorPopup(TRUE, 0);
    if (popup->Create(swatch, this, 6, static_cast<COLORREF>(item.value) & 0xFFFFFF,
                      static_cast<COLORREF>(item.extra) & 0xFFFFFF) &&
        popup->GetSafeHwnd())
        popup->SetFocus();
}

// Ends whatever the press began. The branches read m_nCurrentItem and m_bStripDrag, so these are
// reset only at the end.
void CMultiControl::OnLButtonUp(UINT, CPoint)
{
    if (GetCapture() == this)
        ReleaseCapture();
    m_nPressedArrow = 0;
    if (m_bColourPending) {
        m_bColourPending = false;
        OpenColourPopup();
    }
    if (Valid(m_nCurrentItem) || m_bLock) {
        if (Valid(m_nCurrentItem) && ShownKind(m_nCurrentItem) == 22) {
            const int i = m_nCurrentItem;
            m_nExpandedXY = i;
            // The folded pad of kind 22 is turned into the open kind 15, and m_nExpandedXY
            // remembers it. A later release on an item of another kind, the open pad included,
            // folds it again.
            m_items[i].kind = 15;
            // The layout of the expanded pad is known after the next paint.
            if (GetSafeHwnd())
                RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            const CRect& r = m_layout.rows[i].rect;
            // If the open pad reaches below the panel, the content moves up by the overhang and 5
            // pixels more: a bottom of 310 in a height of 300 scrolls by 15, though not past the
            // lowest offset.
            if (r.bottom + 5 > m_nHeight) {
                m_nScrollOffset -= r.bottom + 5 - m_nHeight;
                m_nScrollOffset = std::max(m_layout.lowestOffset, m_nScrollOffset);
            }
        } else {
            if (Valid(m_nExpandedXY)) {
                m_items[m_nExpandedXY].kind = 22;
                Repaint();
            }
            m_nExpandedXY = -1;
            // Scrolling the strip changes no value, so the parent is not told.
            if (!m_bStripDrag)
                NotifyParent(8);
        }
    }
    m_bStripDrag = false;
    m_bScrollDragged = 0;
    m_bDragging = 0;
    m_dDragStartValue = 0;
    m_nCurrentItem = -1;
    m_nPressedButton = -1;
    Repaint();
}

// Returns TRUE for keys used by typed entry and hands the others to CWnd. With no entry open, a
// typing key starts one on the slider last touched, if that is still enabled.
BOOL CMultiControl::PreTranslateMessage(MSG* msg)
{
    // Keys of the panel itself: an in-place editor over it keeps its own.
    if (msg->message != WM_KEYDOWN || !GetSafeHwnd() || msg->hwnd != m_hWnd || !IsWindowEnabled())
        return CWnd::PreTranslateMessage(msg);
    const UINT key = static_cast<UINT>(msg->wParam);
    auto character = [key]() -> char16_t {
        // The virtual key codes of the digit row are the ASCII codes of the digits, so they serve
        // as characters directly.
        if (key >= '0' && key <= '9')
            return static_cast<char16_t>(key);
        if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
            return static_cast<char16_t>(u'0' + (key - VK_NUMPAD0));
        if (key == VK_OEM_MINUS || key == VK_SUBTRACT)
            return u'-';
        if (key == VK_OEM_PERIOD || key == VK_DECIMAL)
            return u'.';
        return 0;
    };
    // Keys that do not type a value (Tab, F6, the shortcuts) are the
    // program's: an entry under way is taken as it stands and they go on.
    const bool typing = character() != 0 || key == VK_BACK || key == VK_RETURN || key == VK_ESCAPE;
    if (!typing) {
        if (Valid(m_nEntryItem))
            EndEntry(false);
        return CWnd::PreTranslateMessage(msg);
    }
    if (Valid(m_nEntryItem)) {
        if (key == VK_ESCAPE) {
            EndEntry(true);
        } else if (key == VK_RETURN) {
            EndEntry(false);
        } else {
            bool changed = false;
            if (key == VK_BACK) {
                if (!m_sEntryText.IsEmpty())
                    m_sEntryText = m_sEntryText.Left(m_sEntryText.GetLength() - 1);
                m_bEntryAllSelected = 0;
                changed = true;
            } else if (const char16_t c = character()) {
                if (m_bEntryAllSelected)
                    m_sEntryText.Empty();
                m_bEntryAllSelected = 0;
                // Characters past the sixth are dropped.
                if (m_sEntryText.GetLength() < 6)
                    m_sEntryText += CString(c);
                changed = true;
            }
            if (changed) {
                // The leading number of the text, as the C library reads it.
                std::u16string text(static_cast<LPCTSTR>(m_sEntryText));
                std::string narrow(text.begin(), text.end());
                // The value follows each key. Text without a number, such as an empty one or a
                // lone "-", reads as 0.
                SetValue(m_nEntryItem, std::strtod(narrow.c_str(), nullptr));
                Repaint();
            }
        }
        return TRUE;
    }
    // Escape and Return have nothing to end here and go on to the program.
    if (key != VK_ESCAPE && key != VK_RETURN && Valid(m_nLastTouched) && m_nLastTouched < m_nCount &&
        IsSliderKind(ShownKind(m_nLastTouched)) && IsItemEnabled(m_nLastTouched)) {
        const char16_t c = character();
        StartEntry(m_nLastTouched);
        // Backspace is the one key that gets here without a character; it opens the entry with the
        // present value selected.
        if (c) {
            m_sEntryText = CString(c);
            m_bEntryAllSelected = 0;
            std::string narrow(1, static_cast<char>(c));
            SetValue(m_nEntryItem, std::strtod(narrow.c_str(), nullptr));
        }
        Repaint();
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

// Results of the editors and the popup ------------------------------------------------------------------

LRESULT CMultiControl::OnColourAccepted(WPARAM wParam, LPARAM)
{
    if (Valid(m_nColourItem) && m_nColourItem < m_nCount) {
        m_items[m_nColourItem].value = static_cast<double>(static_cast<COLORREF>(wParam) & 0xFFFFFF);
        m_nLastTouched = m_nColourItem;
        Repaint();
        NotifyParent(8);
    }
    return 0;
}

// Kinds 7 and 17 take the text as their label, kind 16 takes it as a number within its limits, and
// other kinds ignore it. Callers check index.
void CMultiControl::ApplyEditText(int index, const CString& text, bool onlyWhenDifferent)
{
    CMultiItem& item = m_items[index];
    const int kind = ShownKind(index);
    if (kind == 7 || kind == 17) {
        if (!onlyWhenDifferent || item.label != text)
            item.label = text;
    } else if (kind == 16) {
        std::u16string wide(static_cast<LPCTSTR>(text));
        std::string narrow(wide.begin(), wide.end());
        // "12abc" reads as 12 and text without a leading number as 0, which the limits may then
        // move. The minimum is applied last and wins if the two limits cross.
        int v = std::atoi(narrow.c_str());
        v = std::min(v, MultiInt(item.maximum));
        v = std::max(v, MultiInt(item.minimum));
        if (!onlyWhenDifferent || item.value != v)
            item.value = v;
    }
}

LRESULT CMultiControl::OnEditEnd(WPARAM wParam, LPARAM lParam)
{
    const int index = static_cast<int>(wParam);
    // A zero lParam brings no text and leaves the item alone; the parent is notified even so.
    if (index >= 0 && index < m_nCount && index < kItems && lParam) {
        ApplyEditText(index, CString(reinterpret_cast<LPCTSTR>(lParam)), false);
        m_nLastTouched = index;
    }
    Repaint();
    NotifyParent(8);
    return 0;
}

// Stores the text while it is being typed, without repainting or telling the parent; OnEditEnd
// does both.
LRESULT CMultiControl::OnEditChange(WPARAM wParam, LPARAM lParam)
{
    const int index = static_cast<int>(wParam);
    if (index >= 0 && index < m_nCount && index < kItems && lParam)
        ApplyEditText(index, CString(reinterpret_cast<LPCTSTR>(lParam)), true);
    return 0;
}

LRESULT CMultiControl::OnListEnd(WPARAM, LPARAM lParam)
{
    const int index = m_nListItem;
    if (Valid(index) && index < m_nCount) {
        CMultiItem& item = m_items[index];
        int s = static_cast<int>(lParam);
        // A negative index, as from a list closed without a choice, is raised to the item's
        // minimum.
        s = std::max(s, MultiInt(item.minimum));
        if (ShownKind(index) == 8)
            s = std::min(s, MultiInt(item.maximum));
        if (ShownKind(index) == 9 && !m_fontNames.empty()) {
            // Fonts are limited by the length of the list and not by the item's maximum, so that
            // the index stays below the list's end; the label then takes the name at that index.
            s = std::min(s, static_cast<int>(m_fontNames.size()) - 1);
            item.label = m_fontNames[static_cast<size_t>(s)];
        }
        item.value = s;
        m_nLastTouched = index;
    }
    Repaint();
    NotifyParent(8);
    return 0;
}

#ifdef TORVANE_BUILD
}  // namespace torvane
#endif
