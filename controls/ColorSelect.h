#pragma once
// A compact colour chooser laid over a trackbar of a dialog: a swatch at the
// left and a field of every hue (left to right) and lightness (dark at the
// top, white at the bottom). Dragging on the field picks the colour under the
// pointer into the swatch; a click on the swatch opens the colour dialog.
// The owner hears WM_VSCROLL (4 for each pick when m_bNotifyPicking is set,
// 8 at each release) and reads m_crPrimary.

#include "platform/windowing/Windowing.h"

class CColorSelect : public CSliderCtrl {
    DECLARE_DYNAMIC(CColorSelect)
public:
    CColorSelect();
    ~CColorSelect() override;

    COLORREF m_crPrimary = RGB(255, 255, 255);
    CRect m_rcSwatch{0, 0, 20, 15};
    BOOL m_bActive = TRUE;
    int m_nPickMode = 0;
    BYTE m_bNotifyPicking = 0;
    CPoint m_ptLast;

    // Places the swatch down the control's left end; the client height less one.
    int LayoutSwatch();
    void SetActive(BOOL active);
    virtual void NotifyParent(int code);

    // The colour the field shows at a client point of a control w x h
    // (the point is first brought onto the field).
    static COLORREF FieldColor(CPoint point, int w, int h);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    void Pick(CPoint point);
    void LoadCursors();

    HCURSOR m_hSwatchCursor = nullptr;
    HCURSOR m_hFieldCursor = nullptr;
};
