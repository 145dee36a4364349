// Interface and pane themes: each command applies its theme, redraws and
// keeps it in the settings; its menu item is checked while it is current.

#include "app/MainFrame.h"

#include "app/Resource.h"

namespace {

struct ThemeCommand {
    UINT id;
    int value;
};
const ThemeCommand kInterfaceThemes[] = {
    {ID_THEME_OFFICE2000, 0}, {ID_THEME_OFFICEXP, 1}, {ID_THEME_OFFICE2003, 2}, {ID_THEME_NATIVEXP, 3}};
const ThemeCommand kPaneThemes[] = {{ID_PANETHEME_DEFAULT, 0},    {ID_PANETHEME_VSNET, 1}, {ID_PANETHEME_OFFICE2003, 2},
                                    {ID_PANETHEME_NATIVEXP, 3},   {ID_PANETHEME_VS6, 4},   {ID_PANETHEME_VISIO, 5}};

constexpr int kDefaultInterfaceTheme = 2;

int ThemeOf(const ThemeCommand* table, size_t count, UINT id)
{
    for (size_t n = 0; n < count; ++n) {
        if (table[n].id == id)
            return table[n].value;
    }
    return -1;
}

}  // namespace

void CMainFrame::ApplyInterfaceTheme(int theme)
{
    // A stored number past the last interface theme counts as the default.
    if (theme < 0 || theme > 3)
        theme = kDefaultInterfaceTheme;
    CKitPaintManager::SetInterfaceTheme(theme);
    // The panes' self-drawn parts choose their colours by the theme: they
    // hear of it as of a change of the desktop's palette.
    for (UINT pane : {ID_PANE_OPTIONS, ID_PANE_PROPERTIES, ID_PANE_QUICK_PALETTE, ID_PANE_TIMELINE}) {
        CWnd* content = GetPaneContent(pane);
        if (!content || !content->GetSafeHwnd())
            continue;
        content->SendMessage(WM_SYSCOLORCHANGE);
        content->SendMessageToDescendants(WM_SYSCOLORCHANGE);
        content->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
    if (m_wndStatusBar.m_hWnd)
        m_wndStatusBar.Invalidate();
    if (CKitCommandBars* bars = GetCommandBars())
        bars->RedrawCommandBars();
}

void CMainFrame::ApplyPaneTheme(int theme)
{
    CKitPaintManager::SetPaneTheme(theme);
    if (m_paneManager.GetSite())
        m_paneManager.RedrawPanes();
}

void CMainFrame::OnInterfaceTheme(UINT nID)
{
    const int theme = ThemeOf(kInterfaceThemes, std::size(kInterfaceThemes), nID);
    if (theme < 0)
        return;
    ApplyInterfaceTheme(theme);
    AfxGetApp()->WriteProfileInt(u"Settings", u"IntfTheme", theme);
}

void CMainFrame::OnUpdateInterfaceTheme(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(ThemeOf(kInterfaceThemes, std::size(kInterfaceThemes), cmdUI->m_nID) ==
                    CKitPaintManager::GetInterfaceTheme());
}

void CMainFrame::OnPaneTheme(UINT nID)
{
    const int theme = ThemeOf(kPaneThemes, std::size(kPaneThemes), nID);
    if (theme < 0)
        return;
    ApplyPaneTheme(theme);
    AfxGetApp()->WriteProfileInt(u"Settings", u"PaneTheme", theme);
}

void CMainFrame::OnUpdatePaneTheme(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(ThemeOf(kPaneThemes, std::size(kPaneThemes), cmdUI->m_nID) == CKitPaintManager::GetPaneTheme());
}
