#pragma once
// "Warning": the textures the objects of an opened project asked for that
// are not on this system, one a line.

#include "platform/windowing/Windowing.h"

class CMissingTexturesDlg : public CDialog {
public:
    enum : UINT { IDD = 342, IDC_LIST = 1028 };
    explicit CMissingTexturesDlg(CWnd* parent = nullptr);

    CString m_strList;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
