#pragma once
// A progress bar drawn as a raised, shaded strip in one base colour: the
// filled part is the lightest shade with lit edges on one side, dark edges on
// the other and a shadowed closing edge. Painted through one memory bitmap,
// so frequent updates do not flicker.

#include "platform/windowing/Windowing.h"

class CMacProgressCtrl : public CProgressCtrl {
    DECLARE_DYNAMIC(CMacProgressCtrl)
public:
    CMacProgressCtrl();

    // New base colour: the shades are derived again and the bar repaints at once.
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_crColor; }

    // How far the filled part reaches over extent pixels.
    static int FilledLength(int pos, int low, int high, int extent);

    // The base colour and what is derived from it and from the system colours.
    COLORREF m_crColor = 0;
    COLORREF m_crColorLight = 0;
    COLORREF m_crColorLighter = 0;
    COLORREF m_crColorLightest = 0;
    COLORREF m_crColorDark = 0;
    COLORREF m_crColorDarker = 0;
    COLORREF m_crDkShadow = 0;
    COLORREF m_crShadow = 0;
    COLORREF m_crLiteShadow = 0;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg LRESULT OnSetPos(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void DeriveColors();
    // How far the bar is filled now, in pixels of its client area.
    int FilledNow() const;
    void DrawHorizontalBar(CDC& dc, int length, int thickness);
    void DrawVerticalBar(CDC& dc, const CRect& client, int length);

    CPen m_penColor;
    CPen m_penColorLight;
    CPen m_penColorLighter;
    CPen m_penColorDark;
    CPen m_penColorDarker;
    CPen m_penDkShadow;
    CPen m_penShadow;
    CPen m_penLiteShadow;
};
