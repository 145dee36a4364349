#pragma once
// CStyleList: the thumbnail grid of both library panes. The list box holds
// only placeholder rows; row r, column c shows item r x columns + c, a cell
// with the item's thumbnail 64 units square and, when labels are on, its
// whole name on up to two lines under it.
// The selected cell is the current row and the column clicked last.

#include "library/ThumbnailCache.h"
#include "platform/windowing/Windowing.h"

class CStyleList : public CListBox {
    DECLARE_DYNAMIC(CStyleList)
public:
    static constexpr UINT kControlId = 1059;
    // The narrowest cell, and the square its thumbnail fills.
    static constexpr int kCellSize = 68;
    static constexpr int kPictureSide = 64;
    // Labels of this many characters and more are cut to ten and "..".
    static constexpr int kLongLabel = 12;
    // The list box's style in both panes' templates.
    static constexpr DWORD kListStyle =
        LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP;

    CStyleList();
    ~CStyleList() override;

    // The grid's arithmetic.
    static int RowCount(int items, int columns) { return items / (columns > 1 ? columns : 1) + 1; }
    static int ColumnsForWidth(int width) { return width / kCellSize; }
    static int ColumnAt(int x, int columns, int cellWidth = kCellSize);
    // The name under a thumbnail: the file title, cut when long.
    static CString LabelOf(const CString& path);
    // The file title whole, as the cells show it (wrapped, not cut).
    static CString NameOf(const CString& path);
    // A cell's height: the picture and, with labels, two lines of the
    // list's font under it.
    int CellHeightFor(BOOL labels);

    // Empties the list and the items, then lists items with rows for them.
    void Fill(const CStringArray& items, BOOL labels);
    // Row x columns + column; below 0 when no cell is selected.
    int GetSelectedPosition() const;
    // The path at the selected position; empty when it lies outside the items.
    CString GetSelectedPath() const;
    // Columns from the client width, cells widened to share it, then a full repaint.
    void UpdateColumns();
    // Makes the row current with no cell selected (after an item was added).
    void SelectRowOnly(int row);
    // Makes the row of the item with that file name (case ignored) current
    // and the top row, and its cell the selected one unless selectCell is
    // false (a new item leaves no cell selected); FALSE when none.
    BOOL SelectItemByName(const CString& fileName, bool selectCell = true);
    // The row under a client point; -1 when none.
    int RowAt(CPoint point) const;
    // A press that became a drag is no click.
    void CancelClick() { m_clickPending = false; }

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
    // Draws the item's thumbnail fitted into the square of logical units.
    void DrawThumbnail(CDC* dc, const CRect& square, const CString& itemPath);

    int m_skipErase = 0;
    int m_selectedColumn = 0;
    int m_columns = 3;
    CStringArray m_items;
    int m_cellWidth = kCellSize;
    int m_cellHeight = kCellSize;
    int m_labels = 1;
    // The section the items come from: made thumbnails go to its user folder.
    CString m_section;
    CThumbnailCache m_thumbnails;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    // The pane's context menu: the list hands the request (a right click, the
    // menu key, Shift+F10) to the pane it belongs to.
    afx_msg void OnContextMenu(CWnd* window, CPoint point);
    afx_msg void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

private:
    // The font the list was given, else the desktop's.
    HGDIOBJ LabelFont();
    // The column under the point, the row by the list's own handling or by hand.
    void SelectCellAt(CPoint point, bool byDefault);
    void DrawRow(CDC& dc, const CRect& rect, int row, bool selected);

    // A press that left the current row as it was: the toolkit's list told
    // the pane nothing, so the release does.
    bool m_clickPending = false;
};
