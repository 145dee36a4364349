#pragma once
// Docking panes: the toolkit's dock windows along the edges of a kit frame,
// each with a caption (from the string table of its id), a close button and
// an auto-hide pin. The user drags them to another edge, floats them, tabs
// them together and sizes them at the splitters. Panes docked together on
// one side share its column (or row); an auto-hidden pane leaves the layout
// for a tab in an edge strip and slides in over the frame while the pointer
// rests on its tab, and back when pointer and focus have left it. The pane's content window is attached
// the first time it is shown: the frame is told (KIT_DPN_SHOWWINDOW) and
// attaches it. Named layouts are saved to and loaded from the profile.

#include "platform/framework/String.h"
#include "platform/windowing/ControlBar.h"

#include <memory>
#include <vector>

class CFrameWnd;
class CKitPaneManager;
class CKitAutoHideStrip;
class QWidget;

// Notification to the frame: wParam a KIT_DPN_ code, lParam the CKitPane.
inline constexpr UINT WM_KIT_DOCKINGPANENOTIFY = 0x2AAD;
inline constexpr WPARAM KIT_DPN_SHOWWINDOW = 1;
inline constexpr WPARAM KIT_DPN_CLOSEPANE = 2;

// Docking directions.
inline constexpr int kitPaneDockLeft = 0;
inline constexpr int kitPaneDockRight = 1;
inline constexpr int kitPaneDockTop = 2;
inline constexpr int kitPaneDockBottom = 3;

class CKitPane : public CControlBar {
    DECLARE_DYNAMIC(CKitPane)
public:
    explicit CKitPane(CKitPaneManager* manager, UINT id);
    ~CKitPane() override;

    UINT GetID() const { return m_id; }
    const CString& GetTitle() const { return m_title; }
    void SetTitle(const CString& title);
    // The content window; null until attached.
    CWnd* GetChild() const { return m_child; }
    BOOL IsValid() const { return m_child != nullptr; }
    void Attach(CWnd* child);
    int GetDirection() const { return m_side; }
    CSize GetPaneSize() const { return m_size; }
    BOOL IsClosed() const { return m_state == Closed; }
    BOOL IsAutoHidden() const { return m_state == AutoHidden; }
    // An auto-hidden pane that is not slid in.
    BOOL IsHidden() const { return m_state == AutoHidden && !m_slidIn; }
    BOOL IsActive() const { return m_active; }
    // Floating in a window of its own.
    BOOL IsFloating() const;
    // The part of the pane the content fills (client coordinates).
    CRect GetContentRect() const;

    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;

protected:
    friend class CKitPaneManager;
    friend class CKitAutoHideStrip;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void PlaceChild();
    void FitContentWidth();
    // The caption: title, pin and close, the active pane marked.
    void UpdateCaption();

    enum State { Docked = 0, Closed = 1, AutoHidden = 2 };
    CKitPaneManager* m_manager;
    UINT m_id;
    CString m_title;
    CWnd* m_child = nullptr;
    State m_state = Docked;
    bool m_slidIn = false;
    bool m_active = false;
    int m_side = kitPaneDockLeft;
    int m_group = 0;
    int m_order = 0;
    CSize m_size;
    // In the main window's dock layout (auto-hidden panes are not).
    bool m_inLayout = false;
    QWidget* m_caption = nullptr;
};

class CKitPaneManager {
public:
    CKitPaneManager();
    ~CKitPaneManager();
    CKitPaneManager(const CKitPaneManager&) = delete;
    CKitPaneManager& operator=(const CKitPaneManager&) = delete;

    BOOL InstallDockingPanes(CFrameWnd* frame);
    CFrameWnd* GetSite() const { return m_frame; }
    // A pane of rect's size (pixels at 96 DPI, scaled to the screen), docked
    // on side, or beside neighbour in its column: after it for right or
    // bottom, before it for left or top.
    CKitPane* CreatePane(UINT id, const CRect& rect96, int direction, CKitPane* neighbour = nullptr);
    CKitPane* FindPane(UINT id) const;
    int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
    CKitPane* GetPaneAt(int index) const;

    // Shown and activated: a closed pane docks where it was, an auto-hidden one slides in.
    void ShowPane(UINT id);
    // Closed; the frame is told first (KIT_DPN_CLOSEPANE).
    void ClosePane(UINT id);
    // An auto-hidden pane slides back into its strip.
    void HidePane(UINT id);
    // Moves the pane into its side's auto-hide strip, or back into the dock.
    void SetAutoHide(UINT id, BOOL autoHide);
    BOOL IsPaneClosed(UINT id) const;
    BOOL IsPaneHidden(UINT id) const;
    BOOL IsPaneAutoHidden(UINT id) const;
    // The captions of the auto-hidden panes of a side, in order (what its strip shows).
    std::vector<UINT> GetAutoHiddenPanes(int side) const;
    // The strip of a side's auto-hidden panes; null while it has none.
    CControlBar* GetAutoHideStrip(int side) const;
    // Where the strip shows the pane's tab (client coordinates of the strip).
    CRect GetAutoHideTabRect(UINT id) const;

    // Icons per pane id from a bitmap (width x height each, left to right).
    BOOL SetIcons(UINT bitmapId, const UINT* ids, int count, COLORREF transparent, int width = 16, int height = 16);
    BOOL HasIcon(UINT id) const { return GetIcon(id) != nullptr; }
    // B, G, R, A pixels of the pane's icon; null when it has none.
    const std::vector<BYTE>* GetIcon(UINT id, CSize* size = nullptr) const;

    // Repaints after a theme change.
    // A pane in a column with others takes contentHeight pixels for its
    // content; its neighbours get the rest. Nothing for a floating pane or
    // one along the top or bottom.
    void FitPaneHeight(UINT id, int contentHeight);
    void RedrawPanes();
    void RecalcLayout();

    // Layouts: the arrangement as text, and under a name in the profile. A
    // layout that is damaged or names panes that do not exist is ignored:
    // nothing changes and the answer is FALSE.
    CString SaveLayoutString() const;
    BOOL LoadLayoutString(const CString& text);
    void SaveLayout(LPCTSTR name) const;
    BOOL LoadLayout(LPCTSTR name);

private:
    friend class CKitPane;
    friend class CKitAutoHideStrip;
    void Notify(WPARAM code, CKitPane* pane);
    void EnsureContent(CKitPane* pane);
    void Activate(CKitPane* pane);
    void SlideIn(CKitPane* pane);
    void UpdateStrips();
    // A slid-in pane goes back once neither the pointer nor the focus is on it or its tab.
    void SlideBackWhenLeft(CKitPane* pane);
    // Puts the pane into the main window's dock layout on its side (beside
    // the neighbour when given), or takes it out.
    void Plug(CKitPane* pane, CKitPane* neighbour = nullptr, bool after = true);
    void Unplug(CKitPane* pane);
    void SizeDock(CKitPane* pane);
    // Side, column and order of the docked panes from where the user left them.
    void ReadPlaces();
    CFrameWnd* m_frame = nullptr;
    std::vector<std::unique_ptr<CKitPane>> m_panes;
    std::vector<std::unique_ptr<CControlBar>> m_strips;  // one per side, made when first needed
    struct Icon {
        UINT id;
        CSize size;
        std::vector<BYTE> pixels;
    };
    std::vector<Icon> m_icons;
};
