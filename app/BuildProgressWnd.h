#pragma once
// The window that the package rebuild and the object renderer report to
// while they work on the UI thread: an overall bar over the objects, a
// detail bar over the stages of the current one, four lines of text (the
// object's number, its name, the stage, and a free line) and Cancel. Every
// call that changes what it shows lets the waiting messages through, so the
// window and Cancel stay alive; the work asks IsAborted between steps.

#include "objects/DrawObject.h"
#include "platform/windowing/Windowing.h"

enum : UINT {
    IDD_BUILD_PROGRESS = 290,
    IDC_BUILD_NUMBER = 1301,
    IDC_BUILD_NAME = 1302,
    IDC_BUILD_OVERALL = 1303,
    IDC_BUILD_DETAIL_TEXT = 1304,
    IDC_BUILD_DETAIL = 1305,
    IDC_BUILD_LINE = 1306,
};

class CBuildProgressWnd : public CDialog, public CRenderProgress {
public:
    CBuildProgressWnd();
    ~CBuildProgressWnd() override;

    // Modeless over parent (the main window when null), whose top-level
    // window stays disabled while this one exists. FALSE when it cannot be
    // made; nothing is left disabled then.
    BOOL Create(CWnd* parent = nullptr);
    BOOL DestroyWindow() override;

    // Overall bar 0..count.
    void SetRange(int count);
    void SetPos(int pos);
    // Kept though nothing calls it: moves the detail bar of a build step whose line stays the same.
    void SetDetailPos(int pos);
    // The detail bar and the stage line ("Preparing Mask").
    void SetDetail(int pos, LPCTSTR text);
    // The object's number (decimal), its name and the stage line.
    void SetTexts(int number, LPCTSTR name, LPCTSTR detail);
    void SetLine(LPCTSTR text);
    // Lets the waiting messages through, then tells whether the user asked to stop.
    BOOL IsAborted();
    // Asks whether to stop for lack of drawing resources; Yes sets the abort flag.
    void AskLowGdi();
    // The renderer's stages go to the detail bar and line.
    void SetProgressStep(int step, LPCTSTR text) override;

    BOOL m_bAborted = FALSE;

protected:
    void OnCancel() override;
    void OnOK() override;
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    void SetItemText(int id, LPCTSTR text);
    void MoveBar(int id, int pos);
    void Pump();

    CWnd* m_owner = nullptr;
    bool m_disabledOwner = false;
};
