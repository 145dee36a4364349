/*
 * Loads two tray settings from the profile into a modal dialog and stores them again after OK. The
 * first-run path and the on-demand path share one routine and differ only in the flag they pass.
 */
#include "app/MainFrame.h"

#include "app/StartupDlg.h"

void CMainFrame::ShowStartupSettings()
{
    RunStartupSettings(FALSE);
}

void CMainFrame::AskFirstRun()
{
    CWinApp* app = AfxGetApp();
    if (!app || app->GetProfileInt(u"Settings", u"AskStartup", 0) != 0) return;
    RunStartupSettings(TRUE);
    // Set after Cancel as well as OK, so the question comes up once.
    app->WriteProfileInt(u"Settings", u"AskStartup", 1);
}

void CMainFrame::RunStartupSettings(BOOL firstRun)
{
    CWinApp* app = AfxGetApp();
    if (!app) return;
    CStartupDlg dialog(this);
    dialog.m_bFirstRun = firstRun;
    dialog.m_bCloseToTray = static_cast<int>(app->GetProfileInt(u"Settings", u"CloseTray", 1));
    dialog.m_bStartHidden = static_cast<int>(app->GetProfileInt(u"Settings", u"StartTray", 0));
    if (dialog.DoModal() != IDOK) return;
    app->WriteProfileInt(u"Settings", u"CloseTray", dialog.m_bCloseToTray);
    app->WriteProfileInt(u"Settings", u"StartTray", dialog.m_bStartHidden);
    m_bCloseToTray = dialog.m_bCloseToTray;
    if (CView* view = GetActiveEditView()) view->Invalidate();
}
