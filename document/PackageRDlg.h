#pragma once
// "Reload from Package": how a package object takes its drawing again. Four
// picture buttons each close the dialog with OK and a choice; the "Reset
// All" box says whether the texture transformations are reset too.

#include "platform/windowing/BitmapButton.h"
#include "platform/windowing/Windowing.h"

class CPackageRDlg : public CDialog {
public:
    enum : UINT {
        IDD = 268,
        IDC_RESET_ALL = 1014,
        IDC_KEEP_RATIO = 1048,
        IDC_PACKAGE_RATIO = 1049,
        IDC_ORIGINAL_SIZE = 1050,
        IDC_NOTHING = 1051,
    };
    // The choices, in the order of the buttons.
    enum Choice : int { KEEP_RATIO = 0, PACKAGE_RATIO = 1, ORIGINAL_SIZE = 2, NOTHING = 3 };

    explicit CPackageRDlg(CWnd* parent = nullptr);

    int m_nChoice = NOTHING;
    // Set by the caller before the dialog shows (1), read back after it closes.
    BOOL m_bResetAll = TRUE;

    // The buttons' pictures (ids 269, 23307-23309, and twice the size),
    // drawn once.
    static void RegisterArtwork();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    COXBitmapButton m_buttons[4];
};
