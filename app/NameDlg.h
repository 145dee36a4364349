#pragma once
// "Enter Name of New Preset": the one-line name prompt of the preset lists.
// The caller sets m_sName as the proposal and reads it after OK.

#include "platform/windowing/Windowing.h"

class CNameDlg : public CDialog {
public:
    enum : UINT { IDD = 141, IDC_NAME = 1030 };
    explicit CNameDlg(CWnd* parent = nullptr);

    CString m_sName;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
