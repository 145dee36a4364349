#pragma once
// "Settings": general capture and file settings. The opener moves the values
// between the dialog and the settings; the dialog writes none itself.

#include "platform/windowing/Windowing.h"

class CSettingsDlg : public CDialog {
public:
    enum : UINT {
        IDD = 409,
        IDC_START_IN_TRAY = 1053,
        IDC_CAPTURE_TEXT = 1015,
        IDC_WAIT_MS = 1067,
        IDC_JPEG_QUALITY = 1035,
        IDC_DRAG_FORMAT = 1023,
        IDC_CLIPBOARD_DIB = 1014,
        IDC_KEEP_TRACK = 1028,
        IDC_MASK_WINDOW = 1013,
        IDC_MASK_COLOR = 1036,
        IDC_HIDDEN_VALUE = 1030,
    };
    explicit CSettingsDlg(CWnd* parent = nullptr);

    int m_bStartInTray = 0;
    int m_bCaptureText = 0;
    int m_nWaitMs = 0;
    int m_nJpegQuality = 0;
    int m_nDragFormat = -1;
    int m_bClipboardDib = 0;
    int m_nKeepTrack = 0;
    int m_bMaskWindow = 0;
    COLORREF m_crMask = 0;
    int m_nHiddenValue = 0;

    // The quality as it is stored: 1..100.
    static int BoundedJpegQuality(int quality);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnSetMaskColor();
    DECLARE_MESSAGE_MAP()
};
