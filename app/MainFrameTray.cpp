// The main window's notification-area icon with its menu, hiding into it
// on close, the balloon above the status bar, and a desktop without a
// notification area: there closing closes, and the icon is added once a
// panel with one appears.

#include "app/MainFrame.h"

#include "app/Resource.h"
#include "controls/SystemTray.h"

namespace {

// How often the frame looks for a notification area that was not there at start.
constexpr UINT kTrayWatchMs = 2000;

}  // namespace

BOOL CMainFrame::CreateTrayAndHotKeys()
{
    m_nTrayMessage = ::RegisterWindowMessage(kTrayMessageName);
    m_hTrayIcon = ::LoadIcon(nullptr, MAKEINTRESOURCE(IDI_TRAY));
    m_pTrayIcon = new CSystemTray;
    if (!m_pTrayIcon->Create(nullptr, m_nTrayMessage, u"Vistrel ZEN", m_hTrayIcon, IDR_TRAY_MENU))
        return FALSE;
    if (!m_pTrayIcon->IsAdded())
        SetTimer(ID_TIMER_TRAY_WATCH, kTrayWatchMs);
    RegisterCaptureHotKeys(TRUE);
    if (!m_infoTip.Create(this))
        return FALSE;
    m_hTipIcon = ::LoadIcon(nullptr, MAKEINTRESOURCE(IDI_TIP));
    m_infoTip.SetIcon(m_hTipIcon);
    m_infoTip.SetShowDelay(100);
    m_infoTip.SetCheckInterval(8000);
    return TRUE;
}

void CMainFrame::DestroyTrayAndHotKeys()
{
    KillTimer(ID_TIMER_TRAY_WATCH);
    delete m_pTrayIcon;
    m_pTrayIcon = nullptr;
}

void CMainFrame::WatchForTray()
{
    if (!m_pTrayIcon || m_pTrayIcon->AddIcon())
        KillTimer(ID_TIMER_TRAY_WATCH);
}

BOOL CMainFrame::CloseIntoTray()
{
    if (!m_bCloseToTray)
        return FALSE;
    // Without a notification area a hidden window could not be found again,
    // and some desktops ignore a minimise: closing closes.
    if (!m_pTrayIcon || !m_pTrayIcon->IsAdded())
        return FALSE;
    ShowWindow(SW_HIDE);
    CWinApp* app = AfxGetApp();
    if (app->GetProfileInt(u"Settings", u"FirstTime2", 1)) {
        app->WriteProfileInt(u"Settings", u"FirstTime2", 0);
        m_infoTip.SetClickMessage(0);
        // Near the corner where panels usually keep the notification area.
        const CPoint corner(::GetSystemMetrics(SM_CXSCREEN) - 150, ::GetSystemMetrics(SM_CYSCREEN) - 30);
        m_infoTip.Show(u"The Vistrel ZEN\nhas been minimized to Tray.", &corner);
    }
    return TRUE;
}

void CMainFrame::OnShowInterface()
{
    if (IsIconic())
        ShowWindow(SW_RESTORE);
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
}

void CMainFrame::ShowStatusBalloon(const CString& text)
{
    if (!m_wndStatusBar.m_hWnd || !m_infoTip.m_hWnd)
        return;
    CRect pane;
    m_wndStatusBar.GetItemRect(3, &pane);
    CPoint corner = pane.TopLeft();
    m_wndStatusBar.ClientToScreen(&corner);
    m_infoTip.SetClickMessage(WM_BALLOON_CLICKED);
    m_infoTip.Show(text, &corner);
}

LRESULT CMainFrame::OnBalloonClicked(WPARAM, LPARAM)
{
    if (ICaptureViewServices* view = ActiveCaptureView()) view->ShowCapturedText();
    return 0;
}
