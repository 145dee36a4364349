#pragma once
// "HotKeys": the five global capture keys (Region, Window, Full Screen,
// Repeat Last, Show Interface) as Ctrl, Shift, Alt and Super boxes and a key
// text each, read from the "HotKeys" settings when it opens and written back
// on OK. It registers nothing: the main window's "Hot-Keys..." command does
// that after OK. The show-help box is the caller's to fill and read.
// Nothing typed is checked here; a key that cannot be registered is told
// when it is registered.

#include "platform/windowing/Windowing.h"

// One hot-key as the "HotKeys" settings hold it (row n = 1..5: "CTRn",
// "SHTn", "ALTn", "WINn", "CHARn"). The fourth modifier is the Windows key,
// which the desktop's hot-key layer maps to Super.
struct CHotKeyRecord {
    int m_ctrl = 0;
    int m_shift = 0;
    int m_alt = 0;
    int m_win = 0;
    CString m_key;

    // The row's values, with Ctrl+Shift and "1", "2", "3", "4", "0" where absent.
    static CHotKeyRecord Load(int n);
    void Store(int n) const;
};

class CHotKeysDlg : public CDialog {
public:
    enum : UINT { IDD = 407, IDC_SHOW_HELP = 1013, IDC_KEYS_NOTE = 1062 };
    static constexpr int kRows = 5;
    // Control ids of a row (0 to 4): Ctrl, Shift, Alt, Windows, key edit.
    struct RowIds {
        int ctrl, shift, alt, win, key;
    };
    static const RowIds kRowIds[kRows];

    explicit CHotKeysDlg(CWnd* parent = nullptr);

    CHotKeyRecord m_rows[kRows];
    int m_showHelp = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
};
