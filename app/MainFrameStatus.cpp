// The main window's status bar: pane 0 for the command prompts, three text
// panes the program writes, the lock-key indicators and the memory pane.

#include "app/MainFrame.h"

#include "app/Resource.h"

namespace {

// Widths of the text panes 1 to 3 once a text is set, at the least.
constexpr int kTextPaneWidths[] = {140, 60, 60};
// The memory pane is brought up to date at least once a minute (and whenever the program is idle).
constexpr UINT kMemoryRefreshMs = 60000;

}  // namespace

BOOL CMainFrame::CreateStatusBar()
{
    static const UINT indicators[] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR,
                                      ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    // Child, visible, bottom-aligned.
    if (!m_wndStatusBar.Create(this, 0x56008200, AFX_IDW_STATUS_BAR))
        return FALSE;
    return m_wndStatusBar.SetIndicators(indicators, static_cast<int>(std::size(indicators)));
}

BOOL CMainFrame::AddMemoryPane()
{
    if (!m_wndStatusBar.AddIndicator(ID_INDICATOR_MEMORY))
        return FALSE;
    m_nMemoryPane = m_wndStatusBar.CommandToIndex(ID_INDICATOR_MEMORY);
    m_wndStatusBar.SetTimer(ID_TIMER_MEMORY, kMemoryRefreshMs, nullptr);
    return m_nMemoryPane >= 0;
}

void CMainFrame::SetStatusText(int pane, LPCTSTR text)
{
    if (!m_wndStatusBar.m_hWnd)
        return;
    if (pane < 0 || pane >= m_wndStatusBar.GetCount())
        return;
    m_wndStatusBar.SetPaneText(pane, text ? text : u"");
    // A text pane is as wide as its text where that is wider than usual
    // ("1920 x 1080" in the desktop's font), so no digit is cut off.
    for (int n = 0; n < 3; ++n) {
        m_wndStatusBar.FitPaneToText(n + 1);
        if (m_wndStatusBar.GetPaneWidth(n + 1) < kTextPaneWidths[n])
            m_wndStatusBar.SetPaneWidth(n + 1, kTextPaneWidths[n]);
    }
    m_wndStatusBar.UpdateWindow();
}

void CMainFrame::OnUpdateMemoryPane(CCmdUI* cmdUI)
{
    if (m_nMemoryPane < 0)
        return;
    CString text;
    text.Format(u"Mem: %.2f GB",
                static_cast<double>(CKitStatusBar::GetAvailablePhysicalMemory()) / static_cast<double>(1ULL << 30));
    if (m_wndStatusBar.GetPaneText(m_nMemoryPane) != text) {
        m_wndStatusBar.SetPaneText(m_nMemoryPane, text.GetString());
        m_wndStatusBar.FitPaneToText(m_nMemoryPane);
    }
    cmdUI->Enable(TRUE);
}
