#pragma once
// The recorder's tool window below its frame: Include Cursor, Settings,
// Start/Pause and Stop, each the recorder's command of the same id.

#include "platform/windowing/Windowing.h"

class CRecordDlg;

class CRecordToolBar : public CDialogEx {
public:
    enum { IDD = 768, IDR_TOOLBAR = 769 };
    static constexpr int kBarId = 59392;

    explicit CRecordToolBar(CRecordDlg& recorder);
    BOOL Create(CWnd* owner);
    // Checks Include Cursor and Start as the recorder's state says.
    void UpdateButtons();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override {}
    void OnCancel() override {}
    DECLARE_MESSAGE_MAP()

private:
    CRecordDlg& m_recorder;
};
