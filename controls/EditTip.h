#pragma once
// An edit field with its own background colours: highlighted while the
// mouse is over it or after it was clicked until it loses the focus, and an
// optional tooltip of its own.

#include "platform/windowing/Windowing.h"

#include <memory>

class CEditTip : public CEdit {
    DECLARE_DYNAMIC(CEditTip)
public:
    CEditTip();
    ~CEditTip() override;

    // The previous background colour; a new one re-makes the normal brush.
    COLORREF SetBkColor(COLORREF color);
    // Creates (TRUE) or destroys (FALSE) the tooltip; FALSE only when creating fails.
    BOOL EnableTip(BOOL enable);
    void SetTipText(LPCTSTR text);
    void SetTipText(UINT stringId);
    BOOL PreTranslateMessage(MSG* msg) override;

    int m_bFocused = FALSE;
    int m_bHoverTrack = TRUE;
    int m_bHighlight = FALSE;
    std::unique_ptr<CToolTipCtrl> m_tooltip;
    CString m_strTip;
    CBrush m_brNormal;
    CBrush m_brHighlight;
    COLORREF m_crNormal = RGB(208, 208, 192);
    COLORREF m_crHighlight = RGB(255, 255, 224);
    COLORREF m_crText = RGB(0, 0, 0);

protected:
    virtual void CreateBackBrush();
    afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnKillFocus(CWnd* newWnd);
    DECLARE_MESSAGE_MAP()

private:
    void SetHighlight(BOOL on);
};
