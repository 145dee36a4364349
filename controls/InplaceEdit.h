#pragma once
// The edit box an owner lays over one of its items for one edit: it filters
// a number as it is typed, ends on Enter, Esc, a right click or the loss of
// the focus, tells its parent the final text once (never after Esc) and
// deletes itself when its window is gone. The owner allocates it with new,
// sets the public fields, calls one of the Create functions and forgets it.
//
// The engine library compiles this file with TORVANE_BUILD: its class lives
// in namespace torvane, reports every accepted change of the text as well,
// and has a lighter background.

#include "platform/windowing/Windowing.h"

// Sent to the parent when the edit ends: wParam the item number, lParam the
// text (const char16_t*, valid during the call).
inline constexpr UINT WM_INPLACE_EDIT_END = 0x7F4;
// Sent to the parent when the list ends: wParam 0, lParam the chosen index or -1.
inline constexpr UINT WM_INPLACE_LIST_END = 0x7F5;
// The engine's build only: sent after every accepted change of the text.
inline constexpr UINT WM_INPLACE_EDIT_CHANGE = 0x7F6;

#ifdef TORVANE_BUILD
namespace torvane {
#endif

class CInplaceEdit : public CEdit {
public:
    CInplaceEdit();

    int m_bNumeric = 1;
    int m_bSelectAll = 1;
    int m_nItem = 0;
    int m_bInChange = 0;
    // 0 or less: no upper bound.
    int m_nMax = 255;
    int m_nMin = 0;
    int m_nLimitText = 0;
    COLORREF m_crBack;
    int m_bMultiline = 0;
    int m_bCancelled = 0;
    CString m_sInitial;

    BOOL Create(const RECT& rect, CWnd* owner, LPCTSTR text);
#ifndef TORVANE_BUILD
    BOOL CreateWithFont(const RECT& rect, CWnd* owner, LPCTSTR text, const LOGFONT& font);
#endif
    BOOL CreateMultiline(const RECT& rect, CWnd* owner, LPCTSTR text);

    BOOL PreTranslateMessage(MSG* msg) override;

    // What the numeric filter makes of a text: the text itself when it is
    // accepted, else its replacement.
    static CString FilterNumber(const CString& text, int minimum, int maximum, bool* replaced = nullptr);

protected:
    void PostNcDestroy() override;
    afx_msg void OnChange();
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnClose();
    afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    DECLARE_MESSAGE_MAP()

private:
    BOOL Make(DWORD style, const RECT& rect, CWnd* owner, LPCTSTR text, const LOGFONT& font);

    CBrush m_brBack;
    CFont m_font;
    bool m_ended = false;
};

#ifdef TORVANE_BUILD
}  // namespace torvane
#endif
