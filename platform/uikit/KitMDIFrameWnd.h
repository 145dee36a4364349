#pragma once
// The kit's multiple-document frame: a main window of the toolkit whose menu
// bar, tool bars, docking panes and status bar are the kit's; the document
// windows and their tabs fill its middle. It keeps status pane 0 free for
// command prompts while a menu is open and hides the bars during print
// preview.

#include "platform/uikit/KitCommandBars.h"
#include "platform/windowing/MDIFrameWnd.h"

#include <memory>

class CKitStatusBar;
class CKitMDITabClient;

class CKitMDIFrameWnd : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CKitMDIFrameWnd)
public:
    CKitMDIFrameWnd();
    ~CKitMDIFrameWnd() override;

    // Makes the command bars; FALSE when they exist already or the window does not.
    BOOL InitCommandBars();
    CKitCommandBars* GetCommandBars() const { return m_commandBars.get(); }
    // The frame's status bar when it is the kit's.
    CKitStatusBar* GetKitStatusBar();
    // The framework's loading; the menu bar then stands in for the window's
    // menu and the accelerator table becomes the default set of shortcuts.
    BOOL LoadFrame(UINT nIDResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;
    // True once the frame has been painted on the screen.
    BOOL IsPainted() const;
    // Print preview starts (TRUE) or ends (FALSE): the bars hide and come back.
    virtual void OnSetPreviewMode(BOOL preview);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The documents' area: each document window gets a caption with its
    // buttons, moves by it and, maximised, shows its buttons at the menu
    // bar's right.
    BOOL CreateClient(LPCREATESTRUCT cs, CMenu* windowMenu) override;
    // Brings the documents' captions, the active one and the maximised state
    // in line with the document windows.
    void SyncDocuments();
    // The documents' captions first: the area adds the maximised document's
    // caption to the main window's title as it stands then.
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    // The bars of the frame's middle along its edges, the document tabs
    // directly above the document windows.
    void RecalcLayout(BOOL notify = TRUE) override;

protected:
    afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    afx_msg void OnMenuSelect(UINT itemId, UINT flags, HMENU menu);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    std::unique_ptr<CKitCommandBars> m_commandBars;

private:
    friend class CKitMDITabClient;
    void SyncDocumentCaptions();
    CKitMDITabClient* m_tabClient = nullptr;
    bool m_syncing = false;
};

// The document windows of an MDI frame as tabs directly above them:
// clicking a tab activates its window; tabs follow the windows as they come
// and go in idle time, and the strip hides while there is no document.
class CKitMDITabClient : public CControlBar {
    DECLARE_DYNAMIC(CKitMDITabClient)
public:
    CKitMDITabClient();
    ~CKitMDITabClient() override;

    BOOL Attach(CMDIFrameWnd* frame, BOOL autoTheme = TRUE);
    void Detach();
    // Brings the tabs up to date with the frame's document windows.
    void Refresh();
    int GetItemCount() const { return static_cast<int>(m_tabs.size()); }
    HWND GetItemWindow(int index) const;
    CString GetItemCaption(int index) const;
    int GetCurSel() const;
    CRect GetItemRect(int index) const;

    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

protected:
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void Select(int index);
    CMDIFrameWnd* m_frame = nullptr;
    std::vector<HWND> m_tabs;
};
