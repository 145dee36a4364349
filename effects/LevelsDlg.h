#pragma once
// "Levels": input and output ranges and the midtone gamma of the current
// bitmap object with the canvas as the preview. Every released slider starts
// again from the opener's backup; "Reset" goes back to the identity levels.

#include "controls/SliderEx.h"
#include "platform/uikit/HeadStatic.h"
#include "platform/windowing/Windowing.h"
#include "raster/LUTfunc.h"

class IEffectDialogServices;

class CLevelsDlg : public CDialog {
public:
    enum : UINT {
        IDD = 726,
        IDC_IN_LOW = 1011,
        IDC_GAMMA = 1012,
        IDC_IN_HIGH = 1013,
        IDC_OUT_LOW = 1014,
        IDC_OUT_HIGH = 1015,
        IDC_RESET = 1048,
        IDC_INPUT_HEAD = 1254,
        IDC_OUTPUT_HEAD = 1255,
    };

    explicit CLevelsDlg(CWnd* parent = nullptr);

    // Gamma of a "Midtones (Gamma)" position: 0.01 .. 3.0, 1 in the middle.
    static double GammaOf(int position);

    CSliderEx m_inLow;
    CSliderEx m_gamma;
    CSliderEx m_inHigh;
    CSliderEx m_outLow;
    CSliderEx m_outHigh;
    CHeadStatic m_inputHead;
    CHeadStatic m_outputHead;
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
    afx_msg void OnReset();
    DECLARE_MESSAGE_MAP()

private:
    void Adjust();
};
