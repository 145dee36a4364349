/*
 * Shows either a grid of saved styles or the embedded object library pane, depending on the chosen
 * tab. A hidden tab bar holds the choice and a visible drop list mirrors it; a change from either
 * one, from code or from the saved profile goes through the bar and then ApplyTab, which sets
 * m_currentTab and swaps the two grids. GetCurrentSection derives the folder from that tab for
 * listing, deleting and reinstalling. Double clicks go to the view, and dropped objects become a
 * posted command. The free functions at the top find the pane for callers outside it.
 */
#include "library/StyleDlg.h"

#include "animation/LibraryFolders.h"
#include "animation/LibraryPaths.h"
#include "controls/CommandIds.h"
#include "controls/MainFrameServices.h"
#include "controls/MiddleServices.h"
#include "library/LibraryPanes.h"
#include "library/LibraryViewServices.h"
#include "library/StyleRecord.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Profile.h"

#include <algorithm>

namespace {

// Ids 4 and 5 stand in the order 5, 4: "Lights" comes before "Style".
const StyleTabRow kTabs[] = {
    {kStyleTabColor, u"Color", 0},   {kStyleTabTransp, u"Transp", 0},    {kStyleTabBevel, u"Bevel", 0},
    {kStyleTabEffect, u"Effect", 0}, {kStyleTabLights, u"Lights", 0},    {kStyleTabStyle, u"Style", 0},
    {kStyleTabPaint, u"Global Paint Style", 1001},                       {kStyleTabArrows, u"Arrows", 2},
    {kStyleTabObjects, u"Objects", 2},                                   {kStyleTabMisc, u"Misc", 2},
};

// The sections of the object tabs, 7 to 9.
const char16_t* const kObjectSections[] = {u"Arrows", u"User", u"Misc"};

// The object tab ids must stay consecutive, because ApplyTab subtracts the first one to index
// kObjectSections: 8 - 7 = 1 gives "User".
bool IsObjectTab(int tab) { return tab >= kStyleTabArrows && tab <= kStyleTabMisc; }

} // namespace

const VsDialogTemplate& StyleTemplate()
{
    // The tab bar is made by the pane; the list starts below where it lands.
    static const VsDialogTemplate t{CStyleDlg::IDD,
                                    DS_CONTROL | DS_SETFONT | WS_CHILD | WS_CLIPCHILDREN,
                                    0,
                                    0,
                                    0,
                                    110,
                                    140,
                                    u"",
                                    nullptr,
                                    0,
                                    {VsListBox(CStyleList::kControlId, 0, 30, 110, 110, CStyleList::kListStyle)}};
    return t;
}

namespace {
const VsDialogTemplateRegistration registration(StyleTemplate());
} // namespace

namespace {
// Not owned: whoever sets it must reset it before that pane is destroyed.
CStyleDlg* g_paneOverride = nullptr;
} // namespace

void SetStylesPaneOverride(CStyleDlg* pane) { g_paneOverride = pane; }

// An override wins and is returned without being shown. The cast gives null when the content is
// missing or of another class, so callers must test the result.
CStyleDlg* FindStylesPane(bool show)
{
    if (g_paneOverride) return g_paneOverride;
    IMainFrameServices& frame = *GetMiddleServices().mainFrame;
    if (show) frame.ShowPane(ID_PANE_QUICK_PALETTE, TRUE);
    return dynamic_cast<CStyleDlg*>(frame.GetPaneContent(ID_PANE_QUICK_PALETTE));
}

void BrowseObjectLibraryFolder()
{
    CStyleDlg* styles = FindStylesPane(true);
    if (!styles) return;
    // The object tab that shows the library, when another tab is chosen.
    const int tab = styles->GetCurrentTab();
    // The tab has to change before the browse: selecting an object tab calls SetSection, which
    // clears the browsed folder. An object tab that is already current is kept.
    if (!IsObjectTab(tab)) styles->SelectTab(kStyleTabObjects);
    styles->GetObjectLibrary().BrowseLibraryFolder();
}

// ---- the drop target --------------------------------------------------------------------

DROPEFFECT CSADropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return accepting ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
}

BOOL CSADropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint)
{
    if (!accepting || !data) return FALSE;
    accepting = 0;
    if (OffersObjects(data)) {
        // Posted, so the command runs after this handler has returned.
        if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, kAddToStylesCommand, 0);
        return TRUE;
    }
    // A text is taken and ignored.
    return OffersText(data);
}

// ---- the pane ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStyleDlg, CDialog)

BEGIN_MESSAGE_MAP(CStyleDlg, CDialog)
    ON_LBN_DBLCLK(CStyleList::kControlId, &CStyleDlg::OnDblClk)
    ON_WM_CONTEXTMENU()
    ON_WM_HSCROLL()
    ON_CBN_SELCHANGE(CStyleDlg::kSectionListId, &CStyleDlg::OnSelectSection)
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CStyleDlg::CStyleDlg() : CDialog(&StyleTemplate(), nullptr) { m_nIDTemplate = IDD; }

CStyleDlg::~CStyleDlg() = default;

