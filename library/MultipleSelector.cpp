// The thumbnail grid's items, options and public operations, and the layout
// arithmetic every paint and mouse event shares.

#include "library/MultipleSelector.h"

#include "platform/windowing/DesktopCursors.h"

#include <algorithm>
#include <cstdlib>

namespace {

CString Lower(CString text)
{
    text.MakeLower();
    return text;
}

} // namespace

IMPLEMENT_DYNAMIC(CMultipleSelector, CWnd)

BEGIN_MESSAGE_MAP(CMultipleSelector, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SETCURSOR()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CMultipleSelector::CMultipleSelector()
{
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof(metrics);
    // If the call fails, m_H keeps the value it already had. A font height may be negative, hence
    // the absolute value.
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        m_H = std::abs(static_cast<int>(metrics.lfMenuFont.lfHeight));
    // Adding 0.5 rounds to the nearest whole number: a height of 12 gives 10.
    m_L = static_cast<int>(m_H * 0.8333 + 0.5);
    m_R = static_cast<int>(m_H * m_dRowFactor);
    m_grabCursor = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kGrabCursor));
    if (!m_grabCursor)
        m_grabCursor = VsRegisterClosedHandCursor(kGrabCursor);
}

CMultipleSelector::~CMultipleSelector()
{
    // The grab cursor is the program's registered one, shared by every grid.
    m_grabCursor = nullptr;
    // The items go before the window, so messages sent while it is destroyed find an empty grid.
    m_items.clear();
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CMultipleSelector::CreateInPlaceOf(CWnd* parent, CWnd* placeholder)
{
    if (!parent || !placeholder || !placeholder->GetSafeHwnd())
        return FALSE;
    CRect rect;
    placeholder->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    // A window that already exists is kept where it is; a second call just hides the placeholder.
    BOOL made = GetSafeHwnd() != nullptr;
    if (!made) {
        made = Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, kControlId);
        if (made)
            ShowWindow(SW_SHOW);
    }
    placeholder->ShowWindow(SW_HIDE);
    return made;
}

// ---- items ---------------------------------------------------------------------------

int CMultipleSelector::AddItem(const CISImageEx* image, const CString& label, const CString& extra,
                               const CString& path, int data, BOOL /*fit*/, int tag)
{
    // The answer is the raw index of the new item, 0 for the first. A null or empty image leaves
    // the thumbnail empty, and nothing is redrawn here.
    m_search.Empty();
    auto item = std::make_unique<Item>();
    if (image && !image->IsEmpty())
        item->thumbnail.CopyFrom(*image);
    item->label = label;
    item->extra = extra;
    item->path = path;
    item->data = data;
    item->tag = tag;
    m_items.push_back(std::move(item));
    return GetCount() - 1;
}

// Leaves m_selected, m_scroll and the cached texts alone; a selection left over finds no item,
// because PositionToRaw checks the range.
void CMultipleSelector::RemoveAll()
{
    m_search.Empty();
    m_items.clear();
}

CString CMultipleSelector::GetLabelAt(int raw) const
{
    return raw >= 0 && raw < GetCount() ? m_items[raw]->label : CString();
}

void CMultipleSelector::SetLabelAt(int raw, const CString& label)
{
    if (raw >= 0 && raw < GetCount())
        m_items[raw]->label = label;
}

int CMultipleSelector::PositionCount() const
{
    return Searching() ? static_cast<int>(m_visible.size()) : GetCount();
}

// A position counts the cells shown, a raw index counts m_items. While searching with m_visible
// holding 2 and 5, position 1 is raw 5; otherwise the two are equal. Whatever falls outside the
// list becomes -1, which the getters turn into an empty text or -1.
int CMultipleSelector::PositionToRaw(int position) const
{
    const int raw = Searching() ? VisibleToRaw(position) : position;
    return raw >= 0 && raw < GetCount() ? raw : -1;
}

CString CMultipleSelector::GetItemLabel(int position) const
{
    const int raw = PositionToRaw(position);
    return raw < 0 ? CString() : m_items[raw]->label;
}

int CMultipleSelector::GetItemData(int position) const
{
    const int raw = PositionToRaw(position);
    return raw < 0 ? -1 : m_items[raw]->data;
}

CString CMultipleSelector::GetItemPath(int position) const
{
    const int raw = PositionToRaw(position);
    return raw < 0 ? CString() : m_items[raw]->path;
}

int CMultipleSelector::VisibleToRaw(int position) const
{
    return position >= 0 && position < static_cast<int>(m_visible.size()) ? static_cast<int>(m_visible[position])
                                                                            : -1;
}

int CMultipleSelector::RawToVisible(int raw) const
{
    for (size_t i = 0; i < m_visible.size(); ++i)
        if (static_cast<int>(m_visible[i]) == raw)
            return static_cast<int>(i);
    return -1;
}

// ---- selection -----------------------------------------------------------------------

void CMultipleSelector::CacheSelection()
{
    // A selection that matches no item caches two empty strings.
    m_cachedLabel = GetItemLabel(m_selected);
    m_cachedPath = GetItemPath(m_selected);
}

void CMultipleSelector::SetSelected(int position)
{
    m_search.Empty();
    // Stored unchecked, and before CacheSelection, which reads it.
    m_selected = position;
    CacheSelection();
    EnsureSelectedVisible();
    Redraw();
}

void CMultipleSelector::SelectByPath(const CString& path)
{
    // With no items the selection stays as it is, whereas SelectByLabel would clear it.
    if (!m_items.empty())
        SelectByKey(path, &Item::path);
}

