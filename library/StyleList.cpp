/*
 * Shows library items as a grid of thumbnails in a list box and turns clicks into a selected cell.
 * Fill stores the paths and adds one placeholder per grid row; UpdateColumns sets the column count
 * and cell width that drawing and hit testing share. The list box keeps the current row and
 * m_selectedColumn the column, which together give the index into m_items. Presses go through
 * SelectCellAt, and the parent learns of a pick from LBN_SELCHANGE, sent by the list itself or by
 * OnLButtonUp when the row stayed the same.
 */
#include "library/StyleList.h"

#include "animation/LibraryPaths.h"
#include "raster/MemDC2.h"
#include "raster/PictureInUnits.h"

#include <algorithm>

namespace {

// The gap around a thumbnail and between it and its name.
constexpr int kPictureMargin = 3;
constexpr int kFocusInset = 2;
const char16_t kPlaceholder[] = u"_";

} // namespace

IMPLEMENT_DYNAMIC(CStyleList, CListBox)

BEGIN_MESSAGE_MAP(CStyleList, CListBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_ERASEBKGND()
    ON_WM_CONTEXTMENU()
    ON_WM_SYSKEYDOWN()
END_MESSAGE_MAP()

CStyleList::CStyleList() = default;
CStyleList::~CStyleList() = default;

// The strip that the division leaves right of the last cell counts as part of it: with 3 columns
// of 71 in a width of 215, x = 214 gives 214 / 71 = 3, cut to 2. With no columns the answer is -1,
// which reads as no cell selected.
int CStyleList::ColumnAt(int x, int columns, int cellWidth)
{
    return std::min(x / std::max(cellWidth, 1), columns - 1);
}

CString CStyleList::LabelOf(const CString& path)
{
    // The extension is the last four characters, as every library item's is.
    const CString withoutExtension = path.Left(std::max(0, path.GetLength() - 4));
    CString label = GetPathFileName(withoutExtension);
    const int dot = label.ReverseFind(u'.');
    if (dot >= 0) label = label.Left(dot);
    // Twelve characters is the first length to be cut: "Watercolours" becomes "Watercolou..",
    // while 11 characters stay whole.
    if (label.GetLength() >= kLongLabel) label = label.Left(10) + u"..";
    return label;
}

// Callers only select this handle and must not delete it: it belongs to whoever set the list's
// font, or to the system.
HGDIOBJ CStyleList::LabelFont()
{
    if (HFONT font = m_hWnd ? reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)) : nullptr) return font;
    return ::GetStockObject(DEFAULT_GUI_FONT);
}

CString CStyleList::NameOf(const CString& path)
{
    CString name = GetPathFileName(path.Left(std::max(0, path.GetLength() - 4)));
    const int dot = name.ReverseFind(u'.');
    return dot >= 0 ? name.Left(dot) : name;
}

// Without labels the height is 64 + 2 x 3 = 70. With them, two text lines and one more margin
// follow: for a line of 16, 70 + 32 + 3 = 105. The 16 also serves while there is no window to
// measure with.
int CStyleList::CellHeightFor(BOOL labels)
{
    int height = kPictureSide + 2 * kPictureMargin;
    if (!labels) return height;
    int line = 16;
    if (m_hWnd) {
        CClientDC dc(this);
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), LabelFont());
        TEXTMETRIC metrics{};
        if (dc.GetTextMetrics(&metrics)) line = metrics.tmHeight;
        ::SelectObject(dc.GetSafeHdc(), old);
    }
    return height + 2 * line + kPictureMargin;
}

void CStyleList::Fill(const CStringArray& items, BOOL labels)
{
    // This leaves no current row, so GetSelectedPosition answers -1 afterwards although
    // m_selectedColumn keeps its old value.
    ResetContent();
    m_items.RemoveAll();
    m_items.Append(items);
    m_labels = labels;
    m_cellHeight = CellHeightFor(labels);
    // The rows may have been measured before this object took the control over.
    if (GetItemHeight(0) != m_cellHeight) SetItemHeight(0, UINT(m_cellHeight));
    // 7 items in 3 columns take 7 / 3 + 1 = 3 rows; 6 items take 3 as well, the last one empty.
    // The count follows the m_columns in force now, and UpdateColumns adds or drops no rows.
    const int rows = RowCount(int(m_items.GetSize()), m_columns);
    for (int i = 0; i < rows; ++i) AddString(kPlaceholder);
}

// Row 2, column 1 of 3 columns is 2 x 3 + 1 = 7. The result can lie past the last item, since the
// last row has cells without one; GetSelectedPath checks for that.
int CStyleList::GetSelectedPosition() const
{
    const int row = m_hWnd ? GetCurSel() : -1;
    if (row < 0 || m_selectedColumn < 0) return -1;
    return row * m_columns + m_selectedColumn;
}

