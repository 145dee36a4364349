#pragma once
// "Brightness and Contrast": live brightness and contrast of a bitmap
// object's pixels. The opener gives the object's live 32-bit pixels, an
// unchanged copy of them (both stay the opener's), the size and the view;
// each finished slider move maps the copy through the table into the live
// pixels and shows the object again. After Cancel the opener copies its
// saved pixels back; in both cases it frees the copy and renders the object.

#include "platform/windowing/Windowing.h"
#include "platform/windowing/SliderCtrl.h"
#include "raster/LUTfunc.h"

class IEffectDialogServices;

class CBrightContrDlg : public CDialog {
public:
    enum : UINT { IDD = 193, IDC_BRIGHTNESS = 1011, IDC_CONTRAST = 1012 };
    // The sliders run 0..254; their middle means no change.
    static constexpr int kMiddle = 127;

    explicit CBrightContrDlg(CWnd* parent = nullptr);

    BYTE* m_pPixels = nullptr;
    const BYTE* m_pSaved = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    IEffectDialogServices* m_pView = nullptr;
    CLUTfunc m_lut;

    CSliderCtrl m_brightness;
    CSliderCtrl m_contrast;

    // Copies the saved pixels over the live ones through the table of the
    // sliders' positions and shows the view's current object again.
    void ApplyPositions();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()
};
