#pragma once
// "Rendering Package Objects": the modeless window shown while the package
// objects of a project saved in the compact form are built again. It shows
// the package number, a busy animation and a bar; a close request is
// ignored, since only the work that owns it knows when it is done.

#include "controls/MacProgressCtrl.h"
#include "platform/windowing/Windowing.h"

class CPackBuildDlg : public CDialog {
public:
    enum : UINT {
        IDD = 275,
        IDC_PACKAGE_NUMBER = 1143,
        IDC_ANIMATION = 1145,
        IDC_BAR = 1003,
    };

    CPackBuildDlg() = default;
    ~CPackBuildDlg() override;

    BOOL Create(CWnd* parent);
    void SetPackageNumber(int n);
    // Both bounds travel in 16 bits each, as the bar's range message carries them.
    void SetRange(int lower, int upper);
    // Dispatches what waits first, then moves the bar.
    void SetPos(int position);

    CMacProgressCtrl m_wndBar;
    CAnimateCtrl m_wndAnimation;
    CStatic m_wndNumber;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};
