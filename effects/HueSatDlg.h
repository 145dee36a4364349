#pragma once
// "Hue/Saturation": hue, saturation and lightness of the current bitmap
// object with the canvas as the preview. Every released slider starts again
// from the opener's backup, so changes never pile up.

#include "controls/SliderEx.h"
#include "platform/windowing/Windowing.h"
#include "raster/LUTfunc.h"

class IEffectDialogServices;

class CHueSatDlg : public CDialog {
public:
    enum : UINT { IDD = 270, IDC_HUE = 1011, IDC_SATURATION = 1012, IDC_LIGHTNESS = 1016 };

    explicit CHueSatDlg(CWnd* parent = nullptr);

    CSliderEx m_hue;
    CSliderEx m_saturation;
    CSliderEx m_lightness;
    CLUTfunc m_lut;
    BYTE* m_pTarget = nullptr;
    const BYTE* m_pBackup = nullptr;
    int m_width = 0;
    int m_height = 0;
    IEffectDialogServices* m_pView = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()
};
