#pragma once
// A main window built the way the program's frame builds itself: status bar,
// command bars from resources (menu bar, three tool bars, one docked right
// of another), fly-outs and pop-up bars answered from a request table, split
// buttons and the zoom combo, docking panes with content made on first show
// and the default layout saved. The tests and the start-up benchmark build it.

#include "platform/uikit/Uikit.h"
#include "platform/windowing/Windowing.h"

#include <string>
#include <vector>

class CKitTestFrame : public CKitMDIFrameWnd {
    DECLARE_DYNCREATE(CKitTestFrame)
public:
    CKitStatusBar statusBar;
    CKitPaneManager paneManager;
    CKitMDITabClient tabClient;
    std::vector<std::unique_ptr<CWnd>> contents;
    std::vector<UINT> contentMadeFor;
    std::vector<UINT> commandsRun;
    std::vector<CString> captionsAsked;
    int memoryPane = -1;

    CKitCommandBar* standardBar = nullptr;
    CKitCommandBar* toolsBar = nullptr;
    CKitCommandBar* objectBar = nullptr;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg LRESULT OnCreateControl(WPARAM, LPARAM lParam);
    afx_msg LRESULT OnControlCreated(WPARAM, LPARAM lParam);
    afx_msg LRESULT OnPaneNotify(WPARAM code, LPARAM lParam);
    afx_msg void OnToolCommand(UINT nID);
    afx_msg void OnUpdateTool(CCmdUI* cmdUI);
    afx_msg void OnUpdateMemory(CCmdUI* cmdUI);
    afx_msg void OnTheme(UINT nID);
    afx_msg void OnUpdateTheme(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()
};

class CKitTestApp : public CWinApp {
public:
    CKitTestApp();
    ~CKitTestApp() override;
    bool Start();
    CKitTestFrame* Main() const { return static_cast<CKitTestFrame*>(m_pMainWnd); }
    CProfile profile;

private:
    std::string m_profilePath;
};
