#pragma once
// The modeless progress window of long work done on the UI thread: a shaded
// bar and its percentage under caption 103 of the string table (or the
// caller's), shown over an owner that stays disabled while it exists.

#include "controls/MacProgressCtrl.h"
#include "platform/windowing/Windowing.h"

enum : UINT {
    IDD_PROGRESS = 102,
    IDS_PROGRESS_CAPTION = 103,
    IDC_PROGRESS_BAR = 1003,
    IDC_PROGRESS_PERCENT = 1004,
};

class CProgressDlg : public CDialog {
public:
    // captionId 0 takes the default caption (string 103).
    explicit CProgressDlg(UINT captionId = 0);
    ~CProgressDlg() override;

    // No parent: the main window is the owner. Non-zero when the window exists.
    BOOL Create(CWnd* parent = nullptr);
    // Both bounds travel in 16 bits each, as the bar's range message carries them.
    void SetRange(int lower, int upper);
    // Returns the previous position.
    int SetPos(int position);
    void UpdatePercent(int position);
    BOOL DestroyWindow() override;

    // Set before Create; when not empty it becomes the title.
    CString m_strCaption;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    DECLARE_MESSAGE_MAP()

private:
    void EnableOwnerAgain();

    CMacProgressCtrl m_bar;
    UINT m_captionId;
    int m_lower = 0;
    int m_upper = 100;
    int m_step = 10;
    CWnd* m_owner = nullptr;
    bool m_disabledOwner = false;
};

class IWorkProgressServices;

// Opens this window as the progress window of work on the floors below the
// application (the tracer's "Working"); the start installs it.
IWorkProgressServices& ProgressWindows();
