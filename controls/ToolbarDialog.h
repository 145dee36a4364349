#pragma once
// CToolbarDialog: a base for modal dialogs that carry a tool bar along one
// edge, as a frame does. At initialisation it makes the bar from a tool-bar
// resource, shifts the dialog's controls and grows the dialog to make room;
// during the modal loop the buttons take their enabled and checked states
// from the dialog's update handlers (ON_UPDATE_COMMAND_UI in the derived
// dialog's message map); a button's tooltip is the text after "\n" of the
// command's string; a button's command reaches OnToolbarCommand first, then
// the usual route (ON_COMMAND handlers of the derived dialog).
//
// Placement: 0 no tool bar (hidden), 1 along the top without a gripper, or
// any CBRS_ALIGN_ value, shown with a gripper.
//
// Use: class CMyDlg : public CToolbarDialog { CMyDlg() : CToolbarDialog(IDD,
// parent, toolBarId, 1) {} ... }, and call CToolbarDialog::OnInitDialog()
// first in an override.

#include "platform/windowing/Windowing.h"

#include <memory>

class CDialog;

// A tool bar whose update requests go to the dialog that owns it.
class CSmartToolbar : public CToolBar {
public:
    DWORD m_nPosition = 0;
    CDialog* m_pOwnerDialog = nullptr;

protected:
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class CToolbarDialog : public CDialog {
    DECLARE_DYNAMIC(CToolbarDialog)
public:
    CToolbarDialog(UINT templateId, CWnd* parent, UINT toolBarId, DWORD placement);
    // A dialog built from a template description rather than a registered id.
    CToolbarDialog(const VsDialogTemplate* dialogTemplate, CWnd* parent, UINT toolBarId, DWORD placement);
    ~CToolbarDialog() override;

    // The derived dialog's reaction to a tool-bar button; 0 lets the command
    // go on its usual route only.
    virtual BOOL OnToolbarCommand(WPARAM wParam, LPARAM lParam);
    // Applies a placement and lays the dialog out again; repeating a
    // placement moves nothing.
    void SetToolbarPosition(DWORD placement);

    CSmartToolbar* GetToolbar() const { return m_pToolbar.get(); }
    CPoint GetControlOffset() const { return m_ptOffset; }
    CSize GetExtraSize() const { return m_szExtra; }

    // The tooltip of a command: the text after the first "\n" of its string;
    // false when the command has no string.
    static bool ToolTipOfCommand(UINT id, CString& tip);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    std::unique_ptr<CSmartToolbar> m_pToolbar;
    UINT m_nToolbarId = 0;
    DWORD m_nPosition = 0;
    CPoint m_ptOffset{0, 0};
    CSize m_szExtra{0, 0};

private:
    bool AnswerToolTip(NMHDR* header);
};