void CMultipleSelector::SelectByLabel(const CString& label)
{
    SelectByKey(label, &Item::label);
}

// Compares whole texts without regard to case; the first match wins over later duplicates. While
// searching, the selection is a position among the visible items, so a match the search hides
// leaves -1 and returns the scroll to the top, as does finding no match.
void CMultipleSelector::SelectByKey(const CString& text, CString Item::*key)
{
    const CString wanted = Lower(text);
    for (int raw = 0; raw < GetCount(); ++raw) {
        if (Lower((*m_items[raw]).*key) != wanted)
            continue;
        if (!Searching()) {
            m_selected = raw;
        } else {
            m_selected = RawToVisible(raw);
            if (m_selected < 0)
                m_scroll = 0;
        }
        EnsureSelectedVisible();
        return;
    }
    m_selected = -1;
    m_scroll = 0;
    Redraw();
}

// Changes just the row height: 12 with a factor of 2.5 gives 30. The next ComputeLayout picks it
// up; the caller has to ask for the redraw.
void CMultipleSelector::SetZoom(double factor)
{
    m_dRowFactor = factor;
    m_R = static_cast<int>(m_H * factor);
}

// ---- reorder and notification ----------------------------------------------------------

BOOL CMultipleSelector::IsReorderPending() const
{
    if (!m_bReorder)
        return FALSE;
    if (m_reorderSource >= 0 && m_reorderTarget >= 0)
        return TRUE;
    return m_draggedRight;
}

void CMultipleSelector::GetReorderData(int& source, int& target)
{
    // While searching, both members are overwritten with raw indexes, so call this once for each
    // reorder. An end without an item answers -1.
    if (Searching()) {
        m_reorderSource = VisibleToRaw(m_reorderSource);
        m_reorderTarget = VisibleToRaw(m_reorderTarget);
    }
    auto dataAt = [this](int raw) { return raw >= 0 && raw < GetCount() ? m_items[raw]->data : -1; };
    source = dataAt(m_reorderSource);
    target = dataAt(m_reorderTarget);
}

void CMultipleSelector::NotifyParent(int code, int value)
{
    CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr;
    // Code 5 with value 3 gives 0x00030005. The code is not masked, so it must fit in 16 bits or
    // it would run into the value.
    if (parent)
        parent->PostMessage(WM_HSCROLL, static_cast<WPARAM>(code) | (static_cast<WPARAM>(value) << 16),
                            reinterpret_cast<LPARAM>(m_hWnd));
}

// ---- layout --------------------------------------------------------------------------

CMultipleSelector::Layout CMultipleSelector::ComputeLayout()
{
    // Besides its answer this refreshes m_gridTop and m_minScroll, which are therefore as old as
    // the last call. Without a window the client rectangle stays empty.
    Layout layout;
    if (GetSafeHwnd())
        GetClientRect(&layout.client);
    const CRect& client = layout.client;
    const int m = m_L / 5;
    layout.grid = CRect(client.left + m, client.top + m + (SearchBarShown() ? 17 : 0), client.right,
                        client.bottom - m_L);
    m_gridTop = layout.grid.top;
    const int columns = m_nColumns > 0 ? m_nColumns : 1;
    layout.cellW = (layout.grid.Width() - 8) / columns;
    layout.cellH = m_R;
    // A search that finds nothing is laid out for the full list.
    const int n = Searching() && !m_visible.empty() ? static_cast<int>(m_visible.size()) : GetCount();
    // Rounds up: 7 items in 3 columns give 6 / 3 + 1 = 3 rows.
    layout.rows = (n - 1) / columns + 1;
    // Negative by the height that does not fit: three rows of 100 in a grid 200 high give -100.
    // Zero or more means everything fits.
    layout.minScroll = (layout.grid.bottom - layout.rows * layout.cellH) - layout.grid.top;
    m_minScroll = layout.minScroll;
    return layout;
}

CRect CMultipleSelector::CellRect(const Layout& layout, int position) const
{
    const int columns = m_nColumns > 0 ? m_nColumns : 1;
    const int row = position / columns;
    const int column = position % columns;
    const int left = layout.grid.left + column * layout.cellW;
    // Scrolling down makes m_scroll negative and moves the cells up. With 3 columns, position 7 is
    // row 2, column 1; at a row height of 100 and a scroll of -100 its top lies 100 below the
    // grid's.
    const int top = layout.grid.top + m_scroll + row * layout.cellH;
    // One pixel more each way, so neighbouring cells overlap on a shared border line.
    return CRect(left, top, left + layout.cellW + 1, top + layout.cellH + 1);
}

void CMultipleSelector::ThumbRun(const Layout& layout, int& length, int& free) const
{
    // The thumb is to the track as the view is to the whole list, and never
    // shorter than a comfortable grip.
    const int track = layout.grid.Height();
    // A track of 200 with a minimum scroll of -100 gives a content of 300, so the thumb is 200 *
    // 200 / 300 = 133 long and 67 stay free. When everything fits, content equals track, the thumb
    // fills it and free is 0.
    const int content = track - std::min(layout.minScroll, 0);
    const int grip = std::min(track, std::max(3 * m_L, 32));
    // The product is taken in 64 bits so that a tall track cannot overflow it.
    length = content > 0 ? std::max(grip, static_cast<int>(static_cast<long long>(track) * track / content)) : track;
    free = track - length;
}

void CMultipleSelector::Redraw()
{
    if (GetSafeHwnd())
        Invalidate(TRUE);
}
