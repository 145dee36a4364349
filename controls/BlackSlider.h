#pragma once
// A self-drawn stand-in for a dialog's trackbar, in two presentations:
// mode 3, the stop chooser (the current stop's label between two arrow
// buttons that step through the stops with wrap-around, each burst of steps
// confirmed by TB_ENDTRACK at the end of a short countdown), and mode 4, the
// code field (a text between two push buttons that set the position to 1 or
// 2). Changes reach the parent as WM_HSCROLL, like a trackbar's.

#include "platform/windowing/Windowing.h"

#include <vector>

class CBlackSlider : public CSliderCtrl {
    DECLARE_DYNAMIC(CBlackSlider)
public:
    // The countdown's window timer: 11 ticks of 80 ms after the last step.
    enum : UINT_PTR { kCountdownTimer = 0 };
    enum : UINT { kCountdownMs = 80 };
    enum : int { kCountdownTicks = 10 };

    CBlackSlider() = default;
    ~CBlackSlider() override = default;

    void AddStop(LPCTSTR label, int value);
    CString GetStopText(int index) const;
    void SetStopText(int index, LPCTSTR label);

    virtual void NotifyParent(int code);
    virtual int GetRangeMax() const { return m_max; }
    virtual int GetRangeMin() const { return m_min; }
    virtual void SetRangeMin(int value) { m_min = value; }
    virtual void SetRangeMax(int value) { m_max = value; }
    virtual void SetRange(int minimum, int maximum, int mode);
    virtual int GetValue() const;
    virtual void SetValue(int value, BOOL flag);
    // Clamped to the range; repaints at once.
    void SetPosition(int position, BOOL flag);
    int GetPosition() const { return m_position; }

    // Whether it draws flat in the desktop's colours (the default interface
    // theme), and the colour of the countdown bar in the present look.
    static bool FlatLook();
    static COLORREF CountdownColour();

    // The parts under a client point: 0 none, 1 the first button, 2 the second.
    int PartAt(CPoint point) const;
    CRect PartRect(int part) const;

    int m_mode = 0;
    int m_position = 0;
    int m_min = 0;
    int m_max = 255;
    std::vector<CString> m_labels;
    std::vector<UINT> m_values;
    BYTE m_notifyAtOnce = 0;
    BYTE m_pressed = 0;
    int m_hot = 0;
    int m_ticks = 0;
    BOOL m_hasFocus = FALSE;
    BOOL m_trackingLeave = FALSE;
    int m_leftWidth = 0;
    int m_rightWidth = 0;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void RedrawNow();
    void StartCountdown();
    void PaintStopChooser(CDC& dc, const CRect& client);
    void PaintCodeField(CDC& dc, const CRect& client);
};