BOOL CStyleDlg::CreatePane(CWnd* parent) { return CreateIndirect(&StyleTemplate(), parent); }

void CStyleDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, CStyleList::kControlId, m_list);
}

BOOL CStyleDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tabBar.m_orientation = 2;
    m_tabBar.m_wrap = 1;
    m_tabBar.Create(this, 0, kTabBarId);
    // The bar stays hidden and only stores the choice; the drop list is what the user sees.
    m_tabBar.ShowWindow(SW_HIDE);
    m_sections.Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 300), this,
                      kSectionListId);
    // The child pane shows itself when it is initialized; ApplyTab below hides it again if a style
    // tab is current.
    m_objectLibrary.CreatePane(this);
    for (const StyleTabRow& row : kTabs) {
        // Both controls are filled in one pass, so a row of the drop list is also an index into
        // kTabs. ApplyTab and OnSelectSection rely on this, so the drop list must not be sorted.
        m_tabBar.AddTab(row.label, UINT(row.id), row.kind);
        m_sections.AddString(row.label);
    }
    const int saved = int(AfxGetAppProfile().GetProfileInt(u"Style", u"Tabsel", 0));
    m_tabBar.SelectById(UINT(saved), FALSE);
    if (!m_dropTarget.owner) {
        m_dropTarget.owner = this;
        m_dropTarget.Register(this);
    }
    CRect client;
    GetClientRect(&client);
    // Sizes come first, so that the fill in ApplyTab works with the final columns.
    Layout(client.Width(), client.Height());
    ApplyTab();
    ShowWindow(SW_SHOW);
    return TRUE;
}

// Indexed by tab id, not by place in the bar: "Style" has id 4 and gets Lib1, "Lights" has id 5
// and gets Lights. An id outside the table gives an empty string.
CString CStyleDlg::GetTabFolder(int tab)
{
    static const char16_t* const folders[] = {u"Texture\\", u"Transp\\", u"Bevel\\",
                                              u"Shadow\\",  u"Lib1\\",   u"Lights\\"};
    return tab >= 0 && tab < int(std::size(folders)) ? CString(folders[tab]) : CString();
}

CString CStyleDlg::GetCurrentSection() const
{
    // The preset folder has no closing backslash while the style folders do, so users of the
    // section must cope with both forms.
    if (m_currentTab == kStyleTabPaint) return LibraryFolderName(8) + u"\\Presets";
    return LibraryFolderName(2) + u"\\" + GetTabFolder(m_currentTab);
}

void CStyleDlg::ApplyTab()
{
    // Without a tab bar window the current tab is kept; a bar with nothing selected counts as tab
    // 0.
    const int id = m_tabBar.m_hWnd ? m_tabBar.GetCurSelId() : m_currentTab;
    m_currentTab = id < 0 ? 0 : id;
    if (m_sections.m_hWnd) {
        // The row is searched by id because the two differ: id 4 stands in row 5. Setting a combo
        // box from code sends no selection message, so this does not call back into
        // OnSelectSection.
        for (int i = 0; i < int(std::size(kTabs)); ++i)
            if (kTabs[i].id == m_currentTab && m_sections.GetCurSel() != i) m_sections.SetCurSel(i);
    }
    if (IsObjectTab(m_currentTab)) {
        m_list.ShowWindow(SW_HIDE);
        // SetSection refills the child's own list, so this branch returns without RefreshList.
        m_objectLibrary.SetSection(kObjectSections[m_currentTab - kStyleTabArrows]);
        m_objectLibrary.ShowWindow(SW_SHOW);
        return;
    }
    m_list.ShowWindow(SW_SHOW);
    m_objectLibrary.ShowWindow(SW_HIDE);
    RefreshList();
}

void CStyleDlg::RefreshList()
{
    if (!m_list.m_hWnd) return;
    CStringArray items;
    const CString section = GetCurrentSection();
    const bool presets = m_currentTab == kStyleTabPaint;
    ListLibraryFiles(section, presets ? u"prs" : u"sty", items);
    // "None.prs" switches the paint style off: it leads the list.
    if (presets) MoveItemToFront(items, u"None.prs");
    m_list.m_section = section;
    m_list.Fill(items, presets);
}

void CStyleDlg::OnStyleAdded(const CString&)
{
    RefreshList();
    // As in the object pane, the last row after the refill is taken as the new item.
    m_list.SelectRowOnly(m_list.GetCount() - 1);
}

void CStyleDlg::ScrollToLastRow()
{
    if (m_list.m_hWnd && m_list.GetCount() > 0) m_list.SetTopIndex(m_list.GetCount() - 1);
}

void CStyleDlg::DeleteSelected()
{
    // Kept from before the refill so that the list can scroll back to the same row.
    const int row = m_list.m_hWnd ? m_list.GetCurSel() : -1;
    if (row < 0 || m_list.m_selectedColumn < 0) {
        AfxMessageBox(u"Please select a style first.", MB_OK);
        return;
    }
    RemoveLibraryItem(GetCurrentSection(), m_list.GetSelectedPath());
    RefreshList();
    m_list.SetTopIndex(row);
}

