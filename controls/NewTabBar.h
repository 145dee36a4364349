#pragma once
// CNewTabBar: the self-drawn section selector of the styles pane. Tabs are
// laid out in as many full-width rows as the width needs (wrap mode), in
// coloured groups by their kind code. Pressing a tab selects it at once;
// releasing the button over the bar posts WM_HSCROLL to the parent with
// SB_ENDSCROLL in the low word of wParam, the tab's id in the high word and
// the bar's window as lParam.
//
// Use: Create(parent, 0, id); m_wrap = 1; m_orientation = 2; AddTab(...) for
// every tab; then in the parent's size handler RecalcLayout(width),
// GetBarHeight(), move the bar to the top at that height and put the
// content below it.
//
// Kind codes: 100 and more put a gap of h before the tab, 1000 and more end
// the row after it when less than twice its text width is left. The body
// colour takes the code without 1000 and 100 (1 and 3 red, 2 green, 4
// yellow, 12 a colour of a 14-colour palette by the tab's index, others
// neutral); the light outline and the bottom band take it without 100 only.

#include "platform/windowing/Windowing.h"

#include <vector>

class CNewTabBar : public CWnd {
    DECLARE_DYNAMIC(CNewTabBar)
public:
    static constexpr COLORREF kBackTop = 0xC5A592;
    static constexpr COLORREF kBackBottom = 0xB3A094;
    static constexpr COLORREF kBand = 0xE99856;

    CNewTabBar();
    ~CNewTabBar() override;

    BOOL Create(CWnd* parent, DWORD style, UINT id);
    // The trailing argument is accepted for the styles pane's calls and ignored.
    void AddTab(const CString& text, UINT id, UINT kind, int unused = -1);
    // A valid index is selected without a notification; others change nothing.
    void SetCurSel(int index);
    // The first tab with the id; an unknown id changes nothing.
    void SelectById(UINT id, BOOL notify);
    // The selected tab's id, or -1.
    int GetCurSelId() const;
    int GetCurSel() const { return m_current; }
    int GetTabCount() const { return static_cast<int>(m_texts.size()); }
    // Wrap mode: the tabs laid out for the width; otherwise nothing.
    void RecalcLayout(int width);
    // Wrap mode with tabs: the bottom of the last tab; otherwise 2h.
    int GetBarHeight() const;
    int GetTabHeight() const { return m_tabHeight; }
    int GetRows() const { return m_rows; }
    // A tab's layout rectangle; the tab is drawn (and hit) 2h further right.
    CRect GetTabRect(int index) const;

    // The pure pass of the layout: rectangles of tabs whose texts measure
    // widths, for width W and half a row's height h; rows receives the row count.
    static std::vector<CRect> LayoutTabs(const std::vector<int>& widths, const std::vector<UINT>& kinds, int W,
                                         int h, bool wrap, int& rows);
    // The kind code as the body colours and as the outline read it.
    static UINT BodyKind(UINT kind);
    static UINT OutlineKind(UINT kind);
    // Top and bottom colour of a tab's body.
    static void BodyColors(UINT kind, int index, bool selected, COLORREF& top, COLORREF& bottom);
    // The light line of a tab's outline.
    static COLORREF LightLineColor(UINT kind, bool selected);

    // Members are public as the holder's layout reads and sets them.
    int m_tabHeight = 0;
    COLORREF m_backTop = kBackTop;
    COLORREF m_backBottom = kBackBottom;
    BYTE m_down = 0;
    CPoint m_downPoint{0, 0};
    std::vector<CString> m_texts;
    std::vector<UINT> m_ids;
    std::vector<UINT> m_kinds;
    std::vector<CRect> m_rects;
    int m_pressed = -1;
    int m_current = 0;
    int m_orientation = 3;
    CWnd* m_parent = nullptr;
    int m_wrap = 0;
    int m_rows = 1;
    CFont m_font;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    bool ValidIndex(int index) const { return index >= 0 && index < GetTabCount(); }
    std::vector<int> MeasureTexts();
    void Layout(int width);
    void Notify(int index);
    int HitTab(CPoint point) const;
    void DrawTab(CDC& dc, int index);

    int m_lastWidth = 0;
};
