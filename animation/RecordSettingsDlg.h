#pragma once
// "Recorder Settings": the capture rate as a fraction of the project's rate,
// the layered-windows option and the two global hot keys typed as key names.
// The dialog holds copies; the recorder applies them after OK.

#include "platform/windowing/Windowing.h"

class CRecordSettingsDlg : public CDialogEx {
public:
    enum { IDD = 772 };
    enum : int {
        IDC_RECSET_LAYERED = 1013,
        IDC_RECSET_RATE_LIST = 1023,
        IDC_RECSET_START_KEY = 1028,
        IDC_RECSET_STOP_KEY = 1029,
        IDC_RECSET_CAPTURE_FPS = 1030,
        IDC_RECSET_HEAD_FPS = 1239,
        IDC_RECSET_HEAD_OPTIONS = 1240,
    };

    explicit CRecordSettingsDlg(CWnd* parent = nullptr);

    int m_divisor = 2;
    int m_projectRate = 30;
    int m_startKey = 118;
    int m_stopKey = 119;
    int m_captureLayered = 0;
    int m_captureRate = 15;
    int m_rateIndex = -1;
    CString m_startKeyText;
    CString m_stopKeyText;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    afx_msg void OnRateChanged();
    DECLARE_MESSAGE_MAP()
};
