#pragma once
// CMultipleSelector: a self-drawn grid of fixed-height cells, each a
// thumbnail with a label (and in two-line rows a second line), with its own
// selection, hover, scroll bar, type-ahead search filter and drag-to-reorder.
// Dialogs set the public options, create it over a placeholder, fill it and
// react to the WM_HSCROLL (code 8, raw index in the high word) it posts when
// the user chooses an item.
//
// A position is what the user sees: the raw index while the search text is
// empty, an index into the visible (filtered) list while it is not.
//
// The colour helpers are static: other self-drawn controls use them too.

#include "platform/windowing/Windowing.h"
#include "raster/ISImageEx.h"

#include <memory>
#include <vector>

class CMultipleSelector : public CWnd {
    DECLARE_DYNAMIC(CMultipleSelector)
public:
    enum : UINT { kControlId = 123456, kGrabCursor = 21816 };
    enum : UINT_PTR { kSpringTimer = 1 };
    enum : UINT { kSpringPeriod = 15 };
    enum : int { kMaxSearch = 10 };

    CMultipleSelector();
    ~CMultipleSelector() override;

    BOOL CreateInPlaceOf(CWnd* parent, CWnd* placeholder);

    // ---- items ----
    int AddItem(const CISImageEx* image, const CString& label, const CString& extra, const CString& path, int data,
                BOOL fit, int tag);
    void RemoveAll();
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // Kept though nothing calls it: the read side of SetLabelAt, by raw index.
    CString GetLabelAt(int raw) const;
    void SetLabelAt(int raw, const CString& label);
    CString GetItemLabel(int position) const;
    int GetItemData(int position) const;
    CString GetItemPath(int position) const;

    // ---- selection ----
    int GetSelected() const { return m_selected; }
    void SetSelected(int position);
    void SelectByPath(const CString& path);
    void SelectByLabel(const CString& label);
    void SetZoom(double factor);

    // ---- interaction ----
    void ApplySearchFilter();
    void EnsureSelectedVisible();
    int HitTest(CPoint point);
    int VisibleToRaw(int position) const;
    int RawToVisible(int raw) const;
    BOOL IsReorderPending() const;
    void GetReorderData(int& source, int& target);
    BOOL IsDraggedRight() const { return m_draggedRight; }
    void NotifyParent(int code, int value);
    BOOL PreTranslateMessage(MSG* msg) override;

    // ---- colour helpers (0x00BBGGRR) ----
    // Runs from c1 at the top (left) edge to c2 at the bottom (right), one
    // solid line a row (column), limited to the clip box.
    static void FillGradient(CDC* dc, const RECT& rect, COLORREF c1, COLORREF c2, BOOL horizontal);
    static void FillBand(CDC* dc, const RECT& rect, COLORREF c1, COLORREF c2, BOOL horizontal);
    static COLORREF DarkenColor(COLORREF c, double factor);
    static COLORREF BrightenColor(COLORREF c, double factor);
    static COLORREF MixColors(COLORREF c1, double a, COLORREF c2, double b);
    static void FillDisc(CDC* dc, int x, int y, int diameter, COLORREF colour);
    static void DrawShadow(CDC* dc, const RECT& rect, int size);

    // ---- options (set before creation; read at every paint) ----
    int m_nColumns = 4;
    double m_dRowFactor = 2.5;
    BOOL m_bSearchBar = FALSE;
    BOOL m_bTwoLines = FALSE;
    BOOL m_bNumbers = FALSE;
    BOOL m_bReorder = FALSE;
    BOOL m_bTypeAhead = TRUE;

    // ---- what the window shows (read by tests and holders) ----
    const CString& GetSearchText() const { return m_search; }
    int GetScrollOffset() const { return m_scroll; }
    void SetScrollOffset(int offset) { m_scroll = offset; }
    int GetHovered() const { return m_hover; }
    BOOL IsSearchArmed() const { return m_armed; }
    int MenuFontHeight() const { return m_H; }
    int LabelHeight() const { return m_L; }
    int RowHeight() const { return m_R; }

    struct Layout {
        CRect client;
        CRect grid;
        int cellW = 0;
        int cellH = 0;
        int rows = 0;
        int minScroll = 0;
    };
    Layout ComputeLayout();
    // The cell of a position in the current layout.
    CRect CellRect(const Layout& layout, int position) const;
    // Remembered by the last paint.
    CRect m_trackRect;
    CRect m_thumbRect;
    CRect m_searchRect;
    CRect m_clearRect;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    struct Item {
        CString label;
        CString extra;
        CString path;
        CISImageEx thumbnail;
        int data = 0;
        int tag = -1;
    };

    // The first item whose key (path or label) equals text ignoring case becomes the selection.
    void SelectByKey(const CString& text, CString Item::*key);
    bool Searching() const { return !m_search.IsEmpty(); }
    bool SearchBarShown() const { return Searching() || m_bSearchBar; }
    // Positions the user can see: the items, or the visible list while searching.
    int PositionCount() const;
    // The raw index a position stands for; -1 outside.
    int PositionToRaw(int position) const;
    void Redraw();
    void CacheSelection();
    void RestoreSelectionBeforePress();
    void SpringStep();
    // The thumb's length and the free run of the track (Part of the bar arithmetic).
    void ThumbRun(const Layout& layout, int& length, int& free) const;

    void PaintCells(CDC& dc, const Layout& layout, COLORREF bg, COLORREF text);
    void PaintScrollBar(CDC& dc, const Layout& layout, COLORREF bg);
    void PaintReorderOverlay(CDC& dc, const Layout& layout, COLORREF bg);
    void PaintSearchBar(CDC& dc, const Layout& layout, COLORREF bg, COLORREF text);
    void DrawItem(CDC& dc, const CRect& cell, int raw, BOOL dimmed);
    static void DrawWashedImage(CDC& dc, const CISImageEx& image, const CRect& at);

    std::vector<std::unique_ptr<Item>> m_items;
    std::vector<UINT> m_visible;
    CString m_search;
    int m_selected = -1;
    int m_selectedBeforePress = -1;
    CString m_cachedLabel;
    CString m_cachedPath;
    int m_hover = -1;
    int m_scroll = 0;
    int m_minScroll = 0;
    BOOL m_buttonDown = FALSE;
    CPoint m_pressPoint{0, 0};
    int m_lastY = 0;
    BOOL m_thumbDrag = FALSE;
    int m_grabOffset = 0;
    BOOL m_overScrollBar = FALSE;
    BOOL m_trackingLeave = FALSE;
    BOOL m_hoverSuppressed = FALSE;
    BOOL m_focus = FALSE;
    BOOL m_armed = FALSE;
    BOOL m_reorderActive = FALSE;
    int m_reorderSource = -1;
    int m_reorderTarget = -1;
    BOOL m_draggedRight = FALSE;
    CPoint m_reorderStart{0, 0};
    CPoint m_reorderPoint{0, 0};
    CRect m_selectionRect;
    int m_gapTop = 0;
    int m_lastCellBottom = 0;
    int m_gridTop = 0;
    HCURSOR m_grabCursor = nullptr;
    int m_H = 12;
    int m_L = 10;
    int m_R = 30;
};
