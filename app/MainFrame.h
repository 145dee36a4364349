#pragma once
// The program's one top-level window: a multiple-document frame of the UI kit
// with its menu bar and tool bars, four docking panes, the documents' tabs
// and the status bar. It starts in the capture look (the capture bars and the
// Options pane); the editing look adds the editing tool bars, the Quick
// Palette and the Properties pane. Split by concern: MainFrame.cpp (creation,
// close and exit), MainFrameStartupSettings.cpp (the start-up settings and
// the first-run question), MainFrameBars.cpp (command bars and the kit's control
// requests), MainFramePanes.cpp (panes and their contents), MainFrameStatus.cpp
// (status bar), MainFrameThemes.cpp (interface and pane themes),
// MainFrameHotKeys.cpp (global hot-keys), MainFrameTray.cpp (notification
// area, hiding into it and the balloon), MainFrameTimers.cpp and
// MainFramePaneCommands.cpp (pane commands and the Timeline's forwards).

#include "animation/TimelineServices.h"
#include "controls/XInfoTip.h"
#include "platform/uikit/Uikit.h"
#include "platform/windowing/Windowing.h"
#include "view/CaptureViewServices.h"

#include <memory>

class CDocument;
class CDrawObject;
class CSystemTray;
class CView;

// Registers the frame's system-wide keys; tests put a fake in its place.
class CHotKeyRegistrar {
public:
    virtual ~CHotKeyRegistrar() = default;
    virtual BOOL Register(HWND window, int id, UINT modifiers, UINT virtualKey);
    virtual BOOL Unregister(HWND window, int id);
    // Whether the keyboard's layout has the key at all.
    virtual BOOL IsOnKeyboard(UINT virtualKey);
};

// The virtual key of a stored key name ("F5", "PRINTSCR", " ", "a"); 0 for an empty name.
UINT KeyNameToVirtualKey(const CString& name);

