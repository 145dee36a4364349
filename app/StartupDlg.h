#pragma once
// "Start Up Settings": whether the program lives in the tray with its
// hot-keys, starting with the desktop session, or runs only when it is
// started. The autostart entry changes at once when a choice is made; the
// tray choices go back to the main frame, which stores them on OK. On the
// first-run question the box to start with the session comes ticked and the
// entry is written only when OK is pressed with it still ticked.

#include "platform/uikit/HeadStatic.h"
#include "platform/windowing/Windowing.h"

class CStartupDlg : public CDialogEx {
public:
    enum : UINT {
        IDD = 755,
        IDC_START_WITH_WINDOWS = 1014,
        IDC_CLOSE_TO_TRAY = 1013,
        IDC_START_HIDDEN = 1067,
        IDC_READY_WITH_HOTKEYS = 1048,
        IDC_RUN_MANUALLY = 1049,
        IDC_CURRENT_SETTINGS = 1239,
    };

    explicit CStartupDlg(CWnd* parent = nullptr);

    // The name of the autostart entry.
    static constexpr const char16_t* kShortcutName = u"Vistrel ZEN";
    // Creates the autostart entry without showing the dialog; FALSE when it could not be written.
    static BOOL CreateStartupLink();
    static BOOL StartupLinkExists();
    static void RemoveStartupLink();

    int m_bStartWithWindows = 0;
    int m_bCloseToTray = 0;
    int m_bStartHidden = 0;
    // The first-run question: the entry waits for OK (set before DoModal).
    BOOL m_bFirstRun = FALSE;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnReadyWithHotKeys();
    afx_msg void OnRunManually();
    afx_msg void OnStartWithWindows();
    afx_msg void OnTrayOption();
    DECLARE_MESSAGE_MAP()

private:
    void EnableStartHidden();
    // Outside the first-run question the entry follows the box at once.
    void ApplyStartWithWindows();

    CHeadStatic m_wndCurrentSettings;
};