void CStyleDlg::ReinstallStyles()
{
    if (AfxMessageBox(u"Reinstall Factory Styles in this Section?\nUser Added styles will still be kept.",
                      MB_YESNO) != IDYES)
        return;
    // Without a selection this is -1 and the scroll position is not set afterwards.
    const int row = m_list.m_hWnd ? m_list.GetCurSel() : -1;
    ReinstallLibraryFactoryItems(GetCurrentSection(), u"sty");
    RefreshList();
    if (row >= 0) m_list.SetTopIndex(row);
}

BOOL CStyleDlg::CheckInsertAfter()
{
    if (m_list.GetSelectedPath().IsEmpty()) AfxMessageBox(u"Please select a style first.", MB_OK);
    return FALSE;
}

void CStyleDlg::SelectTab(int tab)
{
    if (!m_hWnd) return;
    // Moving the bar is only half of the change: ApplyTab then copies its choice into m_currentTab
    // and swaps the grids.
    m_tabBar.SelectById(UINT(tab), FALSE);
    ApplyTab();
}

void CStyleDlg::SetView(ILibraryViewServices* view)
{
    m_pView = view;
    // The object pane keeps its own pointer, so setting m_pView alone would leave its clicks and
    // keys without a view. Neither pane owns the view.
    m_objectLibrary.SetView(view);
}

void CStyleDlg::OnDblClk()
{
    const int position = m_list.GetSelectedPosition();
    // A negative column or position means that no cell is chosen.
    if (m_list.m_selectedColumn < 0 || position < 0) return;
    const CString path = m_list.GetSelectedPath();
    if (m_pView && !path.IsEmpty()) m_pView->ApplyStyle(path, m_currentTab, position);
}

void CStyleDlg::OnContextMenu(CWnd*, CPoint point)
{
    if (m_currentTab == kStyleTabPaint) return;
    ShowLibraryMenu(*this, kStyleMenuId, point);
}

void CStyleDlg::OnHScroll(UINT code, UINT position, CScrollBar* bar)
{
    // The tab bar reports a change as the end of a scroll. The pointer arrives typed as a scroll
    // bar though it stands for the tab bar, so only window handles are compared.
    if (code == SB_ENDSCROLL && bar && static_cast<CWnd*>(bar)->GetSafeHwnd() == m_tabBar.GetSafeHwnd()) ApplyTab();
    CDialog::OnHScroll(code, position, bar);
}

void CStyleDlg::OnSelectSection()
{
    const int index = m_sections.GetCurSel();
    // Covers the -1 of an empty selection. The row is then translated to an id: row 4 is "Lights",
    // id 5.
    if (index < 0 || index >= int(std::size(kTabs))) return;
    m_tabBar.SelectById(UINT(kTabs[index].id), FALSE);
    ApplyTab();
}

void CStyleDlg::Layout(int cx, int cy)
{
    if (!m_list.m_hWnd || !m_sections.m_hWnd) return;
    // The drop list across the top with a little room around it, the cells under it.
    CRect margin(0, 0, 2, 2);
    // Turns the margin from dialog units into pixels, so it follows the dialog font.
    MapDialogRect(&margin);
    CRect field;
    m_sections.GetWindowRect(&field);
    m_sections.MoveWindow(margin.right, margin.bottom, std::max(0, cx - 2 * int(margin.right)), field.Height());
    // With margins of 3 across and 4 down and a field 24 high, the grids start at 24 + 2 * 4 = 32
    // and a pane 200 wide gives a field of 194. A pane lower than 32 gives height 0, not a
    // negative one.
    const int tabHeight = field.Height() + 2 * margin.bottom;
    m_list.MoveWindow(0, tabHeight, cx, std::max(0, cy - tabHeight));
    // Both grids get the same rectangle, so the hidden one already fits when the tab changes. The
    // object pane updates its own columns in its OnSize.
    if (m_objectLibrary.m_hWnd) m_objectLibrary.MoveWindow(0, tabHeight, cx, std::max(0, cy - tabHeight));
    m_list.UpdateColumns();
}

void CStyleDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    if (!m_list.m_hWnd) return;
    Layout(cx, cy);
    // Layout updates the columns but does not refill the cells.
    RefreshList();
}

void CStyleDlg::OnSizing(UINT side, LPRECT rect)
{
    CDialog::OnSizing(side, rect);
    // Windows reads the changed rectangle back: with left at 300 and a width of 150, right becomes
    // 300 + 178 = 478.
    if (rect->right - rect->left < kMinWidth) rect->right = rect->left + kMinWidth;
    if (rect->bottom - rect->top < kMinHeight) rect->bottom = rect->top + kMinHeight;
}

void CStyleDlg::OnDestroy()
{
    WindowPlacementToProfile(*this, u"Style", true);
    // Stores the tab id, not the row; OnInitDialog selects it by id the next time.
    AfxGetAppProfile().WriteProfileInt(u"Style", u"Tabsel", m_currentTab);
    m_dropTarget.Revoke();
    CDialog::OnDestroy();
}