CString CStyleList::GetSelectedPath() const
{
    const int position = GetSelectedPosition();
    return position >= 0 && position < m_items.GetSize() ? m_items[position] : CString();
}

void CStyleList::UpdateColumns()
{
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    // The cells share the width, less the vertical scroll bar's when the
    // rows will need it, so the grid fills its pane either way.
    CRect window;
    GetWindowRect(&window);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // The window width includes a visible scroll bar and the client width does not, so whole is
    // the width without a bar, whether or not one shows now.
    const int whole = std::max(int(client.Width()), int(window.Width()) - 2);
    const int rows = RowCount(int(m_items.GetSize()), ColumnsForWidth(whole));
    // With a window 232 wide, a bar of 17, 10 items, cells 105 high and a client height of 300,
    // whole is 230. That makes 3 columns and 4 rows, 420 high, so the bar is needed and width is
    // 213: 3 cells of 71.
    const int width = rows * m_cellHeight > client.Height() ? std::min(int(client.Width()), whole - bar) : whole;
    m_columns = ColumnsForWidth(width);
    // A pane narrower than one cell has 0 columns, and the fallback avoids dividing by it.
    m_cellWidth = m_columns > 0 ? width / m_columns : kCellSize;
    Invalidate(TRUE);
}

void CStyleList::SelectRowOnly(int row)
{
    if (!m_hWnd) return;
    SetCurSel(std::min(row, GetCount() - 1));
    m_selectedColumn = -1;
    Invalidate(FALSE);
}

BOOL CStyleList::SelectItemByName(const CString& fileName, bool selectCell)
{
    const CString wanted = LowerCopy(GetPathFileName(fileName));
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i) {
        if (LowerCopy(GetPathFileName(m_items[i])) != wanted) continue;
        const int columns = std::max(m_columns, 1);
        if (m_hWnd) {
            SetCurSel(int(i) / columns);
            SetTopIndex(int(i) / columns);
        }
        m_selectedColumn = selectCell ? int(i) % columns : -1;
        if (m_hWnd) Invalidate(FALSE);
        return TRUE;
    }
    return FALSE;
}

// Walks down from the top visible row and stops at the first row that begins below the point, so
// the space under the last row answers -1.
int CStyleList::RowAt(CPoint point) const
{
    for (int row = GetTopIndex(); row >= 0 && row < GetCount(); ++row) {
        CRect rect;
        if (GetItemRect(row, &rect) == LB_ERR || rect.top > point.y) break;
        if (rect.PtInRect(point)) return row;
    }
    return -1;
}

void CStyleList::MeasureItem(LPMEASUREITEMSTRUCT mis) { mis->itemHeight = UINT(m_cellHeight); }

void CStyleList::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (int(dis->itemID) < 0) return;
    CDC* target = CDC::FromHandle(dis->hDC);
    CMemDC2 dc(target, CRect(dis->rcItem));
    const int row = int(dis->itemID);
    DrawRow(dc, CRect(dis->rcItem), row, GetCurSel() == row);
}

void CStyleList::DrawRow(CDC& dc, const CRect& rect, int row, bool selected)
{
    // The cells in the list colours of the desktop's palette, light or dark.
    dc.FillSolidRect(&rect, GetSysColor(COLOR_WINDOW));
    CPen grid(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen* oldPen = dc.SelectObject(&grid);
    CGdiObject* oldBrush = dc.SelectStockObject(HOLLOW_BRUSH);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    // The names in the desktop's font the list was given.
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), LabelFont());

    for (int c = 0; c < m_columns; ++c) {
        const INT_PTR index = INT_PTR(row) * m_columns + c;
        if (index >= m_items.GetSize()) break;
        CRect cell(rect.left + m_cellWidth * c, rect.top, rect.left + m_cellWidth * (c + 1), rect.bottom);
        const int left = cell.left + (m_cellWidth - kPictureSide) / 2, top = cell.top + kPictureMargin;
        DrawThumbnail(&dc, CRect(left, top, left + kPictureSide, top + kPictureSide), m_items[index]);
        if (m_labels) {
            CRect name(cell.left + 2, top + kPictureSide + kPictureMargin, cell.right - 2, cell.bottom - 1);
            dc.DrawText(NameOf(m_items[index]), &name, DT_CENTER | DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX);
        }
    }
    // Cells without an item get a frame too, and the hollow brush keeps the frames from covering
    // the pictures.
    for (int c = 0; c < m_columns; ++c)
        dc.Rectangle(rect.left + m_cellWidth * c, rect.top, rect.left + m_cellWidth * (c + 1), rect.bottom);
    if (selected && m_selectedColumn >= 0) {
        // The chosen cell framed in the selection colour, the one accent.
        const CRect cell(rect.left + m_cellWidth * m_selectedColumn, rect.top,
                         rect.left + m_cellWidth * (m_selectedColumn + 1), rect.bottom);
        CBrush accent(GetSysColor(COLOR_HIGHLIGHT));
        dc.FrameRect(&cell, &accent);
        const CRect focus(cell.left + kFocusInset, cell.top + kFocusInset, cell.right - kFocusInset,
                          cell.bottom - kFocusInset);
        dc.DrawFocusRect(&focus);
    }

    ::SelectObject(dc.GetSafeHdc(), oldFont);
    dc.SelectObject(oldBrush);
    // The old pen must be back before grid is destroyed at the end of the method, as a pen still
    // selected cannot be deleted properly.
    dc.SelectObject(oldPen);
}

