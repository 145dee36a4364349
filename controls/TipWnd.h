#pragma once
// A pop-up that shows a font's name written in that font, beside the font
// combo box's drop-down list.

#include "platform/windowing/Windowing.h"

class CTipWnd : public CWnd {
    DECLARE_DYNAMIC(CTipWnd)
public:
    CTipWnd() = default;
    ~CTipWnd() override;

    // A bordered tool-window pop-up without owner, not shown yet.
    BOOL Create();
    // Shows name in its own face with the top-left corner at point (screen);
    // the name already shown leaves the window as it is.
    void ShowFontSample(CPoint point, const CString& name);

    CFont m_font;
    CString m_strText;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()
};
