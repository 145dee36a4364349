#pragma once
// The small floating panel that holds one colour wheel (template 718): the
// canvas view shows it in its lower right corner, hands it the current
// object's colour, and each finished drag on the wheel gives the colour to
// the view's objects. Enter and Escape leave it open.

#include "controls/ColorWheelCtrl.h"
#include "platform/windowing/Windowing.h"

class CColorWheelDlg : public CDialog {
    DECLARE_DYNAMIC(CColorWheelDlg)
public:
    enum : UINT { IDD = 718 };

    explicit CColorWheelDlg(CWnd* parent = nullptr);
    ~CColorWheelDlg() override;

    // The modeless panel from template 718.
    BOOL Create(CWnd* parent);
    COLORREF GetColor() { return m_wheel.GetColor(); }
    void SetColor(COLORREF colour) { m_wheel.SetColor(colour); }

    BOOL PreTranslateMessage(MSG* msg) override;

    CColorWheelCtrl m_wheel;
    // Set by the view that owns the panel.
    CWnd* m_pView = nullptr;

protected:
    BOOL OnInitDialog() override;
    // A key that reaches the panel another way changes nothing either.
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};
