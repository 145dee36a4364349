#pragma once
// "Reload from Package": how a package object takes its drawing again. Four
// picture buttons each close the dialog with OK and a choice; the "Reset
// All" box says whether the texture transformations are reset too.

#include "platform/windowing/BitmapButton.h"
#include "platform/windowing/Windowing.h"

// The "Reload from Package" dialog, its buttons' bitmaps and controls.
inline constexpr UINT IDD_PACKAGE_RELOAD = 268;
inline constexpr UINT IDB_RELOAD_KEEP_RATIO = 269;
inline constexpr UINT IDB_RELOAD_PACKAGE_RATIO = 23307;
inline constexpr UINT IDB_RELOAD_ORIGINAL_SIZE = 23308;
inline constexpr UINT IDB_RELOAD_NOTHING = 23309;
inline constexpr UINT IDC_RELOAD_RESET_ALL = 1014;
inline constexpr UINT IDC_RELOAD_KEEP_RATIO = 1048;
inline constexpr UINT IDC_RELOAD_PACKAGE_RATIO = 1049;
inline constexpr UINT IDC_RELOAD_ORIGINAL_SIZE = 1050;
inline constexpr UINT IDC_RELOAD_NOTHING = 1051;

class CPackageRDlg : public CDialog {
public:
    // The resource ids above, under the dialog's own names.
    enum : UINT {
        IDD = IDD_PACKAGE_RELOAD,
        IDC_RESET_ALL = IDC_RELOAD_RESET_ALL,
        IDC_KEEP_RATIO = IDC_RELOAD_KEEP_RATIO,
        IDC_PACKAGE_RATIO = IDC_RELOAD_PACKAGE_RATIO,
        IDC_ORIGINAL_SIZE = IDC_RELOAD_ORIGINAL_SIZE,
        IDC_NOTHING = IDC_RELOAD_NOTHING,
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
