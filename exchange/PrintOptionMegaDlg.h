#pragma once
// CPrintOptionMegaDlg: "Fine Print (MegaRender)", the print size of a
// drawing rendered 2 to 10 times enlarged, with the texture option and
// "Repeat Last", which prints the previous render again.

#include "exchange/PrintSizeDlgBase.h"

class CPrintOptionMegaDlg : public CPrintSizeDlgBase {
public:
    enum : UINT {
        IDD = 351,
        IDC_ORIGINAL_DPI = 1044,
        IDC_RESAMPLE = 1045,
        IDC_REPEAT_LAST = 1173,
    };

    explicit CPrintOptionMegaDlg(CWnd* parent = nullptr);

    int m_nMagnification = 0; // factor = index + 2
    int m_nTexture = -1;
    int m_nRepeatLast = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void ComputeSizes() override;
    void EnableEdits() override;

    afx_msg void OnMagnificationChosen();
    afx_msg void OnRepeatLast();
    DECLARE_MESSAGE_MAP()
};
