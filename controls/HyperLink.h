#pragma once
// A static that behaves like a web link: coloured, underlined text, a hand
// pointer, a tool tip with the target, activation by mouse and space bar, and
// opening through the desktop's opener with the failure told in words.
// Holders set m_url (or leave it empty to use the static's text) and
// subclass a static of their template.

#include "platform/windowing/Windowing.h"

class CHyperLink : public CStatic {
    DECLARE_DYNAMIC(CHyperLink)
public:
    enum : DWORD {
        kUnderline = 0x01,
        kHoverColor = 0x02,
        kSizeToText = 0x04,
        kOpenOnDown = 0x08,
        kFocusOnClick = 0x10,
        kNoHandCursor = 0x20,
        kNoFocusColor = 0x40,
    };
    static constexpr COLORREF kLinkColor = 0xFF0000;
    static constexpr COLORREF kVisitedColor = 0x800080;
    static constexpr COLORREF kFocusColor = 0x808000;
    static constexpr COLORREF kHoverColorValue = 0x0000FF;

    CHyperLink() = default;
    ~CHyperLink() override;

    // Opens m_url; on success the link turns visited, else the reason is shown.
    void GotoURL();
    // The colour the text is drawn in now.
    COLORREF TextColor() const;
    BOOL PreTranslateMessage(MSG* msg) override;

    int m_hasFocus = 0;
    int m_hover = 0;
    int m_visited = 0;
    DWORD m_options = kUnderline | kSizeToText | kFocusOnClick;
    CString m_url;
    CFont m_font;
    CToolTipCtrl m_toolTip;

protected:
    void PreSubclassWindow() override;
    afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnKeyDown(UINT nChar, UINT repeat, UINT flags);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void SizeToText();
};
