#pragma once
// What the two print size dialogs share: the mode radios, the DPI and size
// edits with their corrections, the printer's page, the picture and its page
// preview; each dialog computes and enables in its own way.

#include "exchange/PrintPrvWnd.h"
#include "exchange/PrintSizeMath.h"
#include "platform/windowing/Windowing.h"

class CDIBSection;

class CPrintSizeDlgBase : public CDialog {
public:
    enum : UINT {
        IDC_MODE_FIT = 1055,
        IDC_MODE_DPI = 1056,
        IDC_MODE_SIZE = 1057,
        IDC_COMBO = 1023,
        IDC_DPI = 1030,
        IDC_WIDTH = 1031,
        IDC_HEIGHT = 1033,
        IDC_PRINTER_NAME = 1063,
        IDC_ACTUAL_SIZE = 1064,
        IDC_METRIC_SIZE = 1065,
        IDC_PREVIEW_PLACE = 1066,
        IDC_WARNING = 1067,
        IDC_PRINTER_LINE = 1068,
        IDC_IMAGE_SIZE = 1069,
        IDC_CURRENT_DPI = 1070,
    };
    // The warning picture's bitmap.
    enum : UINT { IDB_PRINT_WARNING = 23400 };

    CPrintSizeDlgBase(const VsDialogTemplate* dialogTemplate, UINT id, CWnd* parent);

    int m_nMode = -1;
    int m_nDPI = 300;
    double m_dWidth = 4.0;
    double m_dHeight = 3.0;
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
    const CDIBSection* m_pImage = nullptr;

    PrinterPage m_page;
    CPrintPrvWnd m_preview;
    // The warning's picture; the control shows it, the dialog owns it.
    CBitmap m_warningPicture;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // After every change: the preview's copies, the texts and the warning.
    virtual void ComputeSizes() = 0;
    virtual void EnableEdits() = 0;

    // Reads and writes the controls without a notification loop.
    void TakeValues();
    void ShowValues();
    void UpdatePreview();
    void ShowWarning(bool show);
    PrintSizeChoice Choice() const { return {m_nMode, m_nDPI, m_dWidth, m_dHeight}; }

    afx_msg void OnModeChanged();
    afx_msg void OnDpiChanged();
    afx_msg void OnWidthChanged();
    afx_msg void OnHeightChanged();
    DECLARE_MESSAGE_MAP()

private:
    void CorrectEdit(UINT id, bool corrected);
    bool m_bWriting = false;
};

// The "Print" group of both templates: the mode radios (the fit and size
// texts differ) and the width and height edits.
std::vector<VsDialogItem> PrintModeItems(LPCTSTR fitText, LPCTSTR sizeText);
// The shared statics of both templates, below the radios and edits.
std::vector<VsDialogItem> PrintSizeTexts(int x, int y, int width);
