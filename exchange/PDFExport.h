#pragma once
// CPDFExport: "PDF Properties", the page size, margin and orientation of the
// PDF of pages. Size and margin come from and go back to the "PDFExport"
// settings in hundredths of an inch.

#include "platform/windowing/Windowing.h"

class CPDFExport : public CDialog {
public:
    enum : UINT {
        IDD = 713,
        IDC_PRESETS = 1023,
        IDC_ORIENTATION = 1024,
        IDC_PAGES = 1028,
        IDC_WIDTH = 1030,
        IDC_HEIGHT = 1031,
        IDC_MARGIN = 1032,
    };

    explicit CPDFExport(CWnd* parent = nullptr);

    CComboBox m_presets;
    double m_dWidth = 8.5;
    double m_dHeight = 11.0;
    double m_dMargin = 0.5;
    int m_nPreset = 0;
    int m_nOrientation = 0;
    int m_nPages = 0;

    // Installs the dialog as the question the document asks before it writes a PDF of pages.
    static void Install();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnPresetChosen();
    DECLARE_MESSAGE_MAP()
};
