#pragma once
// CDialog: a window built from a dialog template, run modally (DoModal, which
// disables the owner and runs a message loop until EndDialog) or modeless
// (Create). Enter, Escape, Tab and the arrow keys work as dialog keys.

#include "platform/windowing/DialogTemplate.h"
#include "platform/windowing/Wnd.h"

#include <functional>

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* parent = nullptr);
    explicit CDialog(const VsDialogTemplate* dialogTemplate, CWnd* parent = nullptr);
    ~CDialog() override;

    // IDOK, IDCANCEL or what EndDialog was given; -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    BOOL Create(UINT nIDTemplate, CWnd* parent = nullptr);
    BOOL CreateIndirect(const VsDialogTemplate* dialogTemplate, CWnd* parent = nullptr);
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* msg) override;

    void GotoDlgCtrl(CWnd* control);
    void MapDialogRect(LPRECT rect) const;

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;
    UINT m_nIDHelp = 0;

protected:
    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    afx_msg void OnClose();

    DECLARE_MESSAGE_MAP()

private:
    friend bool VsCreateDialogWindow(CDialog& dialog, HWND owner);
    const VsDialogTemplate* m_template = nullptr;
    bool m_continueModal = false;
    bool m_modal = false;
    INT_PTR m_nModalResult = -1;
};

// The framework's extended dialog: a dialog with a background colour of its own.
class CDialogEx : public CDialog {
    DECLARE_DYNAMIC(CDialogEx)
public:
    CDialogEx() = default;
    explicit CDialogEx(UINT nIDTemplate, CWnd* parent = nullptr) : CDialog(nIDTemplate, parent) {}
    explicit CDialogEx(const VsDialogTemplate* dialogTemplate, CWnd* parent = nullptr) : CDialog(dialogTemplate, parent) {}

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    bool m_hasBackground = false;
    COLORREF m_background = 0;
};

// Called by DoModal once a modal dialog is up, instead of a person: tests fill
// in the controls and end the dialog from here (or post messages that do).
// On the offscreen platform a modal dialog without a hook ends at once with
// IDCANCEL, so a test never waits for a person. Returns the previous hook.
typedef std::function<void(CDialog& dialog)> VsDialogHook;
VsDialogHook VsSetDialogHook(VsDialogHook hook);
