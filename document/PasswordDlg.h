#pragma once
// "Production Locked": asks for the password of a project whose (c) line
// holds "PWD:". The password is stored in the project in plain text: a lock
// against accidents, not protection.

#include "platform/windowing/Windowing.h"

class CPasswordDlg : public CDialog {
public:
    enum : UINT { IDD = 335, IDC_PASSWORD = 1030 };
    explicit CPasswordDlg(CWnd* parent = nullptr);

    CString m_strPassword;

    // The password a (c) line stores: the text after its first "PWD:", cut at
    // a "LOCK:" that follows.
    static CString StoredPassword(const CString& copyrightLine);
    // Whether the entry opens a project of that (c) line; letter case aside,
    // the texts must be equal.
    static bool Matches(const CString& copyrightLine, const CString& entered);

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
