#pragma once
// The window inside the "Properties" docking pane: a row of page buttons
// (tool bar 379) over the object appearance panel, or over a line that says
// how to fill it while no object is chosen. The pane keeps no object
// state: it hands the chosen page to the panel and the active canvas view.

#include "library/UniversalPropDlg.h"
#include "platform/uikit/KitCommandBar.h"
#include "platform/windowing/Windowing.h"

class CDrawObject;

// One page button: its command and the page it chooses (tips and status
// texts are the command table's).
struct PaneViewPage {
    UINT command;
    int page;
};
// The eight buttons in page order.
const PaneViewPage* PaneViewPages(int& count);

class CPaneView : public CWnd {
    DECLARE_DYNAMIC(CPaneView)
public:
    static constexpr UINT kToolBarId = 379;
    static constexpr int kDefaultPage = 5;
    // Tool bar buttons at 96 dots per inch.
    static constexpr int kButtonSize = 23;

    CPaneView();
    ~CPaneView() override;

    // Makes the window once; later calls return the same object.
    CPaneView* CreatePane(CWnd* parent);
    // Shows the object (or none) on the page; 0 stands for the default page.
    void ShowObjectProperties(CDrawObject* object, int page);

    int GetPage() const { return m_page; }
    CUniversalPropDlg& GetPanel() { return m_panel; }
    CKitCommandBar& GetToolBar() { return m_toolBar; }
    CScrollHost& GetPanelHost() { return m_panelHost; }
    CStatic& GetHint() { return m_hint; }
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    // FALSE for the other commands of the buttons' id range: they route on.
    afx_msg BOOL OnPageCommand(UINT id);
    afx_msg void OnUpdatePage(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // The page buttons take their ticks from this pane, not from the frame around it.
    class CPageBar : public CKitCommandBar {
    public:
        void OnUpdateCmdUI(CFrameWnd*, BOOL disableIfNoHandler) override
        {
            UpdateControls(GetOwner(), disableIfNoHandler);
        }
    };

    void UpdateButtons();
    // With no object the pane says what fills it instead of showing an idle panel.
    void ShowHintOrPanel();

    UINT m_toolBarId = kToolBarId;
    CPageBar m_toolBar;
    CScrollHost m_panelHost;
    CUniversalPropDlg m_panel;
    CStatic m_hint;
    bool m_hasObject = false;
    // Read before any page was chosen, so it starts on the default page.
    int m_page = kDefaultPage;
};
