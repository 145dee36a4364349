#pragma once
// The program's horizontal slider, laid over a trackbar of a dialog template:
// the desktop style's slider (a groove filled up to the handle, no marks) and,
// optionally, the value as text in a room of its own at the right end. It keeps its own range and position, moves
// by mouse and keys (the keys wrap round at the ends), takes a typed value
// after a right click, and posts WM_HSCROLL to its parent for every change
// (5 while dragging, 8 when a change is complete). Owners set the public
// fields after constructing it.

#include "platform/windowing/Windowing.h"

class CSliderEx : public CSliderCtrl {
    DECLARE_DYNAMIC(CSliderEx)
public:
    CSliderEx() = default;

    bool m_bShowValue = false;
    bool m_bCentred = false;
    int m_nValueOffset = 0;
    bool m_bShowValueIdle = true;
    double m_dValueScale = 1.0;
    int m_nEditStartPos = -1;
    bool m_bDragging = false;
    bool m_bChanged = true;
    int m_nMin = 0;
    int m_nMax = 255;
    int m_nPos = 0;
    int m_nLineSize = 1;
    int m_nPageSize = 10;
    int m_nMargin = 6;
    int m_nThumbColourMode = 0;
    COLORREF m_crThumb = RGB(255, 0, 0);
    int m_bEnabledLook = 1;

    void SetPos(int position);
    void SetThumbColor(COLORREF color);
    void SetEnabledLook(BOOL enabled);
    virtual void NotifyParent(int code);

    // The text the value shows for the position (when it is shown at all).
    CString ValueText() const;
    // The thumb's centre for a client rectangle width pixels wide, high high.
    CPoint ThumbCentre(int width, int height) const;

protected:
    void PreSubclassWindow() override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnEnable(BOOL enable);
    afx_msg LRESULT OnEditEnd(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    int Clamp(int value) const;
    CString TextAt(int position) const;
    static void CreateValueFont(CFont& font);
    // The width kept at the right end for the value; 0 when none is shown.
    int ValueRoom() const;
    // Maps a client x to a position; true when the position changed.
    bool MapPoint(CPoint point);
    void RedrawNow();
};
