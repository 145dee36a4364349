#pragma once
// CCapturedTextDlg: "Captured Text", the title text of the window captured
// last, in a line that scrolls sideways so it can be read and copied.

#include "platform/windowing/Windowing.h"

class CCapturedTextDlg : public CDialog {
public:
    enum : UINT { IDD = 707, IDC_TEXT = 1030 };
    explicit CCapturedTextDlg(CWnd* parent = nullptr);
    CString m_strText;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
