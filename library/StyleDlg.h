#pragma once
// CStyleDlg: the content of the "Quick Palette" pane. Ten tabs over a grid
// of thumbnails: six tabs of saved styles (".sty"), the paint-style presets
// (".prs") and three tabs that show the object library pane in the grid's
// place. A double click applies the chosen style through the canvas view;
// objects dropped on the pane become a new style through the view's "Add to
// Styles". The pane writes no library item itself.

#include "library/LibraryPanes.h"
#include "library/ObjectLibraryDlg.h"
#include "library/StyleList.h"
#include "controls/NewTabBar.h"
#include "platform/desktop/DragDrop.h"
#include "platform/windowing/Windowing.h"

class CStyleDlg;
class ILibraryViewServices;

// Canvas objects dropped on the pane become a style; a text is taken and ignored.
class CSADropTarget : public CLibraryDropTarget {
public:
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) override;

    CStyleDlg* owner = nullptr;
};

// One tab of the pane, in the order of the bar.
struct StyleTabRow {
    int id;
    const char16_t* label;
    UINT kind;  // the tab bar's grouping value
};

class CStyleDlg : public CDialog {
    DECLARE_DYNAMIC(CStyleDlg)
public:
    enum { IDD = 167 };
    static constexpr UINT kTabBarId = 10110;
    static constexpr UINT kSectionListId = 10111;
    // The pane is never dragged narrower or lower than this.
    static constexpr int kMinWidth = 178;
    static constexpr int kMinHeight = 99;

    CStyleDlg();
    ~CStyleDlg() override;

    BOOL CreatePane(CWnd* parent);
    int GetCurrentTab() const { return m_currentTab; }
    // "Styles\\Bevel\\", "NPR\\Presets", or "Styles\\" for the object tabs.
    CString GetCurrentSection() const;
    static CString GetTabFolder(int tab);
    CString GetSelectedStylePath() const { return m_list.GetSelectedPath(); }
    void RefreshList();
    void OnStyleAdded(const CString& unused);
    // Kept though nothing calls it: brings a newly added row into sight; adding selects it, which does the same.
    void ScrollToLastRow();
    void DeleteSelected();
    void ReinstallStyles();
    void ReinstallObjects() { m_objectLibrary.ReinstallObjects(); }
    // "Insert after Styles": the check always fails (with a message when no style is selected).
    BOOL CheckInsertAfter();
    BOOL SelectItemByName(const CString& fileName) { return m_list.SelectItemByName(fileName); }
    void SelectTab(int tab);
    void SetView(ILibraryViewServices* view);
    CObjectLibraryDlg& GetObjectLibrary() { return m_objectLibrary; }
    CStyleList& GetList() { return m_list; }
    CNewTabBar& GetTabBar() { return m_tabBar; }
    CComboBox& GetSectionList() { return m_sections; }

    CObjectLibraryDlg m_objectLibrary;
    // The sections as the tab bar keeps them; the pane shows them as one
    // drop list, which fits its column at any width and scale where ten
    // tabs would wrap into rows that leave the cells no room.
    CNewTabBar m_tabBar;
    CComboBox m_sections;
    CStyleList m_list;
    CSADropTarget m_dropTarget;
    int m_currentTab = 0;
    ILibraryViewServices* m_pView = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnDblClk();
    afx_msg void OnContextMenu(CWnd* window, CPoint point);
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnSelectSection();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSizing(UINT side, LPRECT rect);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ApplyTab();
    void Layout(int cx, int cy);
};

// The template of the pane (dialog 167), also for the template renderer.
const VsDialogTemplate& StyleTemplate();
// The styles pane in the main window's "Quick Palette" pane; null when it
// has not been made (with show, the pane is shown, which makes it).
CStyleDlg* FindStylesPane(bool show);
// Tests stand a pane of their own in the main window's place; null restores it.
void SetStylesPaneOverride(CStyleDlg* pane);
// "Browse for Objects...": the object library pane lists a folder the user picks.
void BrowseObjectLibraryFolder();
