#pragma once
// The program's one top-level window: a multiple-document frame of the UI kit
// with its menu bar and tool bars, four docking panes, the documents' tabs
// and the status bar. It starts in the capture look (the capture bars and the
// Options pane); the editing look adds the editing tool bars, the Quick
// Palette and the Properties pane. Split by concern: MainFrame.cpp (creation,
// close and exit), MainFrameStartupSettings.cpp (the start-up settings and
// the first-run question), MainFrameBars.cpp (command bars and the kit's control
// requests), MainFramePanes.cpp (panes and their contents), MainFrameStatus.cpp
// (status bar) and MainFrameThemes.cpp (interface and pane themes).

#include "platform/uikit/Uikit.h"
#include "platform/windowing/Windowing.h"

#include <memory>

class CView;

class CMainFrame : public CKitMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL LoadFrame(UINT nIDResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;
    BOOL DestroyWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // Switches between the capture look (FALSE) and the editing look (TRUE).
    void ShowEditingTools(BOOL show);
    // Puts the text into status pane 1, 2 or 3 (widths 140, 60, 60) and repaints the bar at once.
    void SetStatusText(int pane, LPCTSTR text);
    // The view of the active document window, or null.
    CView* GetActiveEditView() const;
    // "Start Up Settings", modal; on OK the tray choices are stored and taken.
    void ShowStartupSettings();
    // The first-run question of timer 1: once per user (Settings/AskStartup),
    // "Start Up Settings" proposing to start with the session.
    void AskFirstRun();

    // Tool bar 128 ("Standard Tools"), 130 ("Tools") or 147 ("Object Tools"); null for other ids.
    CKitCommandBar* GetToolBar(UINT toolBarId) const;
    CKitPaneManager* GetPaneManager() { return &m_paneManager; }
    CKitStatusBar* GetStatusBar() { return &m_wndStatusBar; }
    CKitMDITabClient* GetTabClient() { return &m_wndTabClient; }
    // The content window of a pane; null until the pane was first shown.
    CWnd* GetPaneContent(UINT paneId) const;
    int GetMemoryPaneIndex() const { return m_nMemoryPane; }

    // The drag-out tray window the canvas view makes on demand; null when none.
    CWnd* m_pDragSink = nullptr;
    int m_nPendingHotKey = 0;
    // Settings/CloseTray: WM_CLOSE hides into the tray instead of closing.
    int m_bCloseToTray = 1;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnExitCommand();
    afx_msg void OnCustomize();
    afx_msg LRESULT OnCreateControl(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnControlCreated(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDockingPaneNotify(WPARAM wParam, LPARAM lParam);
    afx_msg void OnInterfaceTheme(UINT nID);
    afx_msg void OnUpdateInterfaceTheme(CCmdUI* cmdUI);
    afx_msg void OnPaneTheme(UINT nID);
    afx_msg void OnUpdatePaneTheme(CCmdUI* cmdUI);
    afx_msg void OnUpdateMemoryPane(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // The steps of WM_CREATE, each FALSE on failure.
    BOOL CreateStatusBar();
    BOOL CreateCommandBars();
    BOOL CreatePanes();
    void EnterCaptureLook();
    BOOL AddMemoryPane();
    // Saves bar state, keyboard shortcuts and the pane arrangement before closing.
    void SaveFrameState();
    void ApplyInterfaceTheme(int theme);
    void ApplyPaneTheme(int theme);
    void RunStartupSettings(BOOL firstRun);
    // Where the content of the pane is kept; null for other ids.
    std::unique_ptr<CWnd>* PaneContentSlot(UINT paneId);

    int m_nMemoryPane = -1;
    CKitMDITabClient m_wndTabClient;
    CKitStatusBar m_wndStatusBar;
    CKitPaneManager m_paneManager;
    CKitCommandBar* m_pStandardBar = nullptr;
    CKitCommandBar* m_pToolsBar = nullptr;
    CKitCommandBar* m_pObjectBar = nullptr;
    // Pane contents, made the first time their pane shows.
    std::unique_ptr<CWnd> m_wndQuickPalette;
    std::unique_ptr<CWnd> m_wndOptions;
    std::unique_ptr<CWnd> m_wndProperties;
    std::unique_ptr<CWnd> m_wndTimeline;
};

// The application's main window when it is the program's frame; null otherwise.
CMainFrame* GetMainFrame();
