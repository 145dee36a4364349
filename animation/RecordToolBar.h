#pragma once
// The recorder's tool window below its frame: a command bar of Include
// Cursor, Settings, Start/Pause and Stop, each the recorder's command of the
// same id.

#include "platform/uikit/KitCommandBar.h"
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
    CKitCommandBar& GetBar() { return m_bar; }
    // The bar laid out in one row.
    CSize GetBarSize();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CRecordDlg& m_recorder;
    CKitCommandBar m_bar;
};