void CStyleList::DrawThumbnail(CDC* dc, const CRect& square, const CString& itemPath)
{
    const LibraryThumbnail* thumbnail = m_thumbnails.Find(itemPath, m_section);
    if (!thumbnail) return;
    // Every thumbnail fills the square: the factory's 128 pixels shrink to it
    // (sharp at two pixels per unit), the program's own 50 grow to it.
    const double k = std::min(double(square.Width()) / thumbnail->width, double(square.Height()) / thumbnail->height);
    // A 128 x 64 picture in a square of 64 has k = 0.5 and becomes 64 x 32, placed 16 below the
    // top. The minimum of 1 keeps a very thin picture from vanishing.
    const int w = std::max(1, int(thumbnail->width * k + 0.5)), h = std::max(1, int(thumbnail->height * k + 0.5));
    const int x = square.left + (square.Width() - w) / 2, y = square.top + (square.Height() - h) / 2;
    const CRect at(x, y, x + w, y + h);
    if (thumbnail->coverage.empty()) {
        DrawRGBInUnits(*dc, thumbnail->rgb.data(), thumbnail->width, thumbnail->height, at);
        return;
    }
    // Objects on a ground they stand out from, in the palette's tones.
    const std::vector<BYTE> shown = ThumbnailOver(
        *thumbnail, ThumbnailGround(*thumbnail, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)));
    DrawRGBInUnits(*dc, shown.data(), thumbnail->width, thumbnail->height, at);
}

void CStyleList::SelectCellAt(CPoint point, bool byDefault)
{
    CRect before(0, 0, 0, 0);
    const int previous = GetCurSel();
    if (previous >= 0) GetItemRect(previous, &before);
    // The column is set before the list handles the press, so a notification sent from within
    // Default already finds the new cell through GetSelectedPosition.
    m_selectedColumn = ColumnAt(point.x, m_columns, m_cellWidth);
    if (byDefault) {
        // The list's own handling selects the row under the pointer and notifies.
        Default();
    } else if (const int row = RowAt(point); row >= 0) {
        SetCurSel(row);
    }
    CRect after(0, 0, 0, 0);
    const int current = GetCurSel();
    if (current >= 0) GetItemRect(current, &after);
    CRect both;
    both.UnionRect(&before, &after);
    InvalidateRect(&both, FALSE);
    m_skipErase = 1;
}

void CStyleList::OnLButtonDown(UINT, CPoint point)
{
    const int before = GetCurSel();
    SelectCellAt(point, true);
    // SelectCellAt may change the current row, hence the comparison with the row read before it. A
    // first pick, with no row current before, leaves nothing pending.
    m_clickPending = before >= 0 && GetCurSel() == before;
}

void CStyleList::OnLButtonUp(UINT, CPoint)
{
    Default();
    if (!m_clickPending)
        return;
    m_clickPending = false;
    // Every click on a cell picks it, as a click on another row does, also
    // a click on another cell of the current row or on the one picked last.
    if (m_selectedColumn >= 0 && GetCurSel() >= 0)
        if (CWnd* pane = GetParent())
            pane->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), LBN_SELCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

void CStyleList::OnRButtonDown(UINT, CPoint point)
{
    // The cell is selected by hand first, so the selection is already in place when the context
    // menu request comes. Below the last row only the column changes.
    SelectCellAt(point, false);
    Default();
}

BOOL CStyleList::OnEraseBkgnd(CDC* dc)
{
    // Skips just one erase, the one after SelectCellAt, to avoid flicker; DrawRow fills the
    // background of its row itself.
    if (m_skipErase) {
        m_skipErase = 0;
        return TRUE;
    }
    return CListBox::OnEraseBkgnd(dc);
}

void CStyleList::OnContextMenu(CWnd*, CPoint point)
{
    if (CWnd* pane = GetParent())
        pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
}

void CStyleList::OnSysKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
        // A point of (-1, -1) marks a request from the keyboard. Returning without Default keeps
        // the key from raising a second request.
        OnContextMenu(this, CPoint(-1, -1));
        return;
    }
    Default();
}
