#pragma once
// "Resize Settings": how the after-capture chain resizes a capture. The
// Options pane copies its five values in and, after OK, back.

#include "controls/SliderControl.h"
#include "platform/windowing/Windowing.h"

class CResizeDlg : public CDialog {
public:
    enum : UINT {
        IDD = 408,
        IDC_MODE_PERCENT = 1055,
        IDC_MODE_WIDTH = 1056,
        IDC_MODE_HEIGHT = 1057,
        IDC_MODE_BOX = 1044,
        IDC_MODE_FORCE = 1045,
        IDC_PERCENT = 1029,
        IDC_PERCENT_SLIDER = 1010,
        IDC_WIDTH = 1032,
        IDC_HEIGHT = 1030,
        IDC_FILTER_BILINEAR = 1046,
        IDC_FILTER_BICUBIC = 1047,
    };
    explicit CResizeDlg(CWnd* parent = nullptr);

    int m_nMode = 0;
    int m_nPercent = 50;
    int m_nWidth = 320;
    int m_nHeight = 200;
    int m_nFilter = -1;
    CSliderControl m_sliderPercent;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnMode();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateEnabling();
};