class CMainFrame : public CKitMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL LoadFrame(UINT nIDResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Switches between the capture look (FALSE) and the editing look (TRUE).
    void ShowEditingTools(BOOL show);
    // Puts the text into status pane 1, 2 or 3 (widths 140, 60, 60) and repaints the bar at once.
    void SetStatusText(int pane, LPCTSTR text);
    // The view of the active document window, or null.
    CView* GetActiveEditView() const;
    // A key that the Options or Properties pane keeps for its own fields.
    BOOL IsKeyOfRoutingPane(const MSG* msg) const;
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

    // Registers the five capture hot-keys from the "HotKeys" settings; FALSE
    // when another program holds one of them (each refused key is told when
    // showErrors, and its CHARn is emptied).
    BOOL RegisterCaptureHotKeys(BOOL showErrors);
    // The readable text of hot-key n (0 to 4) as the start page shows it.
    CString GetHotKeyText(int n) const;
    // The registrar every frame uses from now on; null restores the system's.
    static void SetHotKeyRegistrar(CHotKeyRegistrar* registrar);
    // Runs the hot-keys dialog for command 33126 with the show-help flag;
    // TRUE on OK, when the flag holds the new value. CHotKeysDlg unless a
    // test stands another (null restores it).
    using HotKeysDialogRunner = BOOL (*)(CWnd* parent, int& showHelp);

    // The balloon above status pane 3; a click on it opens the captured text.
    void ShowStatusBalloon(const CString& text);
    CXInfoTip* GetInfoTip() { return &m_infoTip; }
    CSystemTray* GetTrayIcon() const { return m_pTrayIcon; }

    // Panes: shown and activated, or closed (only slid in when auto-hidden).
    void ShowPane(UINT id, BOOL show);
    // An open pane closes (slides out of the auto-hide strip); a closed one shows.
    void TogglePane(UINT id);
    // TRUE when the pane is closed or does not exist.
    BOOL IsPaneClosed(UINT id) const;
    void ShowTimelinePane(BOOL show);
    // No layout makes the Button Object pane, so this shows nothing; loading
    // buttons and the button commands call it where such a layout would.
    void ShowButtonObjectPane();
    // Forwards to the Timeline pane's window; nothing (0) until it exists.
    int GetTimelineFrame() const;
    void SetTimelinePlayPosition(int start, int current);
    void SetTimelineText(const CString& text);
    void SetTimelineTarget(CDocument* document, CDrawObject* object, int frame);
    void SelectTimelineTrack(int animationId);
    void ShowTimelineLaneChanges();
    // TRUE when the visible Timeline pane took the view's wheel.
    BOOL ForwardWheelToTimeline(UINT flags, short delta, CPoint point);
    // TRUE when the Timeline pane took the canvas view's Delete key.
    BOOL TimelineHandlesDelete();

    // Settings/CloseTray: the desktop's close hides into the tray instead of closing.
    BOOL ClosesToTray() const { return m_bCloseToTray != 0; }

protected:
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnExitCommand();
    afx_msg void OnCustomize();
    afx_msg void OnResetLayout();
    afx_msg LRESULT OnCreateControl(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnControlCreated(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDockingPaneNotify(WPARAM wParam, LPARAM lParam);
    afx_msg void OnInterfaceTheme(UINT nID);
    afx_msg void OnUpdateInterfaceTheme(CCmdUI* cmdUI);
    afx_msg void OnPaneTheme(UINT nID);
    afx_msg void OnUpdatePaneTheme(CCmdUI* cmdUI);
    afx_msg void OnUpdateMemoryPane(CCmdUI* cmdUI);
    afx_msg void OnHotKey(UINT id, UINT key1, UINT key2);
    afx_msg void OnHotKeysCommand();
    afx_msg LRESULT OnHotKeyGrabbed(WPARAM id, LPARAM);
    afx_msg void OnShowInterface();
    afx_msg BOOL OnCaptureWithoutDocument(UINT id);
    afx_msg LRESULT OnBalloonClicked(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaneCommand(UINT nID);
    // F6 and Shift+F6: the keyboard to the next or previous of the canvas
    // and the panes that show.
    afx_msg void OnNextPane(UINT nID);
    // The first control that takes the keyboard inside a pane's content; null when none.
    static CWnd* FirstFieldOf(CWnd* container);
    afx_msg void OnUpdatePaneCommand(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // "Arrange Scenes" through the Timeline pane, which it shows when not yet made.
    BOOL RouteArrangeScenes(int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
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
    // Step 13 of creation: the tray icon, the hot-keys and the balloon.
    BOOL CreateTrayAndHotKeys();
    void UnregisterCaptureHotKeys();
    void DestroyTrayAndHotKeys();
    // Hides into the notification area (or minimises without one); FALSE
    // when closing should close.
    BOOL CloseIntoTray();
    // Adds the tray icon once a notification area appears.
    void WatchForTray();
    // The view of the active document window as the frame's partner; null when none.
    ICaptureViewServices* ActiveCaptureView() const;
    ITimelineServices* TimelineLink() const;
    // Where the hot-keys' texts are kept: the application's fields when it is the program's.
    CString* HotKeyTexts() const;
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

    HICON m_hTipIcon = nullptr;
    CXInfoTip m_infoTip;
    HICON m_hTrayIcon = nullptr;
    CSystemTray* m_pTrayIcon = nullptr;
    UINT m_nTrayMessage = 0;
    // The hot-keys' texts when the application is not the program's (tests).
    mutable CString m_strOwnHotKeyText[5];
    // A hot-key id waiting for the document it made; 0 when none.
    int m_nPendingHotKey = 0;
    // Hot-key failure boxes showing now (the first start's question waits for them).
    int m_nHotKeyBoxesOpen = 0;
    // A capture command chosen while no document was open, waiting like a hot-key.
    UINT m_nPendingCapture = 0;
    int m_bCloseToTray = 1;

    friend class MainFrameTestAccess;
};

// The application's main window when it is the program's frame; null otherwise.
CMainFrame* GetMainFrame();

class IMainFrameServices;
class IViewFrameServices;

// The main window as the floors below reach it, whichever one is up (none:
// nothing there); the start installs them.
IMainFrameServices& MainFrameLink();
IViewFrameServices& ViewFrameLink();
