#pragma once
// "Adjust Transparency": the overall transparency of one object with a live
// preview on the canvas. While the slider moves, the object is rendered again
// 100 ms after the last movement, and once more when the slider is let go.

#include "controls/SliderEx.h"
#include "platform/windowing/Windowing.h"

class CDrawObject;

class CTranspAdjDlg : public CDialog {
public:
    enum : UINT { IDD = 727, IDC_SLIDER = 1011 };
    static constexpr UINT_PTR kRenderTimer = 1;
    static constexpr UINT kRenderDelay = 100;

    explicit CTranspAdjDlg(CWnd* parent = nullptr);

    CSliderEx m_slider;
    CWnd* m_pView = nullptr;
    CDrawObject* m_pObject = nullptr;
    // How often the object was rendered again.
    int m_nRenders = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void RenderAgain();
};
