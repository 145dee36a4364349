#pragma once
// The coloured section header of dialogs and panes: white bold text on a
// band. It can show a disabled look, act as an on/off toggle whose off state
// adds " (Disabled)" to its text, remembers that it was clicked, and has an
// upright variant whose text runs upwards. Holders set the members directly
// after constructing it and subclass a static of their template. It sits
// with the kit because dialogs of every floor, from the objects' signature
// dialog up, draw it.

#include "platform/windowing/Windowing.h"

class CHeadStatic : public CStatic {
    DECLARE_DYNAMIC(CHeadStatic)
public:
    CHeadStatic() = default;

    // 0 draws the disabled look and ignores clicks.
    int m_enabledLook = 1;
    // -1: no toggle; 0 off, 1 on.
    int m_toggle = -1;
    // Set by the first click, never cleared by the control.
    int m_clicked = 0;
    // Set by the click that set m_clicked, cleared by every later click.
    int m_justClicked = 0;
    COLORREF m_color = 0xE99856;
    // 1 selects the upright look, which draws m_text.
    int m_vertical = 0;
    CString m_text;

    // The text the horizontal look draws.
    CString ShownText() const;
    // The band's colour in the horizontal look.
    COLORREF BandColor() const;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void PaintHorizontal(CDC& dc, const CRect& client);
    void PaintVertical(CDC& dc, const CRect& client);
};
