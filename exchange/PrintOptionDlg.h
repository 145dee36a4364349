#pragma once
// CPrintOptionDlg: "Print Size Set", how large the drawing prints: stretched
// to the paper, at a DPI or into a size in inches, with paper presets and
// the page preview. The caller sets the values and the image and reads the
// values back after "Set".

#include "exchange/PrintSizeDlgBase.h"

class CPrintOptionDlg : public CPrintSizeDlgBase {
public:
    enum : UINT { IDD = 333 };

    explicit CPrintOptionDlg(CWnd* parent = nullptr);

    // The texts of the paper presets, "Presets.." first.
    static const std::vector<CString>& PaperPresets();

protected:
    BOOL OnInitDialog() override;
    void ComputeSizes() override;
    void EnableEdits() override;

    afx_msg void OnPresetChosen();
    DECLARE_MESSAGE_MAP()
};
